#include "app/MainWindow.h"

#include "app/AppMenus.h"
#include "app/AppServices.h"
#include "app/AppShellView.h"
#include "app/QuitCoordinator.h"
#include "app/QuitNotice.h"
#include "app/StartedApp.h"
#include "app/WindowShortcuts.h"
#include "model/basics/Clock.h"
#include "model/keys/KeyCommandTable.h"
#include "search/store/FileSearchStore.h"
#include "services/language/LanguageEnvironment.h"
#include "services/stores/BookmarkStore.h"
#include "services/stores/VisitHistoryStore.h"
#include "state/app/AppState.h"
#include "views/browser/ContentView.h"
#include "views/browser/FileOperationFlows.h"
#include "views/browser/FileTableView.h"
#include "views/popovers/BookmarkPopoverView.h"
#include "views/popovers/FileSearchPopoverView.h"
#include "views/popovers/VisitHistoryPopoverView.h"
#include "views/settings/SettingsView.h"
#include "views/sheets/SheetPresenter.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QMetaMethod>

MainWindow::MainWindow(const AppEnvironment &environment, const StartedState &started,
                       QWidget *parent)
    : QMainWindow(parent)
    , m_environment(environment)
    , m_started(started)
    , m_menus(new AppMenus(environment.language, environment.bookmarks, environment.visitHistory,
                           started, this))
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
    resize(1100, 680);
    // After the window's shortcuts: the pane's key handler is an application
    // event filter, and the filter installed last sees a key first.
    m_shell = new AppShellView(
        m_environment, started, [this](ContentView &pane) { attachToPane(pane); }, this);
    setCentralWidget(m_shell);
    setWindowTitle(m_shell->title());
    connect(m_shell, &AppShellView::titleChanged, this, &QWidget::setWindowTitle);
    connect(qApp, &QGuiApplication::applicationStateChanged, m_shell,
            &AppShellView::applicationStateChanged);
    presentSheets();
}

MainWindow::MainWindow(AppServices &services, const StartedApp &started)
    : MainWindow(services.environment(), started.state())
{
    connect(this, &MainWindow::quitRequested, this, [&services] { services.quit().requestQuit(); });
    new QuitNotice(*this, services.quit(), m_environment.language, m_environment.scheduler);
}

MainWindow::~MainWindow()
{
    // Before the sheets go: their hiding must not reach a half-destroyed window.
    delete m_windowShortcuts;
}

void MainWindow::focusTable()
{
    if (ContentView *pane = m_shell->pane())
        pane->fileTable().setFocus(Qt::OtherFocusReason);
}

void MainWindow::attachToPane(ContentView &pane)
{
    const AppEnvironment &env = m_environment;
    if (!env.chooser || !env.finder)
        return;
    new FileOperationFlows(
        pane,
        {m_started.appState, *env.chooser, env.alerts, *env.finder, env.language, env.scheduler});
}

void MainWindow::presentSheets()
{
    AppState &state = m_started.appState;
    BookmarkStore &bookmarks = m_environment.bookmarks;
    m_bookmarkSheet = new SheetPresenter(
        this,
        [this, &state](QWidget *sheet) {
            return new BookmarkPopoverView(m_environment.bookmarks, state, m_environment.language,
                                           sheet);
        },
        [&bookmarks] { bookmarks.setShowPopover(false); }, this);
    connect(&bookmarks, &BookmarkStore::showPopoverChanged, m_bookmarkSheet,
            &SheetPresenter::setPresented);

    VisitHistoryStore &visits = m_environment.visitHistory;
    m_visitHistorySheet = new SheetPresenter(
        this,
        [this, &state](QWidget *sheet) {
            return new VisitHistoryPopoverView(
                m_environment.visitHistory, state, m_environment.language,
                VisitHistoryPopoverView::Services {m_environment.scheduler, m_environment.beeper},
                sheet);
        },
        [&visits] { visits.setShowPopover(false); }, this);
    connect(&visits, &VisitHistoryStore::showPopoverChanged, m_visitHistorySheet,
            &SheetPresenter::setPresented);

    if (FileSearchStore *search = m_started.fileSearch) {
        m_fileSearchSheet = new SheetPresenter(
            this,
            [this, search](QWidget *sheet) {
                return new FileSearchPopoverView(
                    *search, m_environment.language,
                    FileSearchPopoverView::Services {
                        m_environment.clock, m_environment.fileOpener, m_environment.beeper,
                        m_environment.settingsTabs, [this] { openSettings(); }},
                    sheet);
            },
            [search] { search->setShowPopover(false); }, this);
        connect(search, &FileSearchStore::showPopoverChanged, m_fileSearchSheet,
                &SheetPresenter::setPresented);
        m_fileSearchSheet->setPresented(search->showPopover());
    }
    // Flags set during the start-up open their sheets with the window.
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
        m_settings = new SettingsView({m_environment.appSettings, m_environment.updater,
                                       m_environment.tags, m_environment.terminal,
                                       m_environment.language, m_environment.fullDiskAccess,
                                       m_environment.settingsTabs, m_environment.colorPanel},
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
