/*
 * Puts the menu bar, its keyboard helpers and the shell together in one window, and makes the
 * window title follow the shell's title. presentSheets makes one sheet presenter for the
 * bookmarks, one for the visit history and, when the start-up made a file-search store, one for
 * that store; each presenter follows its store's showPopover flag. Through followSheetFlag and
 * paletteShown, opening a sheet or the palette rejects every visible dialog first. The settings
 * window is created on demand and deleted when it closes. Quit goes through quitRequested when
 * anything listens to it.
 */
#include "app/MainWindow.h"

#include "app/AppMenus.h"
#include "app/AppServices.h"
#include "app/AppShellView.h"
#include "app/MenuBarFocus.h"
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
#include "state/palette/CommandPaletteStore.h"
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
#include <QDialog>
#include <QMenuBar>
#include <QMetaMethod>
#include <QPointer>

MainWindow::MainWindow(const AppEnvironment &environment, const StartedState &started,
                       QWidget *parent)
    : QMainWindow(parent)
    , m_environment(environment)
    , m_started(started)
    , m_menus(new AppMenus(environment.language, environment.bookmarks, environment.visitHistory,
                           started, this))
{
    // The menus go in before MenuBarFocus is made, because it hooks onto the menus the bar already
    // holds.
    m_menus->install(*menuBar());
    // When the widget that had the focus is gone, MenuBarFocus falls back to focusing the pane's
    // table.
    new MenuBarFocus(
        *menuBar(), [this] { focusTable(); }, this);
    m_windowShortcuts = new WindowShortcuts(
        *this, *m_menus, [this] { focusTable(); }, this);
    // F10 opens the menu bar, as on other Linux desktop programs.
    auto *menuBarAction = new QAction(this);
    menuBarAction->setObjectName(QStringLiteral("openMenuBar"));
    menuBarAction->setShortcut(QKeySequence(QLatin1String(menuBarKey), QKeySequence::PortableText));
    connect(menuBarAction, &QAction::triggered, this, [this] {
        // A bar with no menus is left alone; otherwise the first menu title is highlighted.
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
    // Sets the title once for the starting tab; titleChanged keeps it current after that.
    setWindowTitle(m_shell->title());
    connect(m_shell, &AppShellView::titleChanged, this, &QWidget::setWindowTitle);
    // Lets the shell reload the displayed folder when the application returns to the front.
    connect(qApp, &QGuiApplication::applicationStateChanged, m_shell,
            &AppShellView::applicationStateChanged);
    // Runs after the shell exists, so that start-up flags open their sheets over the finished
    // window.
    presentSheets();
}

MainWindow::MainWindow(AppServices &services, const StartedApp &started)
    : MainWindow(services.environment(), started.state())
{
    // With this listener connected, requestQuit hands Quit to the services' quit sequence instead
    // of ending the event loop.
    connect(this, &MainWindow::quitRequested, this, [&services] { services.quit().requestQuit(); });
    new QuitNotice(*this, services.quit(), m_environment.language, m_environment.scheduler);
}

MainWindow::~MainWindow()
{
    // Before the sheets go: their hiding must not reach a half-destroyed window.
    delete m_windowShortcuts;
    // A window of its own, but it works on the same stores: it goes with
    // the program's window.
    delete m_settings;
}

void MainWindow::focusTable()
{
    // The pane is null while no tab is active, and then nothing gets the focus.
    if (ContentView *pane = m_shell->pane())
        pane->fileTable().setFocus(Qt::OtherFocusReason);
}

void MainWindow::attachToPane(ContentView &pane)
{
    const AppEnvironment &env = m_environment;
    // Without a chooser or a finder, the pane gets no file operations at all.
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
    // The factory builds the popover inside the sheet widget it is given. The dismissal callback
    // clears the store's flag, so a sheet closed by Escape or by a click keeps the flag in step.
    m_bookmarkSheet = new SheetPresenter(
        this,
        [this, &state](QWidget *sheet) {
            return new BookmarkPopoverView(m_environment.bookmarks, state, m_environment.language,
                                           sheet);
        },
        [&bookmarks] { bookmarks.setShowPopover(false); }, this);
    connect(&bookmarks, &BookmarkStore::showPopoverChanged, this,
            [this](bool shown) { followSheetFlag(m_bookmarkSheet, shown); });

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
    connect(&visits, &VisitHistoryStore::showPopoverChanged, this,
            [this](bool shown) { followSheetFlag(m_visitHistorySheet, shown); });

    // Without a file-search store m_fileSearchSheet stays null. Its flag is followed right here,
    // while the other two flags are followed at the end of this method.
    if (FileSearchStore *search = m_started.fileSearch) {
        m_fileSearchSheet = new SheetPresenter(
            this,
            [this, search](QWidget *sheet) {
                return new FileSearchPopoverView(
                    *search, m_environment.language,
                    FileSearchPopoverView::Services {
                        m_environment.clock, m_environment.fileOpener, m_environment.beeper,
                        m_environment.settingsTabs, [this] { openSettings(); },
                        // The opener may answer after the window has gone.
                        [self = QPointer<MainWindow>(this)](const QString &path,
                                                            const FileOpenFailure &reason) {
                            // The QPointer is null once the window is destroyed, so a late answer
                            // from the opener is dropped.
                            if (ContentView *pane = self ? self->m_shell->pane() : nullptr)
                                pane->tellFileNotOpened(path, reason);
                        }},
                    sheet);
            },
            [search] { search->setShowPopover(false); }, this);
        connect(search, &FileSearchStore::showPopoverChanged, this,
                [this](bool shown) { followSheetFlag(m_fileSearchSheet, shown); });
        followSheetFlag(m_fileSearchSheet, search->showPopover());
    }
    // Only the palette appearing needs handling; when it hides, the sheets are left as they are.
    connect(&m_started.commandPalette, &CommandPaletteStore::isPresentedChanged, this,
            [this](bool shown) {
                if (shown)
                    paletteShown();
            });
    // Flags set during the start-up open their sheets now.
    followSheetFlag(m_bookmarkSheet, bookmarks.showPopover());
    followSheetFlag(m_visitHistorySheet, visits.showPopover());
}

void MainWindow::followSheetFlag(SheetPresenter *presenter, bool presented)
{
    // Other sheets and the palette close only when this sheet is about to open and is not already
    // open. Setting a flag again for a sheet already shown changes nothing.
    if (presented && !presenter->sheet()) {
        closeSheets();
        if (m_started.commandPalette.isPresented())
            m_started.commandPalette.setPresented(false);
    }
    presenter->setPresented(presented);
}

bool MainWindow::closeSheets()
{
    bool closed = false;
    // Rejected as Escape would: each clears what presented it.
    for (QDialog *dialog : findChildren<QDialog *>()) {
        // Only visible dialogs count, so the result is true only if something was actually closed.
        if (dialog->isVisible()) {
            dialog->reject();
            closed = true;
        }
    }
    return closed;
}

void MainWindow::paletteShown()
{
    // The palette lies over the pane: a sheet left open would hide it and
    // keep the keyboard, which the palette's field then takes.
    if (closeSheets())
        activateWindow();
}

SettingsView *MainWindow::settingsWindow() const
{
    return m_settings;
}

void MainWindow::openSettings()
{
    // m_settings is a QPointer, so it is null again after WA_DeleteOnClose deletes a closed
    // settings window, and the next call builds a new one.
    if (!m_settings) {
        // No parent window: a sheet of the browser window blocks only that
        // window, and an alert of the settings only the settings.
        m_settings = new SettingsView({m_environment.appSettings, m_environment.updater,
                                       m_environment.tags, m_environment.terminal,
                                       m_environment.language, m_environment.fullDiskAccess,
                                       m_environment.settingsTabs, m_environment.colorPanel});
        m_settings->setAttribute(Qt::WA_DeleteOnClose);
    }
    // An already open settings window is simply raised and activated.
    m_settings->show();
    m_settings->raise();
    m_settings->activateWindow();
}

void MainWindow::requestQuit()
{
    // The constructor that takes only an environment connects no listener, so unless a caller
    // connects one, Quit ends the event loop directly.
    if (isSignalConnected(QMetaMethod::fromSignal(&MainWindow::quitRequested)))
        Q_EMIT quitRequested();
    else
        QCoreApplication::quit();
}
