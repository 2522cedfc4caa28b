/*
 * Runs the search of the query as the user types it, reruns it after the index changes, and opens
 * hits. setQuery and scheduleFreshnessRefresh start coroutines through the two TaskHandle fields,
 * and each of those coroutines is wrapped in holding() so that the flow outlives its other owners.
 * Replacing a handle's task requests a stop on the old task's token, which the delays and
 * runSearch check after every wait. runSearch sends the search to the index's worker and stores
 * the hits in the shared FileSearchState only when its query is still the current one.
 */
#include "search/store/SearchFlow.h"

#include "model/basics/Clock.h"
#include "search/store/FileSearchContext.h"
#include "search/store/FileSearchLog.h"
#include "search/store/Holding.h"
#include "search/store/SearchHitOpening.h"
#include "services/logging/Log.h"
#include "services/scheduling/Scheduler.h"

using std::chrono::nanoseconds;

// Both handles take the context's ending token, so every task they hold is asked to stop once the
// store ends.
SearchFlow::SearchFlow(std::shared_ptr<FileSearchContext> context, SearchHitOpening *window)
    : m_context(std::move(context))
    , m_window(window)
    , m_searchTask(m_context->ending())
    , m_refreshTask(m_context->ending())
{ }

int SearchFlow::inFlight() const
{
    return m_context->state().searchInFlight;
}

void SearchFlow::setQuery(const QString &query)
{
    m_context->state().setQuery(query, m_context->roles().clock.uptime());
    scheduleSearch();
}

void SearchFlow::scheduleSearch()
{
    // Each keystroke replaces the pending search, so only a query left alone for the debounce gets
    // past the first sleep.
    m_searchTask.replace([this](std::stop_token stop) {
        return holding(shared_from_this(), [this, stop] { return twoStageSearch(stop); });
    });
}

QCoro::Task<> SearchFlow::twoStageSearch(std::stop_token stop)
{
    co_await m_context->roles().scheduler.sleep(debounce, stop);
    if (stop.stop_requested())
        co_return;
    // A full preview goes on to the wider pass: 24 hits here lead to a 100-hit pass 300 ms later,
    // while 10 hits end the search here.
    const int found = co_await runSearch(previewLimit, /*isRefresh=*/false, stop);
    // Fewer than a full preview: the quick pass found everything there is,
    // or its result was dropped for a newer query.
    if (stop.stop_requested() || found < previewLimit)
        co_return;
    co_await m_context->roles().scheduler.sleep(settleDelay, stop);
    if (stop.stop_requested())
        co_return;
    co_await runSearch(searchLimit, /*isRefresh=*/false, stop);
}

QCoro::Task<int> SearchFlow::runSearch(std::optional<int> limit, bool isRefresh,
                                       std::stop_token stop)
{
    FileSearchState &state = m_context->state();
    const Clock &clock = m_context->roles().clock;
    const QString query = state.query();
    const nanoseconds keystroke = state.lastKeystrokeStamp();
    // Only a pass caused by a keystroke reports which keystroke it answers; a refresh stores its
    // hits with no keystroke stamp.
    const std::optional<nanoseconds> answered
        = isRefresh ? std::nullopt : std::optional<nanoseconds>(keystroke);
    // An empty query clears the results without a trip to the worker.
    if (query.isEmpty()) {
        state.storeResults({}, answered, clock.uptime());
        co_return 0;
    }
    const int usedLimit = limit.value_or(searchLimit);
    const nanoseconds queued = clock.uptime();
    // This counts the pass from now until its hits are back on this thread; inFlight() reads the
    // count.
    ++state.searchInFlight;
    struct Timed {
        QList<SearchHit> hits;
        nanoseconds started {};
        nanoseconds finished {};
    };
    // The clock is read on the worker too, so it must outlive the passes in
    // flight, not only the store.
    const Clock *workerClock = &clock;
    auto search
        = m_context->index().index()->run([query, usedLimit, stop, workerClock](SearchIndex &i) {
              Timed t;
              t.started = workerClock->uptime();
              t.hits = i.search(query, usedLimit, [&stop] { return stop.stop_requested(); });
              t.finished = workerClock->uptime();
              return t;
          });
    const Timed timed = co_await std::move(search);
    // The count is lowered before any early return, so a dropped pass does not leave it raised.
    --state.searchInFlight;
    // A refresh runs under the store's ending token, not under a task's token, so for a refresh
    // only this comparison catches a newer query.
    if (stop.stop_requested() || m_context->hasEnded() || state.query() != query)
        co_return 0;  // A newer query owns the results now.
    state.storeResults(timed.hits, answered, m_context->roles().clock.uptime());
    // The query is what the user typed: a debug line, kept out of the system
    // log unless debug logging is on. The format is a literal; texts from
    // outside go in as arguments.
    ML_LOG(LogCategory::search,
           QString::asprintf("search q=\"%s\" hits=%ld limit=%ld queue=%fms compute=%fms state=%s",
                             qUtf8Printable(query), long(timed.hits.size()), long(usedLimit),
                             millisecondsBetween(queued, timed.started),
                             millisecondsBetween(timed.started, timed.finished),
                             state.bulkIndexingDepth > 0 ? "indexing" : "idle"),
           LogLevel::debug);
    co_return int(timed.hits.size());
}

QCoro::Task<> SearchFlow::refresh()
{
    // Under the ending token this pass stops only when the store ends; a newer query still
    // discards its hits in runSearch.
    co_await runSearch(std::nullopt, /*isRefresh=*/true, m_context->ending());
}

void SearchFlow::scheduleFreshnessRefresh()
{
    // While the view is hidden, the rerun is owed to the next showing rather than run.
    if (!m_context->state().showPopover()) {
        m_needsFreshnessCatchUp = true;
        return;
    }
    // Each call restarts the 300 ms wait, so a burst of index changes leads to a single rerun
    // after the last of them.
    m_refreshTask.replace([this](std::stop_token stop) {
        return holding(shared_from_this(), [this, stop] { return refreshAfterPause(stop); });
    });
}

void SearchFlow::viewShown()
{
    if (m_needsFreshnessCatchUp) {
        m_needsFreshnessCatchUp = false;
        scheduleFreshnessRefresh();
    }
}

QCoro::Task<> SearchFlow::refreshAfterPause(std::stop_token stop)
{
    co_await m_context->roles().scheduler.sleep(freshnessRefreshDebounce, stop);
    if (stop.stop_requested())
        co_return;
    co_await runSearch(std::nullopt, /*isRefresh=*/true, stop);
}

QCoro::Task<> SearchFlow::open(SearchHit hit)
{
    // No field keeps this task, so holding() keeps the flow alive while the window opens the hit.
    return holding(shared_from_this(), [this, hit] { return openHit(hit); });
}

QCoro::Task<> SearchFlow::openHit(SearchHit hit)
{
    if (!m_window)
        co_return;
    QCoro::Task<bool> opening = m_window->openSearchHit(hit);
    const bool opened = co_await std::move(opening);
    // The store may end while the window is opening the hit; its state is then left alone.
    if (m_context->hasEnded())
        co_return;
    FileSearchState &state = m_context->state();
    if (opened) {
        state.setShowPopover(false);
        co_return;
    }
    // The window answered false: nothing exists at the hit's path any more, and the view stays
    // open.
    Q_EMIT state.hitVanished();
    state.dropResults(hit.url);
}
