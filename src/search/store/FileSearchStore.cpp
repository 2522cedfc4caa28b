#include "search/store/FileSearchStore.h"

#include "search/store/BuildFlow.h"
#include "search/store/FreshnessFlow.h"
#include "search/store/SearchFlow.h"
#include "search/store/VolumeFlow.h"
#include "services/watching/FreshnessWatching.h"

FileSearchStore::FileSearchStore(std::unique_ptr<SearchIndex> index,
                                 std::unique_ptr<SearchIndexDatabase> database,
                                 const QString &databasePath, FileSearchRoles roles,
                                 std::unique_ptr<FreshnessWatching> watcher, VolumeEvents &volumes,
                                 SearchHitOpening *window, QObject *parent)
    : QObject(parent)
    , m_context(std::make_shared<FileSearchContext>(std::move(index), std::move(database),
                                                    databasePath, roles))
    , m_search(std::make_shared<SearchFlow>(m_context, window))
    , m_freshness(std::make_shared<FreshnessFlow>(m_context, m_search, std::move(watcher)))
    , m_build(std::make_shared<BuildFlow>(m_context, m_search, m_freshness))
    , m_volumes(std::make_shared<VolumeFlow>(m_context, m_search, m_build, m_freshness))
{
    // The state emits and the store re-emits, so views connect only to the store.
    const FileSearchState *state = &m_context->state();
    connect(state, &FileSearchState::queryChanged, this, &FileSearchStore::queryChanged);
    connect(state, &FileSearchState::resultsChanged, this, &FileSearchStore::resultsChanged);
    connect(state, &FileSearchState::showPopoverChanged, this,
            &FileSearchStore::showPopoverChanged);
    connect(state, &FileSearchState::buildStateChanged, this, &FileSearchStore::buildStateChanged);
    connect(state, &FileSearchState::hitVanished, this, &FileSearchStore::hitVanished);
    // The volume flow watches volume events from construction on, before start() is called.
    m_volumes->observe(volumes);
}

FileSearchStore::~FileSearchStore()
{
    // The watcher's thread posts batches through the context: stopped
    // before the context ends.
    m_freshness->stopWatching();
    // Flows that still hold the context keep it alive; ending it stops their steps and drops what
    // post() has queued.
    m_context->end();
}

const QString &FileSearchStore::query() const
{
    return m_context->state().query();
}

void FileSearchStore::setQuery(const QString &query)
{
    m_search->setQuery(query);
}

const QList<SearchHit> &FileSearchStore::results() const
{
    return m_context->state().results();
}

std::chrono::nanoseconds FileSearchStore::resultsStamp() const
{
    return m_context->state().resultsStamp();
}

std::chrono::nanoseconds FileSearchStore::lastKeystrokeStamp() const
{
    return m_context->state().lastKeystrokeStamp();
}

std::optional<std::chrono::nanoseconds> FileSearchStore::resultsKeystrokeStamp() const
{
    return m_context->state().resultsKeystrokeStamp();
}

bool FileSearchStore::showPopover() const
{
    return m_context->state().showPopover();
}

void FileSearchStore::setShowPopover(bool show)
{
    // Acts only when the view turns shown: hiding it, or showing it while it is already shown,
    // returns here because setShowPopover() reports no change.
    if (!m_context->state().setShowPopover(show) || !show)
        return;
    // Safe to call on every showing, since the deferred crawl starts once per run.
    m_build->startDeferredCrawlIfNeeded();
    m_freshness->sweepUnwatchedFolders();
    m_search->viewShown();
}

FileSearchStore::BuildState FileSearchStore::buildState() const
{
    return m_context->state().buildState();
}

QCoro::Task<> FileSearchStore::start()
{
    // The caller awaits the start-up task itself; the store only hands it on.
    return m_build->start();
}

void FileSearchStore::reindex(const QStringList &exclusions)
{
    m_build->reindex(exclusions);
}

QCoro::Task<> FileSearchStore::open(SearchHit hit)
{
    return m_search->open(std::move(hit));
}

QCoro::Task<> FileSearchStore::flushPendingCheckpoint()
{
    return m_freshness->flushPendingCheckpoint();
}

SearchIndexHandle &FileSearchStore::index()
{
    return m_context->index();
}

SearchFlow &FileSearchStore::search()
{
    return *m_search;
}

BuildFlow &FileSearchStore::building()
{
    return *m_build;
}

FreshnessFlow &FileSearchStore::freshness()
{
    return *m_freshness;
}

VolumeFlow &FileSearchStore::volumes()
{
    return *m_volumes;
}
