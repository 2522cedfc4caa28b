/*
 * Builds the started program's parts in member order, the later ones over the earlier: the
 * restored state, the command palette, the search wiring and its scope, the volume watcher, the
 * hit opener, the file search store, the exclusion reindexing, then the alerts. The destructor
 * takes the search down first and then runs the event loop until its index actor is gone.
 * startFileSearch starts the store at most once.
 */
#include "app/StartedApp.h"

#include "app/AppAlerts.h"
#include "app/AppStateSearchHits.h"
#include "platform/watching/MountTableWatcher.h"
#include "search/database/SearchIndexDatabase.h"
#include "search/store/ExclusionReindexing.h"
#include "search/store/FileSearchStore.h"
#include "search/store/FileSearchStoreWiring.h"
#include "search/store/IndexScopeSource.h"
#include "search/store/SearchIndexHandle.h"
#include "services/watching/FreshnessWatching.h"
#include "state/app/AppState.h"
#include "state/palette/CommandPaletteStore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

StartedApp::StartedApp(std::unique_ptr<AppState> appState, const AppEnvironment &environment,
                       UuidSource &uuids, std::unique_ptr<AppAlerts> alerts)
    : m_appState(std::move(appState))
    , m_commandPalette(std::make_unique<CommandPaletteStore>(environment.bookmarks, *m_appState,
                                                             environment.visitHistory,
                                                             environment.language, uuids))
    // An index database that cannot be opened leaves the store without one:
    // the search then works from memory alone.
    , m_searchWiring(std::make_unique<FileSearchStoreWiring>(SearchIndexDatabase::defaultPath()))
    , m_searchScope(m_searchWiring->programScope(environment.appSettings))
    , m_volumes(std::make_unique<MountTableWatcher>())
    , m_searchHits(std::make_unique<AppStateSearchHits>(*m_appState))
    , m_fileSearch(m_searchWiring->makeStore(*m_searchScope, *m_volumes, m_searchHits.get(),
                                             environment.scheduler, environment.clock))
    , m_reindexing(std::make_unique<ExclusionReindexing>(environment.appSettings, *m_fileSearch))
    , m_alerts(std::move(alerts))
{ }

StartedApp::~StartedApp()
{
    // The store's flows end after it, through answers its index and database
    // hand back on this thread: let them arrive so none is left suspended.
    const std::weak_ptr<SearchIndexHandle::IndexActor> index = m_fileSearch->index().index();
    // The reindexing goes first because it was built over the store.
    m_reindexing.reset();
    m_fileSearch.reset();
    const QDeadlineTimer deadline(std::chrono::seconds(10));
    // The wait ends once the index actor's last owner lets it go, or after ten seconds at most;
    // each pass blocks up to 50 ms for new events.
    while (!index.expired() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
}

void StartedApp::startFileSearch()
{
    if (m_fileSearchStarted)
        return;
    m_fileSearchStarted = true;
    m_fileSearch->start();
}
