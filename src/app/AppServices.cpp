#include "app/AppServices.h"

#include "model/basics/Clock.h"
#include "model/basics/UuidSource.h"
#include "model/settings/AppSettings.h"
#include "platform/desktop/ApplicationFinder.h"
#include "platform/desktop/LinuxDesktop.h"
#include "platform/desktop/ProcessLauncher.h"
#include "platform/files/LinuxFileOps.h"
#include "platform/files/Trash.h"
#include "platform/images/SymbolFont.h"
#include "services/datafiles/DefaultPersistenceService.h"
#include "services/desktop/Clipboard.h"
#include "services/desktop/DefaultFileOpener.h"
#include "services/desktop/FullDiskAccessCoordinator.h"
#include "services/files/DefaultFileSystemService.h"
#include "services/language/LanguageEnvironment.h"
#include "services/scheduling/QtScheduler.h"
#include "services/stores/AppSettingsStore.h"
#include "services/stores/BookmarkStore.h"
#include "services/stores/FolderSettingsStore.h"
#include "services/stores/TagStore.h"
#include "services/stores/VisitHistoryStore.h"
#include "services/terminals/DefaultTerminalService.h"
#include "state/app/AppState.h"
#include "state/app/ViewOptionsStore.h"
#include "state/palette/CommandPaletteStore.h"
#include "views/common/AlertPresenter.h"

#include <QDBusConnection>
#include <QDesktopServices>
#include <QDir>
#include <QLocale>

AppServices::AppServices()
    : m_clock(std::make_unique<SystemClock>())
    , m_uuids(std::make_unique<RandomUuidSource>())
    , m_scheduler(std::make_unique<QtScheduler>())
    , m_persistence(std::make_unique<DefaultPersistenceService>(
          DefaultPersistenceService::defaultBaseURL(), *m_clock, *m_uuids))
    , m_trash(makeSystemTrash())
    , m_fileOps(std::make_unique<LinuxFileOps>(*m_trash))
    , m_fileSystem(std::make_unique<DefaultFileSystemService>(*m_fileOps, *m_uuids))
    , m_desktop(std::make_unique<LinuxDesktop>(
          QDBusConnection::sessionBus(),
          [](const QUrl &url) { return QDesktopServices::openUrl(url); }))
    , m_fileOpener(std::make_unique<DefaultFileOpener>(*m_desktop))
    , m_clipboard(makeDefaultClipboard())
    , m_launcher(makeProcessLauncher())
    , m_applicationFinder(makeApplicationFinder())
    , m_terminal(
          std::make_unique<DefaultTerminalService>(*m_launcher, *m_applicationFinder, *m_scheduler))
    , m_appSettings(std::make_unique<AppSettingsStore>(*m_persistence, *m_scheduler))
    , m_bookmarks(std::make_unique<BookmarkStore>(*m_persistence, *m_scheduler, *m_clock, *m_uuids))
    , m_visits(std::make_unique<VisitHistoryStore>(*m_persistence, *m_scheduler))
    , m_tags(std::make_unique<TagStore>(*m_persistence, *m_scheduler))
    , m_folderSettings(std::make_unique<FolderSettingsStore>(*m_persistence, *m_scheduler))
    , m_viewOptions(std::make_unique<ViewOptionsStore>(m_userDefaults))
    , m_alerts(makeMessageBoxAlertPresenter())
{
    registerSymbolFont();
    loadDataFiles();
    m_viewOptions->reload();
    m_language = std::make_unique<LanguageEnvironment>(LanguageEnvironment::bundleForLanguage(
        m_appSettings->settings().language, QLocale::system()));
    m_fullDiskAccess = std::make_unique<FullDiskAccessCoordinator>(*m_appSettings);

    const auto makeNavigator = [this](const QString &folder) {
        return AppState::makeNavigator(folder, *m_fileSystem, *m_fileOpener, *m_clipboard,
                                       *m_folderSettings, *m_visits, *m_viewOptions);
    };
    std::vector<std::unique_ptr<BrowserTab>> tabs;
    tabs.push_back(
        std::make_unique<BrowserTab>(m_uuids->make(), makeNavigator(QDir::homePath()), false));
    m_appState = std::make_unique<AppState>(
        std::move(tabs), 0, true, false, 280.0, makeNavigator, QDir::homePath(), *m_fileSystem,
        *m_uuids,
        AppState::Stores {*m_folderSettings, *m_visits, *m_tags, *m_bookmarks, *m_appSettings});
    m_commandPalette = std::make_unique<CommandPaletteStore>(*m_bookmarks, *m_appState, *m_visits,
                                                             *m_language, *m_uuids);
}

AppServices::~AppServices() = default;

void AppServices::loadDataFiles()
{
    // Loaded values are the stores' starting point: nothing is saved back
    // until something changes.
    if (const auto settings = m_persistence->loadAppSettings())
        m_appSettings->setSettings(*settings);
    if (const auto bookmarks = m_persistence->loadBookmarks())
        m_bookmarks->setBookmarks(*bookmarks);
    if (const auto visits = m_persistence->loadVisitHistory())
        m_visits->setEntries(*visits);
    if (const auto tags = m_persistence->loadTags())
        m_tags->setAll(*tags);
    if (const auto folders = m_persistence->loadFolderSettings())
        m_folderSettings->setAll(*folders);
}

void AppServices::saveAll()
{
    m_folderSettings->saveNow();
    m_appSettings->saveNow();
    m_bookmarks->saveNow();
    m_visits->saveNow();
    m_tags->saveNow();
}
