#pragma once

#include <QSettings>

#include <memory>

class AppSettingsStore;
class AppState;
class ApplicationFinder;
class BookmarkStore;
class Clipboard;
class CommandPaletteStore;
class DefaultFileSystemService;
class DefaultPersistenceService;
class Desktop;
class FileOpener;
class FileOps;
class FolderSettingsStore;
class FullDiskAccessCoordinator;
class LanguageEnvironment;
class ProcessLauncher;
class QtScheduler;
class RandomUuidSource;
class SystemClock;
class TagStore;
class TerminalService;
class Trash;
class ViewOptionsStore;
class VisitHistoryStore;
class AlertPresenter;

// Every service and store of the running program over the real desktop and
// data folder, with the data files loaded and the symbol font registered:
// what the window is built over.
// One tab at the home folder until the session is restored at start-up.
// Lives on the GUI thread for the life of the program.
class AppServices {
public:
    AppServices();
    ~AppServices();
    AppServices(const AppServices &) = delete;
    AppServices &operator=(const AppServices &) = delete;

    // Writes every store's pending changes now (at quit).
    void saveAll();

    AppState &appState() const { return *m_appState; }
    AppSettingsStore &appSettings() const { return *m_appSettings; }
    BookmarkStore &bookmarks() const { return *m_bookmarks; }
    TagStore &tags() const { return *m_tags; }
    ViewOptionsStore &viewOptions() const { return *m_viewOptions; }
    TerminalService &terminal() const { return *m_terminal; }
    LanguageEnvironment &language() const { return *m_language; }
    FullDiskAccessCoordinator &fullDiskAccess() const { return *m_fullDiskAccess; }
    CommandPaletteStore &commandPalette() const { return *m_commandPalette; }
    QtScheduler &scheduler() const { return *m_scheduler; }
    AlertPresenter &alerts() const { return *m_alerts; }

private:
    void loadDataFiles();

    std::unique_ptr<SystemClock> m_clock;
    std::unique_ptr<RandomUuidSource> m_uuids;
    QSettings m_userDefaults;
    std::unique_ptr<QtScheduler> m_scheduler;
    std::unique_ptr<DefaultPersistenceService> m_persistence;
    std::unique_ptr<Trash> m_trash;
    std::unique_ptr<FileOps> m_fileOps;
    std::unique_ptr<DefaultFileSystemService> m_fileSystem;
    std::unique_ptr<Desktop> m_desktop;
    std::unique_ptr<FileOpener> m_fileOpener;
    std::unique_ptr<Clipboard> m_clipboard;
    std::unique_ptr<ProcessLauncher> m_launcher;
    std::unique_ptr<ApplicationFinder> m_applicationFinder;
    std::unique_ptr<TerminalService> m_terminal;
    std::unique_ptr<AppSettingsStore> m_appSettings;
    std::unique_ptr<BookmarkStore> m_bookmarks;
    std::unique_ptr<VisitHistoryStore> m_visits;
    std::unique_ptr<TagStore> m_tags;
    std::unique_ptr<FolderSettingsStore> m_folderSettings;
    std::unique_ptr<ViewOptionsStore> m_viewOptions;
    std::unique_ptr<LanguageEnvironment> m_language;
    std::unique_ptr<FullDiskAccessCoordinator> m_fullDiskAccess;
    std::unique_ptr<AppState> m_appState;
    std::unique_ptr<CommandPaletteStore> m_commandPalette;
    std::unique_ptr<AlertPresenter> m_alerts;
};
