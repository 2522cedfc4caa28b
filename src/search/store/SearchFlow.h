#pragma once

#include "model/search/SearchHit.h"
#include "search/store/TaskHandle.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <stop_token>

class FileSearchContext;
class SearchHitOpening;

// The search of the query as the user types: 30 ms after the last keystroke
// a quick pass for 24 hits and, when it comes back full, 300 ms later a pass
// for 100; reruns of the query after the index changed; opening a hit.
// Typing never waits for indexing: a pass runs on the index's worker between
// two steps of whatever fills it. GUI thread; held by std::shared_ptr (see
// holding()).
class SearchFlow : public std::enable_shared_from_this<SearchFlow> {
public:
    static constexpr int searchLimit = 100;
    static constexpr int previewLimit = 24;
    static constexpr std::chrono::milliseconds debounce {30};
    static constexpr std::chrono::milliseconds settleDelay {300};
    static constexpr std::chrono::milliseconds freshnessRefreshDebounce {300};

    // `window` opens a confirmed hit; without one nothing is opened. It must
    // outlive the store.
    SearchFlow(std::shared_ptr<FileSearchContext> context, SearchHitOpening *window);

    // Stores the text, then (also when it is unchanged) notes the keystroke
    // and schedules a new two-stage search.
    void setQuery(const QString &query);
    // Replaces the pending search by a new two-stage one.
    void scheduleSearch();
    // One search pass for the current query (`limit` none means 100); a
    // refresh is a pass that no keystroke caused. Returns the number of hits
    // stored, 0 when the pass was stopped or the query changed meanwhile
    // (then nothing is stored or logged).
    QCoro::Task<int> runSearch(std::optional<int> limit, bool isRefresh, std::stop_token stop);
    // A refresh now, after the index changed; nothing once the store has
    // ended. The other flows await it while they hold this one.
    QCoro::Task<> refresh();
    // Reruns the current query 300 ms after the last call while the view is
    // shown; otherwise owes the rerun to the next showing.
    void scheduleFreshnessRefresh();
    bool needsFreshnessCatchUp() const { return m_needsFreshnessCatchUp; }
    // The view was shown: schedules the refresh owed, if any.
    void viewShown();
    // Passes between their start and their return to this thread.
    int inFlight() const;

    // Opens a confirmed hit through the browser window and closes the view;
    // when nothing exists at its path any more, emits hitVanished() and
    // drops every hit with its url from the results, leaving the view open.
    // Does nothing without a window.
    QCoro::Task<> open(SearchHit hit);

private:
    QCoro::Task<> twoStageSearch(std::stop_token stop);
    QCoro::Task<> refreshAfterPause(std::stop_token stop);
    QCoro::Task<> openHit(SearchHit hit);

    std::shared_ptr<FileSearchContext> m_context;
    SearchHitOpening *m_window;
    TaskHandle m_searchTask;
    TaskHandle m_refreshTask;
    bool m_needsFreshnessCatchUp = false;
};
