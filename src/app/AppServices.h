#pragma once

#include "app/AppEnvironment.h"

#include <QSettings>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class ApplicationFinder;
class Clipboard;
class DefaultFileSystemService;
class DefaultPersistenceService;
class Desktop;
class FileOps;
class FileOperationJournal;
class FolderSettingsStore;
struct LocalizedText;
class ProcessLanguage;
class ProcessLauncher;
class QtScheduler;
class RandomUuidSource;
class SystemClock;
class Trash;
class QuestionPresenter;
class QuitCoordinator;
class StartedApp;
class QWidget;

// Every service and store of the running program over the real desktop and
// data folder, built at construction: what the window is built over.
// Creating it reads nothing; start() loads the data files, restores the
// session and builds the state, palette and file search over them. Lives on
// the GUI thread for the life of the program.
class AppServices {
public:
    AppServices();
    ~AppServices();
    AppServices(const AppServices &) = delete;
    AppServices &operator=(const AppServices &) = delete;

    // The start-up, run once (later calls return the same object): sets the
    // process language (locale and Qt's own texts) from the stored preferred
    // languages, registers the symbol font, copies the legacy data files,
    // loads every data file into its store (app settings first, which also
    // set the language), restores the session, builds what starts over it
    // and checks the
    // privacy probe. Nothing is saved before it has run.
    StartedApp &start();
    // What start() built; none before it ran.
    StartedApp *started() const { return m_started.get(); }
    // What the start-up found of file operations cut off in an earlier run
    // and did about it, and which data files this run does not save and why,
    // in the interface language; empty when nothing, and after the first
    // call.
    QString takeStartupNotice();
    // Shows that notice over `window`, when there is one.
    void showStartupNotice(QWidget *window);

    // The one way to end the program; see QuitCoordinator.
    QuitCoordinator &quit() const { return *m_quit; }

    const AppEnvironment &environment() const { return m_environment; }
    const ProcessLanguage &processLanguage() const { return *m_processLanguage; }

private:
    // Moves data files from the places older versions used, makes the data
    // private and settles what file operations cut off last time left.
    void settleDataFolders();
    void loadDataFiles();
    std::unique_ptr<AppState> restoreSession();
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
    std::unique_ptr<FileOperationJournal> m_journal;
    std::unique_ptr<DefaultFileSystemService> m_fileSystem;
    // What the start-up's sweep of cut-off operations settled and could not
    // (one line each, put in words when the notice is shown).
    QStringList m_swept;
    // A vector, which may hold a type declared only (main.cpp sees this
    // header without the model's).
    std::vector<LocalizedText> m_unsettled;
    // Whether the notice has named the data files this run does not save.
    bool m_unsavedFilesTold = false;
    std::unique_ptr<Desktop> m_desktop;
    std::unique_ptr<Clipboard> m_clipboard;
    std::unique_ptr<ProcessLauncher> m_launcher;
    std::unique_ptr<ApplicationRegistry> m_applications;
    std::unique_ptr<FileOpener> m_fileOpener;
    std::unique_ptr<ApplicationFinder> m_applicationFinder;
    std::unique_ptr<TerminalService> m_terminal;
    std::unique_ptr<AppSettingsStore> m_appSettings;
    std::unique_ptr<BookmarkStore> m_bookmarks;
    std::unique_ptr<VisitHistoryStore> m_visits;
    std::unique_ptr<TagStore> m_tags;
    std::unique_ptr<FolderSettingsStore> m_folderSettings;
    std::unique_ptr<SessionStore> m_sessionStore;
    std::unique_ptr<ViewOptionsStore> m_viewOptions;
    std::unique_ptr<ProcessLanguage> m_processLanguage;
    std::unique_ptr<LanguageEnvironment> m_language;
    std::unique_ptr<FullDiskAccessCoordinator> m_fullDiskAccess;
    std::unique_ptr<AlertPresenter> m_alerts;
    std::unique_ptr<QuitCoordinator> m_quit;
    std::unique_ptr<QuestionPresenter> m_questions;
    std::unique_ptr<PreviewPanel> m_previewPanel;
    std::unique_ptr<Beeper> m_beeper;
    std::unique_ptr<DestinationChooser> m_chooser;
    std::unique_ptr<FinderHandoff> m_finder;
    std::unique_ptr<DirectoryWatcher> m_directoryWatcher;
    std::unique_ptr<Updater> m_updater;
    std::unique_ptr<SettingsTabStore> m_settingsTabs;
    std::unique_ptr<SharedColorPanel> m_colorPanel;
    AppEnvironment m_environment;
    std::unique_ptr<StartedApp> m_started;
};
