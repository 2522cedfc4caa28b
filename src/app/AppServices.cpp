/*
 * Builds every service and store of the program in the constructor, each over the ones declared
 * before it, and runs the start-up in start() only once. The start-up runs in a fixed order: it
 * sets the process language, settles and sweeps the data folders, loads the data files into their
 * stores, restores the session, then builds StartedApp over the result. The quit coordinator's
 * store list stays empty until m_started exists, so no save can overwrite files that were never
 * loaded. Sweep results are gathered during start-up but put into words only when
 * takeStartupNotice is called.
 */
#include "app/AppServices.h"

#include "app/AppAlerts.h"
#include "app/QuestionPresenter.h"
#include "app/QuitCoordinator.h"
#include "app/SessionRestore.h"
#include "app/StartedApp.h"
#include "app/UnsavedFilesNotice.h"

#include "model/basics/Clock.h"
#include "model/basics/DateText.h"
#include "model/basics/LocalizedText.h"
#include "model/basics/UuidSource.h"
#include "model/files/Paths.h"
#include "model/settings/AppSettings.h"
#include "platform/desktop/ApplicationFinder.h"
#include "platform/desktop/ApplicationRegistry.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/ProcessLauncher.h"
#include "platform/desktop/Updater.h"
#include "platform/files/DataFileCalls.h"
#include "platform/files/LinuxFileOps.h"
#include "platform/files/SysError.h"
#include "platform/files/Trash.h"
#include "platform/images/SymbolFont.h"
#include "platform/preview/PreviewWindow.h"
#include "platform/watching/DirectoryWatcher.h"
#include "search/database/SearchIndexDatabase.h"
#include "services/datafiles/DefaultPersistenceService.h"
#include "services/desktop/Clipboard.h"
#include "services/desktop/DefaultFileOpener.h"
#include "services/desktop/DefaultFinderHandoff.h"
#include "services/desktop/FullDiskAccessCoordinator.h"
#include "services/files/DefaultFileSystemService.h"
#include "services/files/FileOperationJournal.h"
#include "services/files/JournalSweep.h"
#include "services/language/LanguageEnvironment.h"
#include "services/language/ProcessLanguage.h"
#include "services/logging/Log.h"
#include "services/scheduling/QtScheduler.h"
#include "services/stores/AppSettingsStore.h"
#include "services/stores/BookmarkStore.h"
#include "services/stores/FolderSettingsStore.h"
#include "services/stores/SessionStore.h"
#include "services/stores/TagStore.h"
#include "services/stores/VisitHistoryStore.h"
#include "services/terminals/DefaultTerminalService.h"
#include "state/app/AppState.h"
#include "state/app/FileOperations.h"
#include "state/app/SettingsTabStore.h"
#include "state/app/ViewOptionsStore.h"
#include "state/thumbnails/QuickLookThumbnailLoader.h"
#include "views/common/AlertPresenter.h"
#include "views/common/Beeper.h"
#include "views/common/DestinationChooser.h"
#include "views/common/SizeText.h"
#include "views/common/TextKey.h"
#include "views/settings/SharedColorPanel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace {

// The user defaults hold no paths, but the settings beside them are the
// user's own all the same. Qt writes the file through a temporary one that
// takes the old file's permissions, so a file made private stays private.
void makeSettingsFilePrivate(const QString &path)
{
    // Any SysError thrown by these calls is only logged as a warning, so a settings file that
    // cannot be made private never stops the start-up.
    try {
        // A missing file is first created empty, along with its folders, so that it has
        // permissions to restrict before Qt writes it for the first time.
        if (DataFileCalls::status(path).kind == DataFileCalls::Kind::missing) {
            DataFileCalls::makeFolders(QFileInfo(path).absolutePath());
            DataFileCalls::writeNewSynced(path, {});
        }
        // The folder is restricted as well as the file, and the folder comes first.
        DataFileCalls::makePrivate(QFileInfo(path).absolutePath());
        DataFileCalls::makePrivate(path);
    } catch (const SysError &error) {
        ML_LOG(LogCategory::persistence,
               QStringLiteral("Cannot make \"%1\" private: %2")
                   .arg(path, QString::fromUtf8(error.what())),
               LogLevel::warn);
    }
}

}  // namespace

// Members are built in their order of declaration in the header, not in the order of this list.
// Each one dereferenced here is therefore declared earlier. m_userDefaults is not in the list: it
// is default-constructed before m_scheduler, so m_viewOptions, m_updater and m_settingsTabs can
// already read it.
AppServices::AppServices()
    : m_clock(std::make_unique<SystemClock>())
    , m_uuids(std::make_unique<RandomUuidSource>())
    , m_scheduler(std::make_unique<QtScheduler>())
    , m_persistence(std::make_unique<DefaultPersistenceService>(DataFolders::forEnvironment(),
                                                                *m_clock, *m_uuids))
    , m_trash(makeSystemTrash())
    , m_fileOps(std::make_unique<LinuxFileOps>(*m_trash))
    , m_journal(std::make_unique<FileOperationJournal>(m_persistence->folders().state, *m_uuids))
    , m_fileSystem(std::make_unique<DefaultFileSystemService>(*m_fileOps, *m_uuids, *m_journal))
    , m_desktop(makeSystemDesktop())
    , m_clipboard(makeDefaultClipboard())
    , m_launcher(makeProcessLauncher())
    , m_applications(makeSystemApplicationRegistry(*m_launcher))
    , m_fileOpener(std::make_unique<DefaultFileOpener>(*m_desktop, *m_applications))
    , m_applicationFinder(makeApplicationFinder())
    , m_terminal(
          std::make_unique<DefaultTerminalService>(*m_launcher, *m_applicationFinder, *m_scheduler))
    , m_appSettings(std::make_unique<AppSettingsStore>(*m_persistence, *m_scheduler))
    , m_bookmarks(std::make_unique<BookmarkStore>(*m_persistence, *m_scheduler, *m_clock, *m_uuids))
    , m_visits(std::make_unique<VisitHistoryStore>(*m_persistence, *m_scheduler))
    , m_tags(std::make_unique<TagStore>(*m_persistence, *m_scheduler))
    , m_folderSettings(std::make_unique<FolderSettingsStore>(*m_persistence, *m_scheduler))
    , m_sessionStore(std::make_unique<SessionStore>(*m_persistence, *m_scheduler))
    , m_viewOptions(std::make_unique<ViewOptionsStore>(m_userDefaults))
    , m_processLanguage(std::make_unique<ProcessLanguage>())
    , m_language(std::make_unique<LanguageEnvironment>(
          LanguageEnvironment::bundleForLanguage(std::nullopt, QLocale::system())))
    , m_fullDiskAccess([this] {
        // A relaunch for the grant ends this process through the quit
        // sequence, so the data files are written before the new process
        // reads them.
        auto environment = FullDiskAccessCoordinator::defaultEnvironment();
        // The lambda captures this and runs only when a relaunch is asked for, long after
        // construction has finished.
        environment.relaunch = [this] { return relaunch(); };
        return std::make_unique<FullDiskAccessCoordinator>(*m_appSettings, std::move(environment));
    }())
    , m_alerts(makeMessageBoxAlertPresenter())
    , m_quit(std::make_unique<QuitCoordinator>(
          *m_scheduler,
          [this] {
              // Everything is written: the colour panel goes last, then the
              // process.
              m_colorPanel->close();
              // This runs last in the quit sequence, after the coordinator has saved the stores it
              // was given.
              QCoreApplication::quit();
          },
          [this]() -> QuitCoordinator::Stores {
              // Before the start-up has loaded the files, saving would
              // replace them with the stores' defaults.
              if (!m_started)
                  return {};
              // The app state, the file search and the file operations exist only inside
              // StartedApp, which is why this list waits for start().
              return {&m_started->appState(),
                      m_sessionStore.get(),
                      m_folderSettings.get(),
                      m_appSettings.get(),
                      m_bookmarks.get(),
                      m_visits.get(),
                      m_tags.get(),
                      &m_started->fileSearch(),
                      &m_started->appState().fileOperations()};
          }))
    , m_questions(makeMessageBoxQuestionPresenter())
    , m_previewPanel(std::make_unique<PreviewWindow>(FactFormatters {
          [language = m_language.get()](qint64 bytes) { return sizeText(*language, bytes); },
          [](const QDateTime &modified) { return dateText(modified); }}))
    , m_beeper(makeSystemBeeper())
    , m_chooser(makeFileDialogDestinationChooser(*m_language))
    , m_finder(std::make_unique<DefaultFinderHandoff>(*m_desktop, *m_fileOpener))
    , m_directoryWatcher(makeSystemDirectoryWatcher())
    , m_updater(std::make_unique<Updater>(m_userDefaults))
    , m_settingsTabs(std::make_unique<SettingsTabStore>(m_userDefaults))
    , m_colorPanel(std::make_unique<SharedColorPanel>())
    , m_environment {*m_language,
                     *m_appSettings,
                     *m_bookmarks,
                     *m_visits,
                     *m_tags,
                     *m_viewOptions,
                     *m_sessionStore,
                     *m_terminal,
                     *m_fullDiskAccess,
                     *m_scheduler,
                     *m_alerts,
                     *m_directoryWatcher,
                     *m_fileOpener,
                     *m_clock,
                     *m_beeper,
                     *m_updater,
                     *m_settingsTabs,
                     *m_colorPanel,
                     m_applications.get(),
                     m_previewPanel.get(),
                     m_chooser.get(),
                     m_finder.get(),
                     [] { return std::make_unique<QuickLookThumbnailLoader>(); }}
{ }

// Resetting m_started in the body makes it null before any member destructor runs. A store query
// from the quit coordinator during teardown then returns the empty list.
AppServices::~AppServices()
{
    // What started goes first, while the services it stands on are whole;
    // the quit sequence finds nothing to save from then on.
    m_started.reset();
}

StartedApp &AppServices::start()
{
    // A second call changes nothing and returns the object built by the first call.
    if (m_started)
        return *m_started;
    // Before anything is formatted or shown: dates, sizes, counts and Qt's
    // dialogs follow the language chosen for this run.
    m_processLanguage->apply(ProcessLanguage::effectiveIdentifier(
        m_userDefaults.value(ProcessLanguage::preferredLanguagesKey()).toStringList(),
        QLocale::system().uiLanguages()));
    // The font is registered before any view exists that could draw a symbol.
    registerSymbolFont();
    m_viewOptions->readStored();
    // Files are moved from their old places before anything loads, so the loads below find them at
    // the new paths.
    settleDataFolders();
    m_persistence->migrateLegacyFiles();
    // Stores are filled before the session is restored, because navigators and AppState read
    // folder settings, visits, tags, bookmarks and app settings.
    loadDataFiles();
    // The restored state is moved into StartedApp below, which owns it from then on.
    std::unique_ptr<AppState> state = restoreSession();
    // The alerts' relaunch goes through relaunch() and so through the quit sequence, like the full
    // disk access one.
    auto alerts = std::make_unique<AppAlerts>(
        *m_language, *m_appSettings, *m_fullDiskAccess, *m_questions,
        AppAlerts::Environment {m_userDefaults, [] { return QLocale::system().uiLanguages(); },
                                [this] { relaunch(); }});
    m_started = std::make_unique<StartedApp>(std::move(state), m_environment, *m_uuids,
                                             std::move(alerts));
    // The check runs only after m_started is set, so a relaunch it triggers can save the loaded
    // stores.
    m_fullDiskAccess->checkOnLaunch();
    return *m_started;
}

// Returns whether relaunchApplication succeeded. Its callback ends this process through
// requestQuit rather than exiting directly, so the stores are saved first.
bool AppServices::relaunch()
{
    return relaunchApplication(*m_launcher, QCoreApplication::applicationPid(),
                               QCoreApplication::applicationFilePath(),
                               [this] { m_quit->requestQuit(); });
}

void AppServices::settleDataFolders()
{
    // Each path used below comes from the persistence service's data folders.
    const DataFolders &folders = m_persistence->folders();
    // Older versions kept everything beside the settings.
    const QString oldPlace = folders.config;
    // Everything is moved from the config folder first; the search index is then moved on to the
    // cache folder.
    m_persistence->moveFromOldPlace(oldPlace);
    // The index file and its two companions, with the "-wal" and "-shm" suffixes, are moved
    // together so they are never split between folders.
    const QString index = SearchIndexDatabase::fileName();
    m_persistence->moveOnce({index, index + QStringLiteral("-wal"), index + QStringLiteral("-shm")},
                            oldPlace, folders.cache);
    m_persistence->makePrivate();
    // The QSettings file is outside the data folders, so it is made private on its own.
    makeSettingsFilePrivate(m_userDefaults.fileName());

    // The sweep works over the state folder's journals and moves settled ones under the cache
    // folder's "settled-journals".
    const SweepReport swept
        = JournalSweep(*m_fileOps, *m_trash, folders.state,
                       appendingPathComponent(folders.cache, QStringLiteral("settled-journals")),
                       *m_clock)
              .run();
    // m_swept is replaced, not extended, so only this run's results are reported.
    m_swept = swept.settled;
    m_unsettled.clear();
    // Lines are appended in a fixed order: unsettled operations as verbatim text, then the items
    // not put back, then journals kept, then settled journals kept. Both of the last two kinds
    // wrap the file name in a keyed text.
    for (const QString &left : swept.unsettled)
        m_unsettled.push_back(LocalizedText::verbatimText(left));
    m_unsettled.insert(m_unsettled.end(), swept.notPutBack.begin(), swept.notPutBack.end());
    for (const QString &kept : swept.keptJournals)
        m_unsettled.push_back(LocalizedText::fromKey(textKey("startup.sweep.journalKept"),
                                                     {LocalizedText::verbatimText(kept)}));
    for (const QString &kept : swept.keptSettled)
        m_unsettled.push_back(LocalizedText::fromKey(textKey("startup.sweep.journalKeptSettled"),
                                                     {LocalizedText::verbatimText(kept)}));
    // The first operation's journal file, made now and off this thread so
    // that neither the start nor that operation waits for its flush.
    m_journal->prepareInBackground();
}

// Strings are produced here from LocalizedText, so a language bundle set by loadDataFiles after
// the sweep still applies.
QString AppServices::takeStartupNotice()
{
    // Composed when shown, in the language the loaded settings chose.
    QString notice;
    // The swept count picks the text. With two settled and one unsettled, the "other" key gets the
    // count 2 and the joined lines. With none settled and one unsettled, the unsettledOnly text
    // carries just the line.
    if (!m_unsettled.empty()) {
        QStringList lines;
        for (const LocalizedText &left : m_unsettled)
            lines.append(m_language->text(left));
        const QString left = lines.join(QLatin1Char('\n'));
        // "0 items were finished" says nothing; the list is the news then.
        notice = m_swept.isEmpty()
            ? m_language->text(LocalizedText::fromKey(textKey("startup.sweep.unsettledOnly"),
                                                      {LocalizedText::verbatimText(left)}))
            : m_language->count(textKey("startup.sweep.unsettled.one"),
                                textKey("startup.sweep.unsettled.other"), m_swept.size(), {left});
    } else if (!m_swept.isEmpty())
        notice = m_language->count(textKey("startup.sweep.settled.one"),
                                   textKey("startup.sweep.settled.other"), m_swept.size());
    // The loads have found the files whose saves are refused only once the
    // start-up ran.
    if (m_started && !m_unsavedFilesTold) {
        // The unsaved files are listed at most once per run: only after start(), and never again
        // once m_unsavedFilesTold is set. A blank line separates them from the sweep text.
        const QString unsaved = unsavedFilesNotice(*m_language, m_persistence->unsavedFiles());
        if (!unsaved.isEmpty())
            notice += (notice.isEmpty() ? QString() : QStringLiteral("\n\n")) + unsaved;
        m_unsavedFilesTold = true;
    }
    // Both lists are cleared, so a later call returns empty unless the unsaved files are still to
    // be told.
    m_swept.clear();
    m_unsettled.clear();
    return notice;
}

void AppServices::showStartupNotice(QWidget *window)
{
    // Nothing is shown when the notice is empty.
    if (const QString notice = takeStartupNotice(); !notice.isEmpty())
        m_alerts->showWarning(window, notice);
}

void AppServices::loadDataFiles()
{
    // Loaded values are the stores' starting point: nothing is saved back
    // until something changes.
    if (const auto settings = m_persistence->loadAppSettings()) {
        // Stored settings pick the language bundle. Here QLocale() is the default locale, which
        // the process language step has already set.
        m_appSettings->setSettings(*settings);
        m_language->setBundle(
            LanguageEnvironment::bundleForLanguage(settings->language, QLocale()));
    } else {
        // The table of the language just applied to the process (one load:
        // with a settings file, the stored choice picks it above).
        m_language->setBundle(LanguageEnvironment::bundleForLanguage(std::nullopt, QLocale()));
    }
    // A load that returns no value leaves the store empty.
    m_bookmarks->setBookmarks(m_persistence->loadBookmarks().value_or(QList<Bookmark> {}));
    m_visits->setEntries(m_persistence->loadVisitHistory().value_or(QList<VisitHistoryEntry> {}));
    m_tags->setAll(m_persistence->loadTags().value_or(QMap<QString, QString> {}));
}

std::unique_ptr<AppState> AppServices::restoreSession()
{
    // Folder settings are loaded here rather than in loadDataFiles, just before the navigators
    // that read them are built.
    m_folderSettings->setAll(
        m_persistence->loadFolderSettings().value_or(QMap<QString, FolderSettings> {}));
    // Each restored folder gets a navigator built from the same shared services and stores.
    const auto makeNavigator = [this](const QString &folder) {
        return AppState::makeNavigator(folder, *m_fileSystem, *m_fileOpener, *m_clipboard,
                                       *m_folderSettings, *m_visits, *m_viewOptions);
    };
    // The home folder path, the navigator factory and the stores are passed along with whatever
    // session loadSession returned.
    return SessionRestore::restore(
        m_persistence->loadSession(),
        {QDir::homePath(), makeNavigator, *m_fileSystem, *m_uuids,
         AppState::Stores {*m_folderSettings, *m_visits, *m_tags, *m_bookmarks, *m_appSettings}});
}
