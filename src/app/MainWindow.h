#pragma once

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class AlertPresenter;
class AppMenus;
class AppServices;
class AppSettingsStore;
class AppShellView;
class AppState;
class ApplicationRegistry;
class Beeper;
class BookmarkStore;
class Clock;
class ContentView;
class DestinationChooser;
class CommandPaletteStore;
class DirectoryWatcher;
class FileOpener;
class FileSearchStore;
class FinderHandoff;
class FullDiskAccessCoordinator;
class LanguageEnvironment;
class PreviewPanel;
class Scheduler;
class SessionStore;
class SettingsTabStore;
class SettingsView;
class SharedColorPanel;
class SheetPresenter;
class TagStore;
class TerminalService;
class ThumbnailLoading;
class Updater;
class ViewOptionsStore;
class VisitHistoryStore;
class WindowShortcuts;

// The program's window. Until the start-up has built the state it shows a
// progress view; then the shell (tab sidebar, pane, panels, palette). The
// menu bar is there from the first moment: bookmarks, visit history and the
// settings act at once, the commands that need the state once the shell is
// shown. The bookmark, visit-history and file-search sheets open while their
// store's flag is set, so a flag set during the start-up opens its sheet as
// soon as the shell is shown. The settings window is one window at most,
// opened by Ctrl+, and by the file search's settings button.
//
// The Quit item asks for the quit sequence (quitRequested); without a
// listener it ends the event loop. GUI thread only; everything handed in
// outlives the window.
class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    // What exists from the program's start.
    struct Services {
        LanguageEnvironment &language;
        AppSettingsStore &appSettings;
        BookmarkStore &bookmarks;
        VisitHistoryStore &visitHistory;
        TagStore &tags;
        ViewOptionsStore &viewOptions;
        TerminalService &terminal;
        FullDiskAccessCoordinator &fullDiskAccess;
        Scheduler &scheduler;
        AlertPresenter &alerts;
        DirectoryWatcher &directories;
        FileOpener &fileOpener;
        const Clock &clock;  // the file search's clock
        Beeper &beeper;
        Updater &updater;
        SettingsTabStore &settingsTabs;
        SharedColorPanel &colorPanel;
        // Null: no "Open as" in the context menus, no preview.
        ApplicationRegistry *applications = nullptr;
        PreviewPanel *previewPanel = nullptr;
        // Null: the panes run no file operations of their own (their
        // sheets, the move and copy flow).
        DestinationChooser *chooser = nullptr;
        FinderHandoff *finder = nullptr;
        // The thumbnail panel's reader; none: the panel shows no pictures.
        std::function<std::unique_ptr<ThumbnailLoading>()> thumbnailLoader = {};
    };
    // What the start-up builds.
    struct Started {
        AppState &appState;
        SessionStore &sessionStore;
        CommandPaletteStore &commandPalette;
        FileSearchStore *fileSearch;  // none while the program runs without it
    };

    explicit MainWindow(const Services &services, QWidget *parent = nullptr);
    // The window over the program's services, with the shell shown at once
    // when their start-up has run; the Quit item runs their quit sequence.
    explicit MainWindow(AppServices &services);
    ~MainWindow() override;

    static Services servicesOf(AppServices &services);

    // Replaces the progress view by the shell; only the first call counts.
    void showShell(const Started &started);

    AppShellView *shell() const { return m_shell; }
    AppMenus &menus() const { return *m_menus; }
    // The settings window while it is open.
    SettingsView *settingsWindow() const;
    void openSettings();

    SheetPresenter *bookmarkSheet() const { return m_bookmarkSheet; }
    SheetPresenter *visitHistorySheet() const { return m_visitHistorySheet; }
    SheetPresenter *fileSearchSheet() const { return m_fileSearchSheet; }

Q_SIGNALS:
    void quitRequested();

private:
    void attachToPane(ContentView &pane);
    void focusTable();
    void presentSheets(const Started &started);
    void requestQuit();

    Services m_services;
    AppMenus *m_menus;
    WindowShortcuts *m_windowShortcuts = nullptr;
    AppState *m_appState = nullptr;
    AppShellView *m_shell = nullptr;
    SheetPresenter *m_bookmarkSheet = nullptr;
    SheetPresenter *m_visitHistorySheet = nullptr;
    SheetPresenter *m_fileSearchSheet = nullptr;
    QPointer<SettingsView> m_settings;
};
