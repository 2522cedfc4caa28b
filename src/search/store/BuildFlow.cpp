#include "search/store/BuildFlow.h"

#include "model/basics/Clock.h"
#include "model/files/Paths.h"
#include "search/database/PathListText.h"
#include "search/database/SearchIndexDatabase.h"
#include "search/database/WarmLoadRounds.h"
#include "search/store/CrawlSource.h"
#include "search/store/EventClock.h"
#include "search/store/FileSearchContext.h"
#include "search/store/FileSearchLog.h"
#include "search/store/FreshnessFlow.h"
#include "search/store/Holding.h"
#include "search/store/IndexScopeSource.h"
#include "search/store/SearchFlow.h"
#include "search/store/VolumeVerdicts.h"
#include "search/store/WarmLoadReading.h"
#include "services/logging/Log.h"
#include "services/scheduling/BackpressuredStreamIterator.h"
#include "services/scheduling/Scheduler.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

using std::chrono::nanoseconds;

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

// Raises the bulk-indexing depth for as long as it lives, so that every way
// out of a bulk run lowers it again.
class BuildFlow::BulkIndexing {
public:
    explicit BulkIndexing(FileSearchState &state)
        : m_state(state)
    {
        ++m_state.bulkIndexingDepth;
    }
    ~BulkIndexing() { --m_state.bulkIndexingDepth; }
    BulkIndexing(const BulkIndexing &) = delete;
    BulkIndexing &operator=(const BulkIndexing &) = delete;

private:
    FileSearchState &m_state;
};

BuildFlow::BuildFlow(std::shared_ptr<FileSearchContext> context, std::shared_ptr<SearchFlow> search,
                     std::shared_ptr<FreshnessFlow> freshness)
    : m_context(std::move(context))
    , m_search(std::move(search))
    , m_freshness(std::move(freshness))
    , m_reindexTask(m_context->ending())
{ }

bool BuildFlow::ended() const
{
    return m_context->hasEnded();
}

template<typename Awaitable>
FlowStep<Awaitable> BuildFlow::step(Awaitable &&awaitable) const
{
    return flowStep(m_context->ending(), std::forward<Awaitable>(awaitable));
}

int BuildFlow::bulkIndexingDepth() const
{
    return m_context->state().bulkIndexingDepth;
}

void BuildFlow::addLaterRoot(const QString &standardizedPath)
{
    if (!m_laterRoots.contains(standardizedPath))
        m_laterRoots.append(standardizedPath);
}

void BuildFlow::removeLaterRoot(const QString &standardizedPath)
{
    m_laterRoots.removeAll(standardizedPath);
}

// Start-up

QCoro::Task<> BuildFlow::start()
{
    return holding(shared_from_this(), [this] { return startUp(); });
}

QCoro::Task<> BuildFlow::startUp()
{
    SearchIndexHandle &handle = m_context->index();
    // Taken before anything is read or crawled, so that without a saved
    // checkpoint tracking replays every change made while the index filled.
    const quint64 stampBeforeCrawl = m_context->roles().events.currentEventId();
    bool needsCrawl = true;
    if (handle.database()) {
        const qint64 stored
            = (co_await step(handle.read(&SearchIndexDatabase::scopeVersion))).value_or(0);
        if (stored != SearchIndexDatabase::currentScopeVersion) {
            co_await handle.write(&SearchIndexDatabase::reset);
            co_await step(handle.write(&SearchIndexDatabase::storeScopeVersion));
            ML_LOG(LogCategory::index,
                   QString::asprintf("scope-change: index rebuilt (stored=%ld current=%ld)",
                                     long(stored), long(SearchIndexDatabase::currentScopeVersion)),
                   LogLevel::info);
        }

        const bool complete
            = (co_await handle.read(&SearchIndexDatabase::isComplete)).value_or(false);
        // Counting two million rows takes SQLite a tenth of a second: the
        // count the last load stored is enough to make room by.
        const std::optional<qint64> storedEntries
            = (co_await handle.read(&SearchIndexDatabase::loadEntryCount)).value_or(std::nullopt);
        const qint64 rows = storedEntries.value_or(0) > 0
            ? *storedEntries
            : (co_await handle.read(&SearchIndexDatabase::countEntries)).value_or(0);
        const std::optional<NameExtent> names
            = (co_await step(handle.read(&SearchIndexDatabase::loadNameExtent)))
                  .value_or(std::nullopt);
        if (complete || rows > 0) {
            const bool loadedEveryRow = co_await step(warmLoad(rows, names));
            // A load cut short by a failed read is not the complete index:
            // the crawl fills in what it missed.
            if (complete && loadedEveryRow) {
                co_await finishFilling(Filling::fromDatabase, names, storedEntries);
                needsCrawl = false;
            }
        }
    }
    if (needsCrawl)
        co_await step(eagerCrawl());
    // Rows read back without a checkpoint may be older than any moment known
    // here (the last run ended before saving one): every folder is then
    // compared with them.
    co_await m_freshness->startTracking(m_loadedStoredRows ? 0 : stampBeforeCrawl);
}

QCoro::Task<bool> BuildFlow::warmLoad(qint64 storedRows, std::optional<NameExtent> names)
{
    SearchIndexHandle &handle = m_context->index();
    BulkIndexing bulk(m_context->state());
    const nanoseconds started = m_context->roles().clock.uptime();
    const std::optional<QString> split
        = (co_await step(handle.read(&SearchIndexDatabase::loadSplit))).value_or(std::nullopt);
    // Without a split only two connections have work.
    std::vector<std::shared_ptr<WarmLoadReader>> readers = co_await step(
        openWarmLoadReaders(handle.database(), split ? WarmLoadRounds::kMostConnections - 1 : 1));
    readers.insert(readers.begin(), handle.database());
    WarmLoadRounds rounds(warmLoadPageSize, int(readers.size()), split);
    qint64 total = 0;
    bool loadedEveryRow = false;
    // The database reads each round while the index takes the one before;
    // the index makes room for the rows while the first round is read.
    QCoro::Task<std::optional<std::vector<PlannedRows>>> reading
        = readWarmLoadRound(readers, rounds.reads(), warmLoadPageSize);
    auto reserving = handle.index()->run(
        [storedRows, names](SearchIndex &i) { i.reserve(storedRows, names); });
    co_await step(std::move(reserving));
    // Each page is handed to the index before the one before it is awaited,
    // so the index goes from page to page without waiting for this thread;
    // a search waits behind at most the page after the one being inserted.
    std::optional<QCoro::Task<>> inserting;
    for (;;) {
        std::optional<std::vector<PlannedRows>> read = co_await step(std::move(reading));
        if (!read)
            break;
        std::vector<PlannedRows> pages = rounds.take(std::move(*read));
        if (!rounds.isDone())
            reading = readWarmLoadRound(readers, rounds.reads(), warmLoadPageSize);
        for (PlannedRows &page : pages) {
            if (page.rows.isEmpty())
                continue;
            total += page.rows.size();
            m_loadedStoredRows = true;
            QCoro::Task<> next = handle.change(
                IndexEdit {IndexEdit::InsertRows {std::move(page.rows), std::move(page.plan)}});
            if (inserting) {
                co_await step(std::move(*inserting));
                co_await step(yieldToTyping());
            }
            inserting = std::move(next);
        }
        if (rounds.isDone()) {
            loadedEveryRow = true;
            break;
        }
    }
    if (inserting)
        co_await step(std::move(*inserting));
    ML_LOG(LogCategory::index,
           QString::asprintf("db-load entries=%ld %fms", long(total),
                             millisecondsBetween(started, m_context->roles().clock.uptime())),
           LogLevel::info);
    if (loadedEveryRow && rounds.nextSplit() != split)
        co_await handle.write(&SearchIndexDatabase::storeLoadSplit, rounds.nextSplit());
    co_return loadedEveryRow;
}

QCoro::Task<> BuildFlow::finishFilling(Filling filling, std::optional<NameExtent> storedNames,
                                       std::optional<qint64> storedEntries)
{
    const LoadHints measured = co_await step(becomeReady());
    QCoro::Task<> storingHints = storeLoadHints(measured, storedNames, storedEntries);
    m_context->state().setBuildState(BuildState::ready());
    if (filling == Filling::byCrawl)
        co_await step(m_context->index().write(&SearchIndexDatabase::setComplete, true));
    else
        m_didWarmLoad = true;
    // A query typed while the index filled was answered from part of it.
    co_await step(m_search->refresh());
    co_await step(std::move(storingHints));
}

QCoro::Task<BuildFlow::LoadHints> BuildFlow::becomeReady()
{
    auto readying = m_context->index().index()->run([](SearchIndex &i) {
        i.setState(BuildState::ready());
        return LoadHints {i.names().extent(), qint64(i.entryCount())};
    });
    co_return co_await std::move(readying);
}

QCoro::Task<> BuildFlow::storeLoadHints(LoadHints measured, std::optional<NameExtent> stored,
                                        std::optional<qint64> storedEntries)
{
    SearchIndexHandle &handle = m_context->index();
    // Entries come and go a few at a time: the figures are rewritten once
    // they are off by a sixty-fourth, not at every launch.
    const auto near = [](qint64 storedFigure, qint64 figure) {
        return std::llabs(storedFigure - figure) <= figure / 64;
    };
    const NameExtent &extent = measured.names;
    std::optional<QCoro::Task<>> storingNames;
    if (!stored || !near(stored->names, extent.names) || !near(stored->bytes, extent.bytes)
        || !near(stored->foldedBytes, extent.foldedBytes))
        storingNames = handle.write(&SearchIndexDatabase::storeNameExtent, extent);
    std::optional<QCoro::Task<>> storingEntries;
    if (!storedEntries || !near(*storedEntries, measured.entries))
        storingEntries = handle.write(&SearchIndexDatabase::storeEntryCount, measured.entries);
    // Nothing of this flow is touched past here: the writes may still be
    // under way when the store is gone.
    if (storingNames)
        co_await std::move(*storingNames);
    if (storingEntries)
        co_await std::move(*storingEntries);
}

QCoro::Task<> BuildFlow::eagerCrawl()
{
    const FileSearchRoles &roles = m_context->roles();
    roles.verdicts.forgetAllBackupVerdicts();
    FileSearchState &state = m_context->state();
    BulkIndexing bulk(state);
    const nanoseconds started = roles.clock.uptime();
    state.setBuildState(BuildState::building(0));

    QList<Rule> rules = m_context->currentRules();
    for (const QString &folder : roles.scope.protectedSubdirs())
        rules.append(Rule::pathAnchor(standardizedPath(folder)));
    const QStringList roots = roles.scope.roots();
    ML_LOG(LogCategory::index,
           QString::asprintf("eager-crawl start roots=%s",
                             qUtf8Printable(quotedPathList(standardizedPaths(roots)))),
           LogLevel::info);

    qint64 total = 0;
    for (const QString &root : roots) {
        const CrawlCount count
            = co_await step(crawlRoot("eager-crawl", root, rules, /*showProgress=*/true));
        total += count.entries;
    }

    co_await finishFilling(Filling::byCrawl, std::nullopt, std::nullopt);
    ML_LOG(LogCategory::index,
           QString::asprintf("eager-crawl entries=%ld %fms", long(total),
                             millisecondsBetween(started, m_context->roles().clock.uptime())),
           LogLevel::info);
}

QCoro::Task<BuildFlow::CrawlCount> BuildFlow::crawlRoot(const char *logPrefix, QString root,
                                                        QList<Rule> rules, bool showProgress)
{
    SearchIndexHandle &handle = m_context->index();
    const nanoseconds started = m_context->roles().clock.uptime();
    const QString path = standardizedPath(root);
    ML_LOG(LogCategory::index, QString::asprintf("%s root=%s", logPrefix, qUtf8Printable(path)),
           LogLevel::info);
    CrawlCount count;
    BackpressuredStreamIterator<QList<RawEntry>> batches(
        m_context->roles().crawl.crawl(root, rules), m_context->ending());
    // The walk ends by itself also once the store is gone: the step that
    // finds no batch left then ends the flow.
    while (std::optional<QList<RawEntry>> batch = co_await step(batches.next())) {
        takeUnreadable(*batch);
        if (batch->isEmpty())
            continue;
        count.entries += batch->size();
        count.anyBatch = true;
        // Written before it is ingested, so that the database never lacks
        // what a search has already shown.
        co_await step(handle.writeEntries(*batch));
        for (qsizetype at = 0; at < batch->size(); at += ingestSlice) {
            IndexEdit slice {IndexEdit::Ingest {batch->mid(at, ingestSlice)}};
            co_await step(bulkStep(std::move(slice)));
        }
        if (showProgress) {
            const BuildState state = co_await step(handle.state());
            m_context->state().setBuildState(state);
        }
    }
    ML_LOG(LogCategory::index,
           QString::asprintf("%s root=%s done entries=%ld %fms", logPrefix, qUtf8Printable(path),
                             long(count.entries),
                             millisecondsBetween(started, m_context->roles().clock.uptime())),
           LogLevel::info);
    co_return count;
}

QCoro::Task<> BuildFlow::bulkStep(IndexEdit edit)
{
    co_await m_context->index().change(std::move(edit));
    co_await yieldToTyping();
}

QCoro::Task<> BuildFlow::yieldToTyping()
{
    const FileSearchState &state = m_context->state();
    const auto typing = [&] {
        return state.searchInFlight > 0
            || m_context->roles().clock.uptime() - state.lastKeystrokeStamp() < searchIdleGrace;
    };
    while (!ended() && state.showPopover() && typing())
        co_await m_context->roles().scheduler.sleep(typingPause, m_context->ending());
}

// Deferred crawl

void BuildFlow::startDeferredCrawlIfNeeded()
{
    if (m_deferredCrawlStarted)
        return;
    m_deferredCrawlStarted = true;
    // Posted, so it never starts once the store is gone.
    m_context->post([this] { holding(shared_from_this(), [this] { return deferredCrawl(); }); });
}

QCoro::Task<> BuildFlow::deferredCrawl()
{
    SearchIndexHandle &handle = m_context->index();
    FileSearchState &state = m_context->state();
    m_context->roles().verdicts.forgetAllBackupVerdicts();
    BulkIndexing bulk(state);
    if (m_didWarmLoad && handle.database()) {
        const bool complete = (co_await step(handle.read(&SearchIndexDatabase::isDeferredComplete)))
                                  .value_or(false);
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
    SearchIndexHandle::Journal changes = handle.openJournal(SearchIndexHandle::Notes::changesOnly);

    const nanoseconds started = m_context->roles().clock.uptime();
    const QList<Rule> rules = m_context->currentRules();
    const bool wasReady = state.buildState() == BuildState::ready();
    const QStringList roots = m_context->roles().scope.deferredRoots();
    ML_LOG(LogCategory::index,
           QString::asprintf("deferred-crawl start roots=%s",
                             qUtf8Printable(quotedPathList(standardizedPaths(roots)))),
           LogLevel::info);

    qint64 total = 0;
    bool anyBatch = false;
    for (const QString &root : roots) {
        addLaterRoot(standardizedPath(root));
        const CrawlCount count = co_await step(crawlRoot("deferred-crawl", root, rules, wasReady));
        total += count.entries;
        anyBatch = anyBatch || count.anyBatch;
    }
    QList<IndexEdit> madeMeanwhile = changes.take();
    changes.close();
    co_await step(handle.makeChangesAgain(std::move(madeMeanwhile)));

    // Running beside the start-up crawl, this crawl leaves the state to it.
    if (wasReady) {
        co_await step(handle.setState(BuildState::ready()));
        state.setBuildState(BuildState::ready());
    }
    if (total < 1) {
        ML_LOG(
            LogCategory::index,
            QStringLiteral(
                "deferred-crawl produced 0 entries; not marking complete (will retry next launch)"),
            LogLevel::info);
    } else {
        co_await step(handle.write(&SearchIndexDatabase::markDeferredComplete));
    }
    if (anyBatch)
        co_await step(m_search->refresh());
    ML_LOG(LogCategory::index,
           QString::asprintf("deferred-crawl entries=%ld %fms", long(total),
                             millisecondsBetween(started, m_context->roles().clock.uptime())),
           LogLevel::info);
}

// Rebuild

void BuildFlow::reindex(const QStringList &exclusions)
{
    m_reindexTask.replace([this, exclusions](std::stop_token stop) {
        return holding(shared_from_this(),
                       [this, exclusions, stop] { return rebuildAfterPause(exclusions, stop); });
    });
}

QCoro::Task<> BuildFlow::rebuildAfterPause(QStringList exclusions, std::stop_token stop)
{
    co_await m_context->roles().scheduler.sleep(reindexDebounce, stop);
    if (stop.stop_requested())
        co_return;
    co_await rebuild(std::move(exclusions), std::move(stop));
}

QStringList BuildFlow::rebuildRoots()
{
    IndexScopeSource &scope = m_context->roles().scope;
    QStringList roots = scope.roots();
    QStringList others = m_laterRoots;
    if (m_loadedStoredRows)
        others += scope.deferredRoots();
    for (const QString &root : std::as_const(others)) {
        // A root under one already listed comes with it (a protected folder
        // with the home folder: the rebuild adds no rule against it).
        if (!liesUnderAny(standardizedPath(root), standardizedPaths(roots)))
            roots.append(root);
    }
    return roots;
}

QCoro::Task<> BuildFlow::rebuild(QStringList exclusions, std::stop_token stop)
{
    SearchIndexHandle &handle = m_context->index();
    FileSearchState &state = m_context->state();
    m_context->roles().verdicts.forgetAllBackupVerdicts();
    BulkIndexing bulk(state);
    QList<Rule> rules = NoiseExclusionMatcher::compile(exclusions);
    rules.append(m_context->indexFolderRule());
    state.setBuildState(BuildState::building(0));
    co_await step(handle.write(&SearchIndexDatabase::setComplete, false));
    for (const QString &root : rebuildRoots())
        co_await step(handle.write(&SearchIndexDatabase::deleteSubtree, standardizedPath(root)));

    auto fresh = std::make_shared<SearchIndexHandle::IndexActor>(std::make_unique<SearchIndex>());
    // From here on, whatever changes the index in use is noted, to be made
    // again on the fresh index before it takes over.
    SearchIndexHandle::Journal journal = handle.openJournal(SearchIndexHandle::Notes::everyEdit);

    co_await crawlIntoFreshIndex(fresh, rebuildRoots(), rules, stop);
    if (stop.stop_requested())
        co_return;
    // The journal is read and emptied on this thread, and the swap below
    // follows the last catch-up without an await, so no edit falls between.
    do {
        // Made under the new rules, once for the fresh index and its rows alike.
        QList<IndexEdit> edits;
        for (IndexEdit &edit : journal.take())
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
            co_await handle.write(&SearchIndexDatabase::applyChangeSteps, std::move(rows));
        if (stop.stop_requested())
            co_return;
    } while (!journal.isEmpty());

    handle.replaceIndex(fresh);
    journal.close();
    state.setBuildState(BuildState::ready());
    co_await step(handle.write(&SearchIndexDatabase::setComplete, true));
    co_await m_search->refresh();
}

QCoro::Task<> BuildFlow::crawlIntoFreshIndex(std::shared_ptr<SearchIndexHandle::IndexActor> fresh,
                                             QStringList roots, QList<Rule> rules,
                                             std::stop_token stop)
{
    SearchIndexHandle &handle = m_context->index();
    for (const QString &root : roots) {
        if (stop.stop_requested())
            co_return;
        // A stop terminates the stream, which ends the walk.
        BackpressuredStreamIterator<QList<RawEntry>> batches(
            m_context->roles().crawl.crawl(root, rules), stop);
        while (std::optional<QList<RawEntry>> batch = co_await step(batches.next())) {
            takeUnreadable(*batch);
            co_await step(handle.writeEntries(*batch));
            // No pause for typing: no search reaches this index before the swap.
            auto ingest = fresh->run(
                [entries = std::move(*batch)](SearchIndex &index) { index.ingest(entries); });
            co_await step(std::move(ingest));
        }
    }
}
