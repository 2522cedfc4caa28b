#include "search/store/FreshnessFlow.h"

#include "model/files/PathMapping.h"
#include "model/files/Paths.h"
#include "platform/files/FileOps.h"
#include "search/crawl/FolderDifferences.h"
#include "search/database/SearchIndexDatabase.h"
#include "search/store/CrawlSource.h"
#include "search/store/EventClock.h"
#include "search/store/FileSearchContext.h"
#include "search/store/Holding.h"
#include "search/store/IndexScopeSource.h"
#include "search/store/SearchFlow.h"
#include "services/logging/Log.h"
#include "services/scheduling/BackpressuredStreamIterator.h"
#include "services/scheduling/Scheduler.h"
#include "services/scheduling/WorkerGang.h"
#include "services/watching/FreshnessWatching.h"

#include <QCoroFuture>
#include <QPromise>
#include <QSet>

#include <algorithm>
#include <deque>
#include <span>
#include <vector>

namespace {

IndexChange rescanOf(const QString &path)
{
    IndexChange change;
    change.path = path;
    change.mustRescanSubtree = true;
    return change;
}

// Each change as one insertion or one removal, decided once here, so that
// the index and the database make the same decision even if the item comes
// or goes meanwhile. A rename, or an item both created and removed, may or
// may not have left something at its path: what is there now decides. A
// change that asks for a rescan is kept as it is (the rescan takes care of
// it entirely); one that creates, removes and renames nothing is left out.
// Stops early, its answer no longer wanted, once `stop` is requested.
QList<IndexChange> decided(const IndexChange *begin, const IndexChange *end,
                           std::stop_token stop = {})
{
    QList<IndexChange> result;
    result.reserve(end - begin);
    for (const IndexChange &change : std::span(begin, end)) {
        if (stop.stop_requested())
            break;
        if (change.mustRescanSubtree) {
            result.append(change);
            continue;
        }
        bool present = false;
        if (change.renamed || (change.created && change.removed))
            present = itemExists(change.path);
        else if (change.created)
            present = true;
        else if (!change.removed)
            continue;
        IndexChange one;
        one.path = change.path;
        one.isDirectory = change.isDirectory;
        one.created = present;
        one.removed = !present;
        result.append(std::move(one));
    }
    return result;
}

QList<IndexChange> decided(const QList<IndexChange> &changes)
{
    return decided(changes.constData(), changes.constData() + changes.size());
}

// The same for a batch on its way in. A large batch of renames asks the file
// system about every path; its parts are asked on a few threads at once (a
// storm's batch of 70,000 renames took 300-700 ms on one). `gang` holds the
// threads, made at the first such batch.
QList<IndexChange> decidedInParts(const QList<IndexChange> &changes, std::stop_token stop,
                                  std::unique_ptr<WorkerGang> &gang)
{
    constexpr qsizetype partSize = 8192;
    constexpr int maximumParts = 4;
    if (changes.size() < 2 * partSize)
        return decided(changes.constData(), changes.constData() + changes.size(), stop);
    if (!gang)
        gang = WorkerGang::tryMake(maximumParts - 1);
    const qsizetype parts
        = std::clamp<qsizetype>(changes.size() / partSize, 1, gang ? gang->size() : 1);
    std::vector<QList<IndexChange>> results(static_cast<std::size_t>(parts));
    const auto decidePart = [&](int part) {
        const IndexChange *begin = changes.constData() + changes.size() * part / parts;
        const IndexChange *end = changes.constData() + changes.size() * (part + 1) / parts;
        results[std::size_t(part)] = decided(begin, end, stop);
    };
    if (gang)
        gang->run(int(parts), decidePart);
    else
        decidePart(0);
    QList<IndexChange> all = std::move(results.front());
    for (std::size_t part = 1; part < results.size(); ++part)
        all.append(std::move(results[part]));
    return all;
}

// A step for a worker, handed over now (a task runs up to its first wait when
// it is made), to be awaited later.
template<typename Job>
auto handedOver(Job job) -> QCoro::Task<decltype(job.await_resume())>
{
    co_return co_await std::move(job);
}

// Whether `path` lies under a folder of `folders`, which holds index paths.
bool liesUnderAny(const QString &path, const QSet<QString> &folders)
{
    return isPathCovered(path, folders, PathComparison::exact);
}

// The moment from which folder times count as changed, for changes applied
// up to `since`. A `since` after `now` means the clock was set back since it
// was taken: no folder time can be trusted, so every folder counts.
quint64 changedSinceFor(quint64 since, quint64 now)
{
    if (since > now)
        return 0;
    const auto slack = quint64(FreshnessFlow::catchUpSlack.count());
    return since > slack ? since - slack : 0;
}

}  // namespace

FreshnessFlow::FreshnessFlow(std::shared_ptr<FileSearchContext> context,
                             std::shared_ptr<SearchFlow> search,
                             std::unique_ptr<FreshnessWatching> watcher)
    : m_context(std::move(context))
    , m_search(std::move(search))
    , m_watcher(std::move(watcher))
    , m_checkpointPersistTask(m_context->ending())
{ }

bool FreshnessFlow::ended() const
{
    return m_context->hasEnded();
}

template<typename Awaitable>
FlowStep<Awaitable> FreshnessFlow::step(Awaitable &&awaitable) const
{
    return flowStep(m_context->ending(), std::forward<Awaitable>(awaitable));
}

void FreshnessFlow::stopWatching()
{
    // Its thread posts batches through the context: stopped before anything
    // the flow holds goes.
    if (m_watcher)
        m_watcher->stop();
    m_watcher.reset();
}

QCoro::Task<> FreshnessFlow::startTracking(quint64 fallbackSince)
{
    const std::optional<QHash<QString, quint64>> checkpoints
        = co_await step(m_context->index().read(&SearchIndexDatabase::loadCheckpoints));
    const QString primary = SearchIndexDatabase::primaryCheckpointKey();
    std::optional<quint64> since;
    if (checkpoints && checkpoints->contains(primary))
        since = checkpoints->value(primary);
    if (!since) {
        since = fallbackSince;
        co_await step(
            m_context->index().write(&SearchIndexDatabase::saveCheckpoint, primary, *since));
    }
    m_trackingSince = since;
    m_isTracking = true;
    Work catchUpWork = watchFrom(*since);
    co_await applyInOrder(std::move(catchUpWork));
}

void FreshnessFlow::startWatcher(quint64 since)
{
    if (!m_watcher)
        return;
    // Runs on the watcher's thread and only posts the batch. Posts keep
    // their order and are dropped once the store has ended, which stops the
    // watcher before anything else.
    FileSearchContext *context = m_context.get();
    FreshnessWatching::BatchHandler onBatch
        = [this, context](QList<IndexChange> changes, quint64 latestEventId) {
              context->post([this, changes = std::move(changes), latestEventId]() mutable {
                  receiveBatch(std::move(changes), latestEventId);
              });
          };
    m_watcher->start(m_context->roles().scope.roots(), since, std::move(onBatch));
}

FreshnessFlow::Work FreshnessFlow::watchFrom(quint64 since)
{
    // Folders without a watch are known only up to their last sweep; a
    // restarted watcher may have room for them.
    quint64 from = since;
    if (m_someFoldersUnwatched && m_unwatchedSweptAt)
        from = std::min(from, *m_unwatchedSweptAt);
    // Taken before the watcher starts: what changes after it is reported,
    // what changed before it is found by the catch-up.
    const quint64 watchStart = m_context->roles().events.currentEventId();
    startWatcher(since);
    // The watches are placed on the watcher's thread. The catch-up compares
    // the folders only once they are in place: a file made after its look at
    // a folder but before that folder's watch would be found by neither.
    // A promise the watcher drops unkept ends the wait as well.
    auto placing = std::make_shared<QPromise<void>>();
    placing->start();
    QFuture<void> placed = placing->future();
    if (m_watcher)
        m_watcher->whenWatching([placing] { placing->finish(); });
    return [this, from, watchStart, placed] { return catchUp(from, watchStart, placed); };
}

void FreshnessFlow::watchAgain(quint64 since)
{
    if (!m_isTracking)
        return;
    Work catchUpWork = watchFrom(since);
    // Posted like a batch, so that it follows the batches the old watch
    // posted before it ended: what it lists now must not be overridden by
    // their older changes.
    m_context->post([this, catchUpWork = std::move(catchUpWork)] { queue(catchUpWork); });
}

void FreshnessFlow::receiveBatch(QList<IndexChange> changes, quint64 latestEventId)
{
    // What exists is looked up at once, on a worker: a large batch of
    // renames asks the file system about every path, which took the GUI
    // thread for half a second, and the batch's turn may be far off.
    auto checked
        = std::make_shared<QCoro::Task<QList<IndexChange>>>(handedOver(m_existenceChecks.run(
            [changes = std::move(changes), stop = m_context->ending(), gang = m_checkingGang] {
                return decidedInParts(changes, stop, *gang);
            })));
    queue([this, checked, latestEventId] { return applyBatch(checked, latestEventId); });
}

void FreshnessFlow::queue(Work work)
{
    holding(shared_from_this(), [this, work = std::move(work)] { return applyInOrder(work); });
}

QCoro::Task<> FreshnessFlow::applyInOrder(Work work)
{
    m_queue.append(std::move(work));
    if (m_applyingChanges)
        co_return;  // The run under way takes it in its turn.
    m_applyingChanges = true;
    do {
        while (!m_queue.isEmpty() && !ended()) {
            const Work next = m_queue.takeFirst();
            try {
                QCoro::Task<> running = next();
                co_await std::move(running);
            } catch (const FlowEnded &) {
                // The store ended during the step: the run stops below.
            } catch (const std::exception &error) {
                // A walk that could not start, an index that ran out of
                // memory: the step loses its own changes, the next ones
                // still come.
                ML_LOG(LogCategory::index,
                       QString::asprintf("freshness step failed: %s", error.what()),
                       LogLevel::error);
            }
        }
        // Work queued meanwhile is taken before this run ends.
        co_await m_rowsBehind.drain();
    } while (!m_queue.isEmpty() && !ended());
    m_applyingChanges = false;
}

// Batches

QCoro::Task<> FreshnessFlow::applyBatch(std::shared_ptr<QCoro::Task<QList<IndexChange>>> checked,
                                        quint64 latestEventId)
{
    QList<IndexChange> changes = co_await step(std::move(*checked));
    const bool applied = co_await step(applyChangeList(std::move(changes)));
    m_lastAppliedEventId = std::max(m_lastAppliedEventId.value_or(0), latestEventId);
    recordCheckpointIfSettled(latestEventId);
    // A batch whose changes were all excluded changes nothing a search shows.
    if (applied)
        m_search->scheduleFreshnessRefresh();
}

QCoro::Task<bool> FreshnessFlow::applyChangeList(QList<IndexChange> changes)
{
    const NoiseExclusionMatcher::Matcher excluded(m_context->currentRules());
    changes.removeIf([&](const IndexChange &change) { return excluded.matches(change.path); });
    if (changes.isEmpty())
        co_return false;

    // A batch's changes were decided on arrival; deciding them again looks
    // nothing up.
    QList<IndexChange> made = decided(changes);
    QStringList rescans;
    made.removeIf([&](const IndexChange &change) {
        if (change.mustRescanSubtree)
            rescans.append(standardizedPath(change.path));
        return change.mustRescanSubtree;
    });

    if (!made.isEmpty())
        co_await step(applyBehind(std::move(made)));
    for (const QString &folder : std::as_const(rescans))
        m_rescanCoalescer.enqueue(folder);
    co_await drainRescans();
    co_return true;
}

// Hands `changes` to the index and their rows to the database, and returns
// once the index has them.
QCoro::Task<> FreshnessFlow::applyBehind(QList<IndexChange> changes)
{
    const qsizetype rows = changes.size();
    co_await m_rowsBehind.room(rows);
    SearchIndexHandle::Handover handover = m_context->index().handOverChanges(std::move(changes));
    m_rowsBehind.keep(std::move(handover.rows), rows);
    co_await std::move(handover.index);
}

// Rescans

QCoro::Task<> FreshnessFlow::drainRescans()
{
    // The drain that runs a rescan takes every folder queued meanwhile.
    if (m_rescanCoalescer.inFlight)
        co_return;
    const QList<Rule> rules = m_context->currentRules();
    bool ingested = false;
    while (!m_rescanCoalescer.pending.isEmpty() && !ended()) {
        const QString folder = m_rescanCoalescer.pending.takeFirst();
        m_rescanCoalescer.inFlight = folder;
        // Cleared however the rescan ends, or no later drain would run.
        struct ClearInFlight {
            RescanCoalescer &coalescer;
            ~ClearInFlight() { coalescer.inFlight.reset(); }
        } clearInFlight {m_rescanCoalescer};
        const bool found = co_await rescan(folder, rules);
        ingested = ingested || found;
    }
    if (ingested && !ended())
        co_await m_context->index().setState(SearchIndexHandle::BuildState::ready());
}

// Crawls `folder` again and makes the index and the database hold exactly
// what it found below it: every entry found is upserted (a path found again
// loses its tombstone, so a folder re-created under an old name is
// searchable), and every entry below the folder that the crawl did not find
// is tombstoned and its rows deleted, except below a folder the crawl could
// not read (the rescanned folder included): its entries stay as they were.
// Returns whether the crawl found anything.
QCoro::Task<bool> FreshnessFlow::rescan(QString folder, QList<Rule> rules)
{
    SearchIndexHandle &handle = m_context->index();
    // The entries the crawl found, by id in the index the crawl started on;
    // touched only on that index's worker.
    const std::shared_ptr<SearchIndexHandle::IndexActor> index = handle.index();
    auto seen = std::make_shared<std::vector<bool>>();
    auto unreadable = std::make_shared<QStringList>();
    bool found = false;
    // The index's steps for the last few crawled batches are still under
    // way while the next batches are read: the crawl's batches then do not
    // wait for a round trip to the index each, and no more than these wait.
    constexpr std::size_t stepsAhead = 8;
    std::deque<QCoro::Task<>> indexSteps;
    BackpressuredStreamIterator<QList<RawEntry>> batches(
        m_context->roles().crawl.crawl(folder, rules), m_context->ending());
    // The walk ends by itself also once the store is gone: the step that
    // finds no batch left then ends the flow.
    while (std::optional<QList<RawEntry>> batch = co_await step(batches.next())) {
        unreadable->append(takeUnreadable(*batch));
        if (batch->isEmpty())
            continue;
        found = true;
        co_await step(m_rowsBehind.room(batch->size()));
        m_rowsBehind.keep(handle.writeEntries(*batch), batch->size());
        QStringList paths;
        paths.reserve(batch->size());
        for (const RawEntry &entry : std::as_const(*batch))
            paths.append(standardizedPath(entry.url));
        // Handed over together: the worker marks the entries right after
        // making them.
        indexSteps.push_back(handle.change(foundAgain(*batch)));
        auto mark = index->run([seen, paths = std::move(paths)](SearchIndex &i) {
            seen->resize(std::size_t(i.entryCount()));
            for (const QString &path : paths) {
                if (const std::optional<qint32> id = i.lookup(path))
                    (*seen)[std::size_t(*id)] = true;
            }
        });
        indexSteps.push_back(handedOver(std::move(mark)));
        while (indexSteps.size() > stepsAhead) {
            co_await step(std::move(indexSteps.front()));
            indexSteps.pop_front();
        }
    }
    // The sweep is handed over behind the last steps, the worker taking it
    // right after them.
    auto sweep = index->run([seen, unreadable, folder](SearchIndex &i) {
        QList<IndexChange> gone;
        const std::optional<qint32> top = i.lookup(folder);
        if (!top)
            return gone;
        // What lies below an unreadable folder was not looked at, so its
        // absence from the crawl says nothing.
        QSet<qint32> unknown;
        for (const QString &path : std::as_const(*unreadable)) {
            if (const std::optional<qint32> id = i.lookup(path))
                unknown.insert(*id);
        }
        if (unknown.contains(*top))
            return gone;
        std::vector<qint32> stack = i.children(*top);
        while (!stack.empty()) {
            const qint32 id = stack.back();
            stack.pop_back();
            if (i.isTombstoned(id) || unknown.contains(id))
                continue;  // everything below it is left as it is
            if (std::size_t(id) < seen->size() && (*seen)[std::size_t(id)]) {
                const std::vector<qint32> below = i.children(id);
                stack.insert(stack.end(), below.begin(), below.end());
                continue;
            }
            IndexChange change;
            change.path = i.path(id);
            change.isDirectory = i.entry(id).isDirectory();
            change.removed = true;
            gone.append(change);
        }
        return gone;
    });
    QCoro::Task<QList<IndexChange>> swept = handedOver(std::move(sweep));
    for (QCoro::Task<> &indexStep : indexSteps)
        co_await std::move(indexStep);
    QList<IndexChange> gone = co_await step(std::move(swept));
    // A rebuild that took over meanwhile has its own crawl, the fresher
    // account.
    if (handle.index() != index || gone.isEmpty())
        co_return found;
    co_await applyBehind(std::move(gone));
    co_return found;
}

// Catching up

QCoro::Task<> FreshnessFlow::catchUp(quint64 since, quint64 now, QFuture<void> watching)
{
    co_await step(watching);
    QStringList roots = m_context->roles().scope.roots();
    const bool applied
        = co_await step(sweepChangedFolders(std::move(roots), changedSinceFor(since, now)));
    // Everything up to the watcher's start is in now, also in the folders
    // the watcher could not watch.
    m_unwatchedSweptAt = now;
    askUnwatchedFolders();
    m_lastAppliedEventId = std::max(m_lastAppliedEventId.value_or(0), now);
    recordCheckpointIfSettled(now);
    if (applied)
        m_search->scheduleFreshnessRefresh();
}

void FreshnessFlow::sweepUnwatchedFolders()
{
    if (m_isTracking && m_watcher)
        queue([this] { return sweepUnwatched(); });
}

QCoro::Task<> FreshnessFlow::sweepUnwatched()
{
    if (!m_unwatchedSweptAt)
        co_return;  // The catch-up has not finished: it covers them.
    const std::optional<QStringList> folders = askUnwatchedFolders();
    if (!folders)
        co_return;  // Asked again at the next checkpoint or sweep.
    if (folders->isEmpty()) {
        // Every folder has a watch (perhaps only known since the last
        // checkpoint, which then stayed at the last sweep).
        if (m_lastAppliedEventId)
            recordCheckpointIfSettled(*m_lastAppliedEventId);
        co_return;
    }
    const quint64 now = m_context->roles().events.currentEventId();
    const bool applied
        = co_await step(sweepChangedFolders(*folders, changedSinceFor(*m_unwatchedSweptAt, now)));
    m_unwatchedSweptAt = now;
    if (m_lastAppliedEventId)
        recordCheckpointIfSettled(*m_lastAppliedEventId);
    if (applied)
        m_search->scheduleFreshnessRefresh();
}

// Compares every folder below `folders` changed since `changedSince` with
// the index and applies the differences like a batch; a folder found new is
// rescanned, which covers everything inside it. Returns whether any change
// was applied.
QCoro::Task<bool> FreshnessFlow::sweepChangedFolders(QStringList folders, quint64 changedSince)
{
    if (folders.isEmpty())
        co_return false;
    const QList<Rule> rules = m_context->currentRules();
    BackpressuredStreamIterator<QList<FolderListing>> listings(
        m_context->roles().crawl.changedFolders(folders, rules, changedSince), m_context->ending());
    QSet<QString> arrived;
    bool applied = false;
    while (std::optional<QList<FolderListing>> batch = co_await step(listings.next())) {
        batch->removeIf(
            [&](const FolderListing &listing) { return liesUnderAny(listing.path, arrived); });
        auto compare
            = m_context->index().index()->run([listed = std::move(*batch)](SearchIndex &i) {
                  QList<IndexChange> differences;
                  for (const FolderListing &listing : listed)
                      differences.append(folderDifferences(i, listing));
                  return differences;
              });
        const QList<IndexChange> differences = co_await step(std::move(compare));
        QList<IndexChange> changes;
        for (const IndexChange &change : differences) {
            const QString path = standardizedPath(change.path);
            if (liesUnderAny(path, arrived))
                continue;
            changes.append(change);
            if (change.created && change.isDirectory) {
                arrived.insert(path);
                changes.append(rescanOf(change.path));
            }
        }
        const bool any = co_await step(applyChangeList(std::move(changes)));
        applied = applied || any;
    }
    co_return applied;
}

// Asks the watcher, without waiting, which folders it left without a watch.
// While it does not know yet, some count as unwatched: the checkpoint then
// stays at their last sweep, so the next start's catch-up skips nothing.
std::optional<QStringList> FreshnessFlow::askUnwatchedFolders()
{
    const std::optional<QStringList> folders
        = m_watcher ? m_watcher->unwatchedFolders() : QStringList();
    m_unwatchedKnown = folders.has_value();
    m_someFoldersUnwatched = !folders || !folders->isEmpty();
    return folders;
}

// Checkpoints

void FreshnessFlow::recordCheckpointIfSettled(quint64 eventId)
{
    // A rescan under way or waiting may still change what the id covers.
    if (!m_rescanCoalescer.inFlight && m_rescanCoalescer.pending.isEmpty())
        recordCheckpoint(eventId);
}

void FreshnessFlow::recordCheckpoint(quint64 eventId)
{
    if (!m_unwatchedKnown)
        askUnwatchedFolders();
    // Changes in folders without a watch are known only up to their last
    // sweep: a later checkpoint would let the next start skip them.
    if (m_someFoldersUnwatched && m_unwatchedSweptAt && eventId > *m_unwatchedSweptAt)
        eventId = *m_unwatchedSweptAt;
    if (m_lastRecordedCheckpoint && eventId <= *m_lastRecordedCheckpoint)
        return;  // Never backwards.
    m_lastRecordedCheckpoint = eventId;
    m_pendingCheckpoint = eventId;
    m_checkpointPersistTask.replace([this](std::stop_token stop) {
        return holding(shared_from_this(),
                       [this, stop] { return persistCheckpointAfterPause(stop); });
    });
}

QCoro::Task<> FreshnessFlow::persistCheckpointAfterPause(std::stop_token stop)
{
    co_await m_context->roles().scheduler.sleep(checkpointDebounce, stop);
    if (stop.stop_requested())
        co_return;
    co_await flushCheckpoint();
}

QCoro::Task<> FreshnessFlow::flushPendingCheckpoint()
{
    return holding(shared_from_this(), [this] { return flushCheckpoint(); });
}

QCoro::Task<> FreshnessFlow::flushCheckpoint()
{
    if (!m_pendingCheckpoint)
        co_return;
    const quint64 eventId = *m_pendingCheckpoint;
    const QString key = SearchIndexDatabase::primaryCheckpointKey();
    co_await m_context->index().write(&SearchIndexDatabase::saveCheckpoint, key, eventId);
    // A newer id recorded during the write stays pending for its own write.
    if (m_pendingCheckpoint == eventId)
        m_pendingCheckpoint.reset();
}
