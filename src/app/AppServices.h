#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>

#include <memory>

class AppSettingsStore;
class AppState;
class ApplicationFinder;
class ApplicationRegistry;
class BookmarkStore;
class Clipboard;
class CommandPaletteStore;
class DefaultFileSystemService;
class DefaultPersistenceService;
class Desktop;
class FileOpener;
class FileOps;
class OperationJournal;
class FolderSettingsStore;
class FullDiskAccessCoordinator;
class LanguageEnvironment;
class PreviewPanel;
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
class AppAlerts;
class QuestionPresenter;
class FileSearchStore;
class FileSearchStoreWiring;
class IndexScopeSource;
class QuitCoordinator;
class SearchHitOpening;
class SessionStore;
class VolumeEvents;
class Beeper;
class DestinationChooser;
class FinderHandoff;
class DirectoryWatcher;
class SettingsTabStore;
class SharedColorPanel;
class Updater;
class QWidget;

// Every service and store of the running program over the real desktop and
// data folder: what the window is built over. Creating it reads nothing; the
// start-up (bootstrap) loads the data files, restores the session and builds
// the file search. Lives on the GUI thread for the life of the program.
class AppServices {
public:
    AppServices();
    ~AppServices();
    AppServices(const AppServices &) = delete;
    AppServices &operator=(const AppServices &) = delete;

    // The start-up, run once (later calls do nothing): registers the symbol
    // font, copies the legacy data files, loads every data file into its
    // store (app settings first, which also set the language), restores the
    // session into the window state, creates the command palette and the
    // file search, hands the stores to the quit sequence and checks the
    // privacy probe. Nothing is saved before it has run.
    void bootstrap();
    bool isBootstrapped() const { return m_appState != nullptr; }
    // What the start-up found of file operations cut off in an earlier run
    // and did about it, in the interface language; empty when nothing, and
    // after the first call.
    QString takeStartupNotice();
    // Shows that notice over `window`, when there is one.
    void showStartupNotice(QWidget *window);

    // Starts the file search (the saved index or a crawl, then following
    // changes) once; called after the window shows. Needs the bootstrap.
    void startFileSearch();

    // The one way to end the program; see QuitCoordinator.
    QuitCoordinator &quit() const { return *m_quit; }

    // These three exist only once the bootstrap has run.
    AppState &appState() const { return *m_appState; }
    CommandPaletteStore &commandPalette() const { return *m_commandPalette; }
    FileSearchStore &fileSearch() const { return *m_fileSearch; }

    SessionStore &sessionStore() const { return *m_sessionStore; }
    FolderSettingsStore &folderSettings() const { return *m_folderSettings; }
    VisitHistoryStore &visitHistory() const { return *m_visits; }
    AppSettingsStore &appSettings() const { return *m_appSettings; }
    BookmarkStore &bookmarks() const { return *m_bookmarks; }
    TagStore &tags() const { return *m_tags; }
    ViewOptionsStore &viewOptions() const { return *m_viewOptions; }
    TerminalService &terminal() const { return *m_terminal; }
    LanguageEnvironment &language() const { return *m_language; }
    FullDiskAccessCoordinator &fullDiskAccess() const { return *m_fullDiskAccess; }
    QtScheduler &scheduler() const { return *m_scheduler; }
    AlertPresenter &alerts() const { return *m_alerts; }
    const SystemClock &clock() const { return *m_clock; }
    FileOpener &fileOpener() const { return *m_fileOpener; }
    ApplicationRegistry &applications() const { return *m_applications; }
    PreviewPanel &previewPanel() const { return *m_previewPanel; }
    Desktop &desktop() const { return *m_desktop; }
    Beeper &beeper() const { return *m_beeper; }
    // The folder chooser of a move or copy, and the file manager's reveal.
    DestinationChooser &destinationChooser() const { return *m_chooser; }
    FinderHandoff &finderHandoff() const { return *m_finder; }
    DirectoryWatcher &directoryWatcher() const { return *m_directoryWatcher; }
    // What the settings window works with: the updater, the selected tab
    // (shared with the file search's settings button) and the colour panel
    // (closed at quit).
    Updater &updater() const { return *m_updater; }
    SettingsTabStore &settingsTabs() const { return *m_settingsTabs; }
    SharedColorPanel &colorPanel() const { return *m_colorPanel; }

private:
    // Moves data files from the places older versions used, makes the data
    // private and settles what file operations cut off last time left.
    void settleDataFolders();
    void loadDataFiles();
    void restoreSession();
    void createFileSearch();
    void destroyFileSearch();
    // Starts the relauncher and ends this process through the quit
    // sequence; false when it could not be started.
    bool relaunch();

    std::unique_ptr<SystemClock> m_clock;
    std::unique_ptr<RandomUuidSource> m_uuids;
    QSettings m_userDefaults;
    std::unique_ptr<QtScheduler> m_scheduler;
    std::unique_ptr<DefaultPersistenceService> m_persistence;
    std::unique_ptr<Trash> m_trash;
    std::unique_ptr<FileOps> m_fileOps;
    std::unique_ptr<OperationJournal> m_journal;
    std::unique_ptr<DefaultFileSystemService> m_fileSystem;
    // What the start-up's sweep of cut-off operations settled and could not.
    QStringList m_swept;
    QStringList m_unsettled;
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
    std::unique_ptr<SessionStore> m_sessionStore;
    std::unique_ptr<ViewOptionsStore> m_viewOptions;
    std::unique_ptr<LanguageEnvironment> m_language;
    std::unique_ptr<FullDiskAccessCoordinator> m_fullDiskAccess;
    std::unique_ptr<AppState> m_appState;
    std::unique_ptr<CommandPaletteStore> m_commandPalette;
    std::unique_ptr<AlertPresenter> m_alerts;
    std::unique_ptr<QuitCoordinator> m_quit;
    std::unique_ptr<QuestionPresenter> m_questions;
    std::unique_ptr<AppAlerts> m_appAlerts;
    std::unique_ptr<FileSearchStoreWiring> m_searchWiring;
    std::unique_ptr<IndexScopeSource> m_searchScope;
    std::unique_ptr<VolumeEvents> m_volumes;
    std::unique_ptr<SearchHitOpening> m_searchHits;
    std::unique_ptr<FileSearchStore> m_fileSearch;
    bool m_fileSearchStarted = false;
    std::unique_ptr<ApplicationRegistry> m_applications;
    std::unique_ptr<PreviewPanel> m_previewPanel;
    std::unique_ptr<Beeper> m_beeper;
    std::unique_ptr<DestinationChooser> m_chooser;
    std::unique_ptr<FinderHandoff> m_finder;
    std::unique_ptr<DirectoryWatcher> m_directoryWatcher;
    std::unique_ptr<Updater> m_updater;
    std::unique_ptr<SettingsTabStore> m_settingsTabs;
    std::unique_ptr<SharedColorPanel> m_colorPanel;
};
