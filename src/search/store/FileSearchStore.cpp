#include "search/store/FileSearchStore.h"

#include "model/basics/Clock.h"
#include "model/files/Paths.h"
#include "platform/watching/VolumeEvents.h"
#include "search/database/PathListText.h"
#include "search/database/SearchIndexDatabase.h"
#include "services/logging/Log.h"
#include "services/scheduling/BackpressuredStreamIterator.h"
#include "services/scheduling/Scheduler.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>

#include <algorithm>
#include <utility>
#include <variant>
#include <vector>

namespace {

using std::chrono::nanoseconds;

double milliseconds(nanoseconds from, nanoseconds to)
{
    return double((to - from).count()) / 1e6;
}

QStringList standardizedPaths(const QStringList &paths)
{
    QStringList standardized;
    standardized.reserve(paths.size());
    for (const QString &path : paths)
        standardized.append(standardizedPath(path));
    return standardized;
}

// Roots name folders on disk and items of the index, so compare bytes: a
// composed and a decomposed spelling are two folders.
bool liesUnderAny(const QString &path, const QStringList &folders)
{
    return std::any_of(folders.begin(), folders.end(), [&](const QString &folder) {
        return isPathUnder(path, folder, PathComparison::exact);
    });
}

}  // namespace

// Raises the store's bulk-indexing depth for as long as it lives, so that
// every way out of a bulk run lowers it again.
class FileSearchStore::BulkIndexing {
public:
    explicit BulkIndexing(FileSearchStore *store)
        : m_store(store)
    {
        ++store->m_bulkIndexingDepth;
    }
    ~BulkIndexing()
    {
        if (m_store)
            --m_store->m_bulkIndexingDepth;
    }
    BulkIndexing(const BulkIndexing &) = delete;
    BulkIndexing &operator=(const BulkIndexing &) = delete;

private:
    QPointer<FileSearchStore> m_store;
};

FileSearchStore::FileSearchStore(std::unique_ptr<SearchIndex> index,
                                 std::unique_ptr<SearchIndexDatabase> database, Sources sources,
                                 std::unique_ptr<FreshnessWatching> watcher, VolumeEvents *volumes,
                                 SearchHitOpening *appState, Scheduler &scheduler,
                                 const Clock &clock, QObject *parent)
    : QObject(parent)
    , m_index(std::make_shared<IndexActor>(std::move(index)))
    , m_database(database ? std::make_shared<DatabaseActor>(std::move(database)) : nullptr)
    , m_sources(std::move(sources))
    , m_watcher(std::move(watcher))
    , m_volumes(volumes)
    , m_appState(appState)
    , m_scheduler(scheduler)
    , m_clock(clock)
    , m_resultsStamp(clock.uptime())
    , m_lastKeystrokeStamp(m_resultsStamp)
{ }

FileSearchStore::~FileSearchStore()
{
    // Its thread posts batches to this store: ended first, before anything
    // the store holds goes.
    if (m_watcher)
        m_watcher->stop();
}

const FileSearchStore::Rule &FileSearchStore::indexFolderRule()
{
    static const Rule rule = Rule::pathAnchor(
        standardizedPath(QFileInfo(SearchIndexDatabase::defaultPath()).absolutePath()));
    return rule;
}

QList<FileSearchStore::Rule> FileSearchStore::currentRules() const
{
    QList<Rule> rules = m_sources.exclusionRules();
    rules.append(indexFolderRule());
    return rules;
}

// Query and search

void FileSearchStore::setQuery(const QString &query)
{
    if (query != m_query) {
        m_query = query;
        Q_EMIT queryChanged(m_query);
    }
    m_lastKeystrokeStamp = m_clock.uptime();
    scheduleSearch();
}

void FileSearchStore::scheduleSearch()
{
    m_searchTask.replace([this](std::stop_token stop) { return twoStageSearch(std::move(stop)); });
}

QCoro::Task<> FileSearchStore::twoStageSearch(std::stop_token stop)
{
    QPointer<FileSearchStore> self(this);
    co_await m_scheduler.sleep(debounce);
    if (!self || stop.stop_requested())
        co_return;
    const int found = co_await runSearch(previewLimit, /*isRefresh=*/false, stop);
    // Fewer than a full preview: the quick pass found everything there is,
    // or its result was dropped for a newer query.
    if (!self || stop.stop_requested() || found < previewLimit)
        co_return;
    co_await m_scheduler.sleep(settleDelay);
    if (!self || stop.stop_requested())
        co_return;
    co_await runSearch(searchLimit, /*isRefresh=*/false, stop);
}

QCoro::Task<int> FileSearchStore::runSearch(std::optional<int> limit, bool isRefresh,
                                            std::stop_token stop)
{
    QPointer<FileSearchStore> self(this);
    const QString query = m_query;
    const nanoseconds keystroke = m_lastKeystrokeStamp;
    const std::optional<nanoseconds> answered
        = isRefresh ? std::nullopt : std::optional<nanoseconds>(keystroke);
    if (query.isEmpty()) {
        storeResults({}, answered);
        co_return 0;
    }
    const int usedLimit = limit.value_or(searchLimit);
    const nanoseconds queued = m_clock.uptime();
    ++m_searchInFlight;
    struct Timed {
        QList<SearchHit> hits;
        nanoseconds started {};
        nanoseconds finished {};
    };
    const Clock *clock = &m_clock;
    const std::shared_ptr<IndexActor> index = m_index;
    auto search = index->run([query, usedLimit, stop, clock](SearchIndex &i) {
        Timed t;
        t.started = clock->uptime();
        t.hits = i.search(query, usedLimit, [&stop] { return stop.stop_requested(); });
        t.finished = clock->uptime();
        return t;
    });
    const Timed timed = co_await std::move(search);
    if (!self)
        co_return 0;
    --m_searchInFlight;
    if (stop.stop_requested() || m_query != query)
        co_return 0;  // A newer query owns the results now.
    storeResults(timed.hits, answered);
    // The query is what the user typed: a debug line, kept out of the system
    // log unless debug logging is on. The format is a literal; texts from
    // outside go in as arguments.
    ML_LOG(LogCategory::search,
           QString::asprintf("search q=\"%s\" hits=%ld limit=%ld queue=%fms compute=%fms state=%s",
                             qUtf8Printable(query), long(timed.hits.size()), long(usedLimit),
                             milliseconds(queued, timed.started),
                             milliseconds(timed.started, timed.finished),
                             m_bulkIndexingDepth > 0 ? "indexing" : "idle"),
           LogLevel::debug);
    co_return int(timed.hits.size());
}

void FileSearchStore::storeResults(QList<SearchHit> hits,
                                   std::optional<std::chrono::nanoseconds> keystroke)
{
    m_resultsStamp = m_clock.uptime();
    m_resultsKeystrokeStamp = keystroke;
    if (hits == m_results)
        return;  // An identical list must not redraw the view.
    m_results = std::move(hits);
    Q_EMIT resultsChanged(m_results);
}

void FileSearchStore::setShowPopover(bool show)
{
    if (show == m_showPopover)
        return;
    m_showPopover = show;
    Q_EMIT showPopoverChanged(show);
    if (!show)
        return;
    startDeferredCrawlIfNeeded();
    sweepUnwatchedFolders();
    if (m_needsFreshnessCatchUp) {
        m_needsFreshnessCatchUp = false;
        scheduleFreshnessRefresh();
    }
}

void FileSearchStore::scheduleFreshnessRefresh()
{
    if (!m_showPopover) {
        m_needsFreshnessCatchUp = true;
        return;
    }
    m_freshnessRefreshTask.replace(
        [this](std::stop_token stop) { return refreshAfterPause(std::move(stop)); });
}

QCoro::Task<> FileSearchStore::refreshAfterPause(std::stop_token stop)
{
    QPointer<FileSearchStore> self(this);
    co_await m_scheduler.sleep(freshnessRefreshDebounce);
    if (!self || stop.stop_requested())
        co_return;
    co_await runSearch(std::nullopt, /*isRefresh=*/true, stop);
}

void FileSearchStore::setBuildState(BuildState state)
{
    if (state == m_buildState)
        return;
    m_buildState = state;
    Q_EMIT buildStateChanged(m_buildState);
}

// Index and database steps

QCoro::Task<> FileSearchStore::changeIndex(IndexEdit edit)
{
    for (const std::shared_ptr<QList<IndexEdit>> &journal : std::as_const(m_rebuildJournals))
        journal->append(edit);
    if (!std::holds_alternative<IndexEdit::Ingest>(edit.change)
        && !std::holds_alternative<IndexEdit::InsertRows>(edit.change)) {
        for (const std::shared_ptr<QList<IndexEdit>> &journal : std::as_const(m_changeJournals))
            journal->append(edit);
    }
    auto apply
        = m_index->run([edit = std::move(edit)](SearchIndex &i) { applyIndexEdit(i, edit); });
    co_await std::move(apply);
}

QCoro::Task<> FileSearchStore::applyChanges(QList<IndexChange> changes)
{
    QPointer<FileSearchStore> self(this);
    IndexEdit edit {IndexEdit::Apply {std::move(changes)}};
    QList<SearchIndexDatabase::ChangeStep> steps = databaseSteps(edit);
    co_await changeIndex(std::move(edit));
    if (!self)
        co_return;
    // One transaction for the batch, a savepoint per step: a step that fails
    // loses nothing of the others.
    co_await writeDatabase(&SearchIndexDatabase::applyChangeSteps, std::move(steps));
}

QCoro::Task<> FileSearchStore::makeChangesAgain(QList<IndexEdit> edits)
{
    std::vector<QCoro::Task<>> steps;
    QList<SearchIndexDatabase::ChangeStep> rows;
    for (IndexEdit &edit : edits) {
        rows += databaseSteps(edit);
        steps.push_back(changeIndex(std::move(edit)));
    }
    if (!rows.isEmpty())
        steps.push_back(writeDatabase(&SearchIndexDatabase::applyChangeSteps, std::move(rows)));
    for (QCoro::Task<> &step : steps)
        co_await std::move(step);
}

QCoro::Task<> FileSearchStore::setIndexState(BuildState state)
{
    auto set = m_index->run([state](SearchIndex &i) { i.setState(state); });
    co_await std::move(set);
}

QCoro::Task<FileSearchStore::BuildState> FileSearchStore::indexState()
{
    auto read = m_index->run([](SearchIndex &i) { return i.state(); });
    co_return co_await std::move(read);
}

QCoro::Task<> FileSearchStore::writeEntries(QList<RawEntry> batch)
{
    if (!batch.isEmpty())
        co_await writeDatabase(&SearchIndexDatabase::upsertEntries, std::move(batch));
}

// Start-up

QCoro::Task<> FileSearchStore::start()
{
    QPointer<FileSearchStore> self(this);
    // Taken before anything is read or crawled, so that without a saved
    // checkpoint tracking replays every change made while the index filled.
    const quint64 stampBeforeCrawl = m_sources.currentEventId();
    if (!m_database) {
        co_await eagerCrawl();
        if (self)
            co_await startTracking(stampBeforeCrawl);
        co_return;
    }

    const qint64 stored = (co_await readDatabase(&SearchIndexDatabase::scopeVersion)).value_or(0);
    if (!self)
        co_return;
    if (stored != SearchIndexDatabase::currentScopeVersion) {
        co_await writeDatabase(&SearchIndexDatabase::reset);
        co_await writeDatabase(&SearchIndexDatabase::storeScopeVersion);
        if (!self)
            co_return;
        ML_LOG(LogCategory::index,
               QString::asprintf("scope-change: index rebuilt (stored=%ld current=%ld)",
                                 long(stored), long(SearchIndexDatabase::currentScopeVersion)),
               LogLevel::info);
    }

    const bool complete = (co_await readDatabase(&SearchIndexDatabase::isComplete)).value_or(false);
    const qint64 rows = (co_await readDatabase(&SearchIndexDatabase::countEntries)).value_or(0);
    if (!self)
        co_return;

    bool needsCrawl = true;
    if (complete || rows > 0) {
        const bool loadedEveryRow = co_await warmLoad(rows);
        if (!self)
            co_return;
        // A load cut short by a failed read is not the complete index: the
        // crawl fills in what it missed.
        if (complete && loadedEveryRow) {
            co_await setIndexState(BuildState::ready());
            if (!self)
                co_return;
            setBuildState(BuildState::ready());
            m_didWarmLoad = true;
            needsCrawl = false;
        }
    }
    if (needsCrawl) {
        co_await eagerCrawl();
        if (!self)
            co_return;
    }
    co_await startTracking(stampBeforeCrawl);
}

QCoro::Task<bool> FileSearchStore::warmLoad(qint64 storedRows)
{
    QPointer<FileSearchStore> self(this);
    BulkIndexing bulk(this);
    const nanoseconds started = m_clock.uptime();
    const std::optional<QString> split
        = (co_await readDatabase(&SearchIndexDatabase::loadSplit)).value_or(std::nullopt);
    if (!self)
        co_return false;
    // Without a split only two connections have work.
    std::vector<std::shared_ptr<DatabaseActor>> readers
        = co_await openReaders(m_database, split ? WarmLoadRounds::kMostConnections - 1 : 1);
    if (!self)
        co_return false;
    readers.insert(readers.begin(), m_database);
    WarmLoadRounds rounds(warmLoadPageSize, int(readers.size()), split);
    qint64 total = 0;
    bool loadedEveryRow = false;
    // The database reads each round while the index takes the one before;
    // the index makes room for the rows while the first round is read.
    QCoro::Task<std::optional<std::vector<PlannedRows>>> reading
        = readRound(readers, rounds.reads());
    auto reserving = m_index->run([storedRows](SearchIndex &i) { i.reserve(storedRows); });
    co_await std::move(reserving);
    if (!self)
        co_return false;
    for (;;) {
        std::optional<std::vector<PlannedRows>> read = co_await std::move(reading);
        if (!self)
            co_return false;
        if (!read)
            break;
        std::vector<PlannedRows> pages = rounds.take(std::move(*read));
        if (!rounds.isDone())
            reading = readRound(readers, rounds.reads());
        for (PlannedRows &page : pages) {
            if (page.rows.isEmpty())
                continue;
            total += page.rows.size();
            m_loadedStoredRows = true;
            IndexEdit edit {IndexEdit::InsertRows {std::move(page.rows), std::move(page.plan)}};
            co_await bulkStep(std::move(edit));
            if (!self)
                co_return false;
        }
        if (rounds.isDone()) {
            loadedEveryRow = true;
            break;
        }
    }
    ML_LOG(LogCategory::index,
           QString::asprintf("db-load entries=%ld %fms", long(total),
                             milliseconds(started, m_clock.uptime())),
           LogLevel::info);
    if (loadedEveryRow && rounds.nextSplit() != split)
        co_await writeDatabase(&SearchIndexDatabase::storeLoadSplit, rounds.nextSplit());
    co_return loadedEveryRow;
}

QCoro::Task<std::optional<std::vector<PlannedRows>>>
FileSearchStore::readRound(std::vector<std::shared_ptr<DatabaseActor>> readers,
                           std::vector<WarmLoadRounds::Read> reads)
{
    // Every read is under way before the first is awaited.
    std::vector<QCoro::Task<std::optional<PlannedRows>>> reading;
    for (WarmLoadRounds::Read &read : reads) {
        reading.push_back(readPlannedRows(readers[std::size_t(read.connection)], read.fromTheFront,
                                          std::move(read.bound)));
    }
    std::vector<PlannedRows> pages;
    bool failed = false;
    for (QCoro::Task<std::optional<PlannedRows>> &task : reading) {
        std::optional<PlannedRows> page = co_await std::move(task);
        if (page)
            pages.push_back(std::move(*page));
        else
            failed = true;
    }
    if (failed)
        co_return std::nullopt;
    co_return pages;
}

QCoro::Task<std::optional<PlannedRows>>
FileSearchStore::readPlannedRows(std::shared_ptr<DatabaseActor> database, bool fromTheFront,
                                 std::optional<QString> bound)
{
    auto job = database->run([fromTheFront, bound = std::move(bound)](SearchIndexDatabase &db) {
        return PlannedRows::of(fromTheFront ? db.loadRows(bound, warmLoadPageSize)
                                            : db.loadRowsBefore(bound, warmLoadPageSize));
    });
    try {
        co_return co_await std::move(job);
    } catch (const std::exception &) {
        co_return std::nullopt;  // the load is cut short
    }
}

QCoro::Task<std::vector<std::shared_ptr<FileSearchStore::DatabaseActor>>>
FileSearchStore::openReaders(std::shared_ptr<DatabaseActor> database, int count)
{
    std::vector<std::shared_ptr<DatabaseActor>> readers;
    if (!database)
        co_return readers;
    for (int i = 0; i < count; ++i) {
        auto opening = database->run([](SearchIndexDatabase &db) { return db.openAnother(); });
        try {
            std::unique_ptr<SearchIndexDatabase> connection = co_await std::move(opening);
            readers.push_back(std::make_shared<DatabaseActor>(std::move(connection)));
        } catch (const std::exception &) {
            break;
        }
    }
    co_return readers;
}

QCoro::Task<> FileSearchStore::eagerCrawl()
{
    QPointer<FileSearchStore> self(this);
    m_sources.forgetAllBackupVerdicts();
    BulkIndexing bulk(this);
    const nanoseconds started = m_clock.uptime();
    setBuildState(BuildState::building(0));

    QList<Rule> rules = currentRules();
    for (const QString &folder : m_sources.protectedSubdirs())
        rules.append(Rule::pathAnchor(standardizedPath(folder)));
    const QStringList roots = m_sources.roots();
    ML_LOG(LogCategory::index,
           QString::asprintf("eager-crawl start roots=%s",
                             qUtf8Printable(quotedPathList(standardizedPaths(roots)))),
           LogLevel::info);

    qint64 total = 0;
    for (const QString &root : roots) {
        const CrawlCount count
            = co_await crawlRoot("eager-crawl", root, rules, /*showProgress=*/true);
        if (!self)
            co_return;
        total += count.entries;
    }

    co_await setIndexState(BuildState::ready());
    if (!self)
        co_return;
    setBuildState(BuildState::ready());
    co_await writeDatabase(&SearchIndexDatabase::setComplete, true);
    if (!self)
        co_return;
    ML_LOG(LogCategory::index,
           QString::asprintf("eager-crawl entries=%ld %fms", long(total),
                             milliseconds(started, m_clock.uptime())),
           LogLevel::info);
}

QCoro::Task<FileSearchStore::CrawlCount> FileSearchStore::crawlRoot(const char *logPrefix,
                                                                    QString root, QList<Rule> rules,
                                                                    bool showProgress)
{
    QPointer<FileSearchStore> self(this);
    const nanoseconds started = m_clock.uptime();
    const QString path = standardizedPath(root);
    ML_LOG(LogCategory::index, QString::asprintf("%s root=%s", logPrefix, qUtf8Printable(path)),
           LogLevel::info);
    CrawlCount count;
    BackpressuredStreamIterator<QList<RawEntry>> batches(m_sources.crawl(root, rules));
    while (std::optional<QList<RawEntry>> batch = co_await batches.next()) {
        if (!self)
            co_return count;
        takeUnreadable(*batch);
        if (batch->isEmpty())
            continue;
        count.entries += batch->size();
        count.anyBatch = true;
        // Written before it is ingested, so that the database never lacks
        // what a search has already shown.
        co_await writeEntries(*batch);
        if (!self)
            co_return count;
        for (qsizetype at = 0; at < batch->size(); at += ingestSlice) {
            IndexEdit slice {IndexEdit::Ingest {batch->mid(at, ingestSlice)}};
            co_await bulkStep(std::move(slice));
            if (!self)
                co_return count;
        }
        if (showProgress) {
            const BuildState state = co_await indexState();
            if (!self)
                co_return count;
            setBuildState(state);
        }
    }
    // The walk ends by itself also once the store is gone.
    if (!self)
        co_return count;
    ML_LOG(LogCategory::index,
           QString::asprintf("%s root=%s done entries=%ld %fms", logPrefix, qUtf8Printable(path),
                             long(count.entries), milliseconds(started, m_clock.uptime())),
           LogLevel::info);
    co_return count;
}

QCoro::Task<> FileSearchStore::bulkStep(IndexEdit edit)
{
    QPointer<FileSearchStore> self(this);
    co_await changeIndex(std::move(edit));
    if (self)
        co_await yieldToTyping();
}

QCoro::Task<> FileSearchStore::yieldToTyping()
{
    QPointer<FileSearchStore> self(this);
    while (self && m_showPopover
           && (m_searchInFlight > 0 || m_clock.uptime() - m_lastKeystrokeStamp < searchIdleGrace))
        co_await m_scheduler.sleep(typingPause);
}

QCoro::Task<> FileSearchStore::startTracking(quint64 stampBeforeCrawl)
{
    QPointer<FileSearchStore> self(this);
    const std::optional<QHash<QString, quint64>> checkpoints
        = co_await readDatabase(&SearchIndexDatabase::loadCheckpoints);
    if (!self)
        co_return;
    const QString primary = SearchIndexDatabase::primaryCheckpointKey();
    std::optional<quint64> since;
    if (checkpoints && checkpoints->contains(primary))
        since = checkpoints->value(primary);
    if (!since) {
        // Rows read back without a checkpoint may be older than any moment
        // known here (the last run ended before saving one): every folder is
        // then compared with them.
        since = m_loadedStoredRows ? 0 : stampBeforeCrawl;
        co_await writeDatabase(&SearchIndexDatabase::saveCheckpoint, primary, *since);
        if (!self)
            co_return;
    }
    m_trackingSince = since;
    m_isTracking = true;
    observeVolumes();
    FreshnessWork catchUpWork = watchFrom(*since);
    co_await inOrder(std::move(catchUpWork));
}

// Deferred crawl

void FileSearchStore::startDeferredCrawlIfNeeded()
{
    if (m_deferredCrawlStarted)
        return;
    m_deferredCrawlStarted = true;
    // Posted to the store, so it never runs once the store is gone.
    QMetaObject::invokeMethod(
        this, [this] { deferredCrawl(); }, Qt::QueuedConnection);
}

QCoro::Task<> FileSearchStore::deferredCrawl()
{
    QPointer<FileSearchStore> self(this);
    m_sources.forgetAllBackupVerdicts();
    BulkIndexing bulk(this);
    if (m_didWarmLoad && m_database) {
        const bool complete
            = (co_await readDatabase(&SearchIndexDatabase::isDeferredComplete)).value_or(false);
        if (!self)
            co_return;
        if (complete) {
            ML_LOG(LogCategory::index,
                   QStringLiteral("deferred-crawl skipped (warm + deferredComplete)"),
                   LogLevel::info);
            co_return;
        }
    }

    // Events go on meanwhile below the roots (the protected folders lie in
    // the home folder): what the walk listed before a change may reach the
    // index after it.
    auto changes = std::make_shared<QList<IndexEdit>>();
    m_changeJournals.append(changes);

    const nanoseconds started = m_clock.uptime();
    const QList<Rule> rules = currentRules();
    const bool wasReady = m_buildState == BuildState::ready();
    const QStringList roots = m_sources.deferredRoots();
    ML_LOG(LogCategory::index,
           QString::asprintf("deferred-crawl start roots=%s",
                             qUtf8Printable(quotedPathList(standardizedPaths(roots)))),
           LogLevel::info);

    qint64 total = 0;
    bool anyBatch = false;
    for (const QString &root : roots) {
        const QString path = standardizedPath(root);
        if (!m_laterRoots.contains(path))
            m_laterRoots.append(path);
        const CrawlCount count = co_await crawlRoot("deferred-crawl", root, rules, wasReady);
        if (!self)
            co_return;
        total += count.entries;
        anyBatch = anyBatch || count.anyBatch;
    }
    m_changeJournals.removeOne(changes);
    QList<IndexEdit> madeMeanwhile = std::exchange(*changes, {});
    co_await makeChangesAgain(std::move(madeMeanwhile));
    if (!self)
        co_return;

    // Running beside the start-up crawl, this crawl leaves the state to it.
    if (wasReady) {
        co_await setIndexState(BuildState::ready());
        if (!self)
            co_return;
        setBuildState(BuildState::ready());
    }
    if (total < 1) {
        ML_LOG(
            LogCategory::index,
            QStringLiteral(
                "deferred-crawl produced 0 entries; not marking complete (will retry next launch)"),
            LogLevel::info);
    } else {
        co_await writeDatabase(&SearchIndexDatabase::markDeferredComplete);
        if (!self)
            co_return;
    }
    if (anyBatch) {
        co_await runSearch(std::nullopt, /*isRefresh=*/true);
        if (!self)
            co_return;
    }
    ML_LOG(LogCategory::index,
           QString::asprintf("deferred-crawl entries=%ld %fms", long(total),
                             milliseconds(started, m_clock.uptime())),
           LogLevel::info);
}

// Rebuild

void FileSearchStore::reindex(const QStringList &exclusions)
{
    m_reindexTask.replace([this, exclusions](std::stop_token stop) {
        return rebuildAfterPause(exclusions, std::move(stop));
    });
}

QCoro::Task<> FileSearchStore::rebuildAfterPause(QStringList exclusions, std::stop_token stop)
{
    QPointer<FileSearchStore> self(this);
    co_await m_scheduler.sleep(reindexDebounce);
    if (!self || stop.stop_requested())
        co_return;
    co_await rebuild(std::move(exclusions), std::move(stop));
}

QStringList FileSearchStore::rebuildRoots()
{
    QStringList roots = m_sources.roots();
    QStringList others = m_laterRoots;
    if (m_loadedStoredRows)
        others += m_sources.deferredRoots();
    for (const QString &root : std::as_const(others)) {
        // A root under one already listed comes with it (a protected folder
        // with the home folder: the rebuild adds no rule against it).
        if (!liesUnderAny(standardizedPath(root), standardizedPaths(roots)))
            roots.append(root);
    }
    return roots;
}

QCoro::Task<> FileSearchStore::rebuild(QStringList exclusions, std::stop_token stop)
{
    QPointer<FileSearchStore> self(this);
    m_sources.forgetAllBackupVerdicts();
    BulkIndexing bulk(this);
    QList<Rule> rules = NoiseExclusionMatcher::compile(exclusions);
    rules.append(indexFolderRule());
    setBuildState(BuildState::building(0));
    co_await writeDatabase(&SearchIndexDatabase::setComplete, false);
    if (!self)
        co_return;
    for (const QString &root : rebuildRoots()) {
        const QString path = standardizedPath(root);
        co_await writeDatabase(&SearchIndexDatabase::deleteSubtree, path);
        if (!self)
            co_return;
    }

    auto fresh = std::make_shared<IndexActor>(std::make_unique<SearchIndex>());
    // From here on, whatever changes the index in use is noted, to be made
    // again on the fresh index before it takes over.
    auto journal = std::make_shared<QList<IndexEdit>>();
    m_rebuildJournals.append(journal);
    struct Unregister {
        QPointer<FileSearchStore> store;
        std::shared_ptr<QList<IndexEdit>> journal;
        ~Unregister()
        {
            if (store)
                store->m_rebuildJournals.removeOne(journal);
        }
    } unregister {self, journal};

    co_await crawlIntoFreshIndex(fresh, rebuildRoots(), rules, stop);
    if (!self || stop.stop_requested())
        co_return;
    // The journal is read and emptied on this thread, and the swap below
    // follows the last catch-up without an await, so no edit falls between.
    do {
        // Made under the new rules, once for the fresh index and its rows alike.
        QList<IndexEdit> edits;
        for (IndexEdit &edit : std::exchange(*journal, {}))
            edits.append(withoutExcluded(std::move(edit), rules));
        auto catchUp = fresh->run([edits](SearchIndex &index) {
            for (const IndexEdit &edit : edits)
                applyIndexEdit(index, edit);
            index.setState(BuildState::ready());
        });
        // The crawl wrote what it listed, also where a change made since
        // then had already taken the row out: the changes are written again.
        QList<SearchIndexDatabase::ChangeStep> rows;
        for (const IndexEdit &edit : std::as_const(edits))
            rows += databaseSteps(edit);
        co_await std::move(catchUp);
        if (!rows.isEmpty())
            co_await writeDatabase(&SearchIndexDatabase::applyChangeSteps, std::move(rows));
        if (!self || stop.stop_requested())
            co_return;
    } while (!journal->isEmpty());

    m_index = fresh;
    m_rebuildJournals.removeOne(journal);
    setBuildState(BuildState::ready());
    co_await writeDatabase(&SearchIndexDatabase::setComplete, true);
    if (!self)
        co_return;
    co_await runSearch(std::nullopt, /*isRefresh=*/true);
}

QCoro::Task<> FileSearchStore::crawlIntoFreshIndex(std::shared_ptr<IndexActor> fresh,
                                                   QStringList roots, QList<Rule> rules,
                                                   std::stop_token stop)
{
    QPointer<FileSearchStore> self(this);
    for (const QString &root : roots) {
        if (stop.stop_requested())
            co_return;
        // A stop terminates the stream, which ends the walk.
        BackpressuredStreamIterator<QList<RawEntry>> batches(m_sources.crawl(root, rules), stop);
        while (std::optional<QList<RawEntry>> batch = co_await batches.next()) {
            if (!self)
                co_return;
            takeUnreadable(*batch);
            co_await writeEntries(*batch);
            if (!self)
                co_return;
            // No pause for typing: no search reaches this index before the swap.
            auto ingest = fresh->run(
                [entries = std::move(*batch)](SearchIndex &index) { index.ingest(entries); });
            co_await std::move(ingest);
            if (!self)
                co_return;
        }
    }
}
