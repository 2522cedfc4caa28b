#include "app/MainWindow.h"

#include "app/AppMenus.h"
#include "app/AppServices.h"
#include "app/AppShellView.h"
#include "app/QuitCoordinator.h"
#include "app/WindowShortcuts.h"
#include "model/basics/Clock.h"
#include "model/keys/KeyCommandTable.h"
#include "search/store/FileSearchStore.h"
#include "services/language/LanguageEnvironment.h"
#include "services/scheduling/QtScheduler.h"
#include "services/stores/BookmarkStore.h"
#include "services/stores/VisitHistoryStore.h"
#include "state/app/AppState.h"
#include "state/thumbnails/QuickLookThumbnailLoader.h"
#include "views/browser/ContentView.h"
#include "views/browser/FileOperationFlows.h"
#include "views/browser/FileTableView.h"
#include "views/popovers/BookmarkPopoverView.h"
#include "views/popovers/FileSearchPopoverView.h"
#include "views/popovers/SheetPresenter.h"
#include "views/popovers/VisitHistoryPopoverView.h"
#include "views/settings/SettingsView.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMetaMethod>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

// What the window shows while the start-up runs.
QWidget *makeProgressView(LanguageEnvironment &language, QWidget *parent)
{
    auto *view = new QWidget(parent);
    view->setMinimumSize(AppShellView::kMinimumWidth, AppShellView::kMinimumHeight);
    auto *layout = new QVBoxLayout(view);
    layout->addStretch();
    auto *busy = new QProgressBar(view);
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setFixedWidth(160);
    layout->addWidget(busy, 0, Qt::AlignHCenter);
    auto *label = new QLabel(language.text(QStringLiteral("app.starting")), view);
    layout->addWidget(label, 0, Qt::AlignHCenter);
    layout->addStretch();
    return view;
}

}  // namespace

MainWindow::MainWindow(const Services &services, QWidget *parent)
    : QMainWindow(parent)
    , m_services(services)
    , m_menus(new AppMenus(services.language, services.bookmarks, services.visitHistory, this))
{
    m_menus->install(*menuBar());
    m_windowShortcuts = new WindowShortcuts(
        *this, *m_menus, [this] { focusTable(); }, this);
    // F10 opens the menu bar, as on other Linux desktop programs.
    auto *menuBarAction = new QAction(this);
    menuBarAction->setObjectName(QStringLiteral("openMenuBar"));
    menuBarAction->setShortcut(QKeySequence(QLatin1String(menuBarKey), QKeySequence::PortableText));
    connect(menuBarAction, &QAction::triggered, this, [this] {
        if (!menuBar()->actions().isEmpty())
            menuBar()->setActiveAction(menuBar()->actions().constFirst());
    });
    addAction(menuBarAction);
    connect(m_menus, &AppMenus::quitRequested, this, &MainWindow::requestQuit);
    connect(m_menus, &AppMenus::settingsRequested, this, &MainWindow::openSettings);
    setCentralWidget(makeProgressView(services.language, this));
    setWindowTitle(QStringLiteral("Marrowlight"));
    resize(1100, 680);
}

MainWindow::MainWindow(AppServices &services)
    : MainWindow(servicesOf(services))
{
    connect(this, &MainWindow::quitRequested, this, [&services] { services.quit().requestQuit(); });
    if (services.isBootstrapped())
        showShell({services.appState(), services.sessionStore(), services.commandPalette(),
                   &services.fileSearch()});
}

MainWindow::~MainWindow()
{
    // Before the sheets go: their hiding must not reach a half-destroyed window.
    delete m_windowShortcuts;
}

MainWindow::Services MainWindow::servicesOf(AppServices &services)
{
    return {services.language(),
            services.appSettings(),
            services.bookmarks(),
            services.visitHistory(),
            services.tags(),
            services.viewOptions(),
            services.terminal(),
            services.fullDiskAccess(),
            services.scheduler(),
            services.alerts(),
            services.directoryWatcher(),
            services.fileOpener(),
            services.clock(),
            services.beeper(),
            services.updater(),
            services.settingsTabs(),
            services.colorPanel(),
            &services.applications(),
            &services.previewPanel(),
            &services.destinationChooser(),
            &services.finderHandoff(),
            [] { return std::make_unique<QuickLookThumbnailLoader>(); }};
}

void MainWindow::showShell(const Started &started)
{
    if (m_shell)
        return;
    m_appState = &started.appState;
    m_menus->setStarted({&started.appState, &started.commandPalette, started.fileSearch});
    m_shell = new AppShellView(
        {started.appState, started.sessionStore, m_services.appSettings, m_services.bookmarks,
         m_services.tags, m_services.viewOptions, m_services.terminal, m_services.directories,
         started.fileSearch,
         ViewEnvironment {m_services.language, m_services.fullDiskAccess, started.commandPalette,
                          m_services.scheduler, m_services.alerts, m_services.applications,
                          m_services.previewPanel},
         [this](ContentView &pane) { attachToPane(pane); }, m_services.thumbnailLoader},
        this);
    setCentralWidget(m_shell);
    setWindowTitle(m_shell->title());
    connect(m_shell, &AppShellView::titleChanged, this, &QWidget::setWindowTitle);
    connect(qApp, &QGuiApplication::applicationStateChanged, m_shell,
            &AppShellView::applicationStateChanged);
    presentSheets(started);
}

void MainWindow::focusTable()
{
    if (ContentView *pane = m_shell ? m_shell->pane() : nullptr)
        pane->fileTable().setFocus(Qt::OtherFocusReason);
}

void MainWindow::attachToPane(ContentView &pane)
{
    if (!m_services.chooser || !m_services.finder || !m_appState)
        return;
    new FileOperationFlows(pane,
                           {*m_appState, *m_services.chooser, m_services.alerts, *m_services.finder,
                            m_services.language, m_services.scheduler});
}

void MainWindow::presentSheets(const Started &started)
{
    AppState &state = started.appState;
    BookmarkStore &bookmarks = m_services.bookmarks;
    m_bookmarkSheet = new SheetPresenter(
        this,
        [this, &state](QWidget *sheet) {
            return new BookmarkPopoverView(m_services.bookmarks, state, m_services.language, sheet);
        },
        [&bookmarks] { bookmarks.setShowPopover(false); }, this);
    connect(&bookmarks, &BookmarkStore::showPopoverChanged, m_bookmarkSheet,
            &SheetPresenter::setPresented);

    VisitHistoryStore &visits = m_services.visitHistory;
    m_visitHistorySheet = new SheetPresenter(
        this,
        [this, &state](QWidget *sheet) {
            return new VisitHistoryPopoverView(
                m_services.visitHistory, state, m_services.language,
                VisitHistoryPopoverView::Services {m_services.scheduler, m_services.beeper}, sheet);
        },
        [&visits] { visits.setShowPopover(false); }, this);
    connect(&visits, &VisitHistoryStore::showPopoverChanged, m_visitHistorySheet,
            &SheetPresenter::setPresented);

    if (FileSearchStore *search = started.fileSearch) {
        m_fileSearchSheet = new SheetPresenter(
            this,
            [this, search](QWidget *sheet) {
                return new FileSearchPopoverView(
                    *search, m_services.language,
                    FileSearchPopoverView::Services {m_services.clock, m_services.fileOpener,
                                                     m_services.beeper, m_services.settingsTabs,
                                                     [this] { openSettings(); }},
                    sheet);
            },
            [search] { search->setShowPopover(false); }, this);
        connect(search, &FileSearchStore::showPopoverChanged, m_fileSearchSheet,
                &SheetPresenter::setPresented);
        m_fileSearchSheet->setPresented(search->showPopover());
    }
    // Flags set during the start-up open their sheets now.
    m_bookmarkSheet->setPresented(bookmarks.showPopover());
    m_visitHistorySheet->setPresented(visits.showPopover());
}

SettingsView *MainWindow::settingsWindow() const
{
    return m_settings;
}

void MainWindow::openSettings()
{
    if (!m_settings) {
        m_settings
            = new SettingsView({m_services.appSettings, m_services.updater, m_services.tags,
                                m_services.terminal, m_services.language, m_services.fullDiskAccess,
                                m_services.settingsTabs, m_services.colorPanel},
                               this);
        m_settings->setWindowFlag(Qt::Window);
        m_settings->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_settings->show();
    m_settings->raise();
    m_settings->activateWindow();
}

void MainWindow::requestQuit()
{
    if (isSignalConnected(QMetaMethod::fromSignal(&MainWindow::quitRequested)))
        Q_EMIT quitRequested();
    else
        QCoreApplication::quit();
}
