#pragma once

#include "model/search/IndexChange.h"
#include "model/search/NoiseExclusionMatcher.h"
#include "model/search/RescanCoalescer.h"
#include "search/store/FlowStep.h"
#include "search/store/TaskHandle.h"
#include "search/store/WriteBehind.h"
#include "services/scheduling/SerialExecutor.h"
#include "services/scheduling/WorkerGang.h"

#include <QCoroTask>
#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

class FileSearchContext;
class FreshnessWatching;
class SearchFlow;

// Keeps the index and its database current while the program runs: the
// watcher's batches, the rescans they ask for, the catch-up on what changed
// before the watches were in place, the sweeps of the folders the watcher
// has no watch for, and the event checkpoint from which the next start
// catches up.
//
// Batches, catch-ups and sweeps are applied strictly one after another, in
// the order they arrived: two batches that touch one path never reach the
// database out of order, and a batch's checkpoint is recorded only after
// every earlier one. A step that throws loses its own changes, never the
// ones queued after it. Their rows are written behind the index (see
// WriteBehind): the next step starts once the index has the changes.
//
// GUI thread; held by std::shared_ptr (see holding()).
class FreshnessFlow : public std::enable_shared_from_this<FreshnessFlow> {
public:
    using Rule = NoiseExclusionMatcher::Rule;

    static constexpr std::chrono::milliseconds checkpointDebounce {1000};
    // Folders changed this long before the checkpoint are compared too: file
    // systems keep folder times coarser than event ids.
    static constexpr std::chrono::nanoseconds catchUpSlack {std::chrono::seconds(2)};

    // `watcher` follows the changes below the eager roots once tracking has
    // started; it is stopped and let go by stopWatching().
    FreshnessFlow(std::shared_ptr<FileSearchContext> context, std::shared_ptr<SearchFlow> search,
                  std::unique_ptr<FreshnessWatching> watcher);

    // The last step of start-up: follows the changes from the saved
    // checkpoint on, or (without one) from `fallbackSince`, which becomes
    // the checkpoint: starts the watcher and catches up on what changed
    // before its watches were in place. Run once; its caller holds the flow.
    QCoro::Task<> startTracking(quint64 fallbackSince);
    // Restarts the watcher from `since` (a volume was mounted) and queues
    // the catch-up behind the batches the old watch posted before it ended.
    // Nothing before tracking has started.
    void watchAgain(quint64 since);
    // The view was shown: compares the folders without a watch.
    void sweepUnwatchedFolders();
    // Saves the pending checkpoint now, if there is one; the quit sequence
    // awaits it.
    QCoro::Task<> flushPendingCheckpoint();
    // Stops the watcher and lets it go: the store's end.
    void stopWatching();

    bool isTracking() const { return m_isTracking; }
    // The event id from which changes are followed once tracking has
    // started: the saved checkpoint, else the fallback start-up gave.
    std::optional<quint64> trackingSince() const { return m_trackingSince; }
    // The latest event id whose changes are applied, waiting to be saved as
    // the checkpoint.
    std::optional<quint64> pendingCheckpoint() const { return m_pendingCheckpoint; }
    // Whether changes (a batch, a catch-up, a sweep) are being applied, wait
    // their turn, or have rows still being written.
    bool isApplyingChanges() const { return m_applyingChanges; }

private:
    using Work = std::function<QCoro::Task<>()>;

    bool ended() const;
    // `awaitable` as a step of this flow, which ends there once the store
    // has ended (see FlowStep).
    template<typename Awaitable>
    FlowStep<Awaitable> step(Awaitable &&awaitable) const;
    // (Re)starts the watcher on the eager roots from `since`.
    void startWatcher(quint64 since);
    // Starts the watcher from `since` and returns the comparison with the
    // index of what changed before its watches were in place: the watcher
    // replays nothing.
    Work watchFrom(quint64 since);
    void receiveBatch(QList<IndexChange> changes, quint64 latestEventId);
    // Queues `work`; the run that empties the queue is the one started when
    // it was empty.
    void queue(Work work);
    QCoro::Task<> applyInOrder(Work work);
    QCoro::Task<> applyBatch(std::shared_ptr<QCoro::Task<QList<IndexChange>>> checked,
                             quint64 latestEventId);
    QCoro::Task<bool> applyChangeList(QList<IndexChange> changes);
    QCoro::Task<> applyBehind(QList<IndexChange> changes);
    QCoro::Task<> drainRescans();
    QCoro::Task<bool> rescan(QString folder, QList<Rule> rules);
    // Waits for `watching`, then compares the folders changed since `since`.
    QCoro::Task<> catchUp(quint64 since, quint64 now, QFuture<void> watching);
    QCoro::Task<> sweepUnwatched();
    QCoro::Task<bool> sweepChangedFolders(QStringList folders, quint64 changedSince);
    std::optional<QStringList> askUnwatchedFolders();
    // Records `eventId` as the checkpoint when no rescan is pending.
    void recordCheckpointIfSettled(quint64 eventId);
    void recordCheckpoint(quint64 eventId);
    QCoro::Task<> persistCheckpointAfterPause(std::stop_token stop);
    QCoro::Task<> flushCheckpoint();

    std::shared_ptr<FileSearchContext> m_context;
    std::shared_ptr<SearchFlow> m_search;
    std::unique_ptr<FreshnessWatching> m_watcher;  // none once the store has ended

    bool m_isTracking = false;
    std::optional<quint64> m_trackingSince;
    // The folders waiting for a rescan, and the latest applied event id
    // with the pending write that saves it.
    RescanCoalescer m_rescanCoalescer;
    std::optional<quint64> m_pendingCheckpoint;
    TaskHandle m_checkpointPersistTask;
    QList<Work> m_queue;
    bool m_applyingChanges = false;
    // About two large batches' rows, tens of megabytes at most.
    WriteBehind m_rowsBehind {100'000};
    // The latest event id recorded as the checkpoint in this run: the
    // checkpoint never moves back.
    std::optional<quint64> m_lastRecordedCheckpoint;
    // The latest event id whose changes are applied, and the moment up to
    // which the folders without a watch were last compared.
    std::optional<quint64> m_lastAppliedEventId;
    std::optional<quint64> m_unwatchedSweptAt;
    // Whether the watcher had folders without a watch when last asked (the
    // end of the catch-up, each sweep), and whether it knew then: while it
    // still places its watches some count as unwatched, and it is asked
    // again at the next checkpoint or sweep.
    bool m_someFoldersUnwatched = false;
    bool m_unwatchedKnown = true;
    // Shares the look-ups of a large batch; used on the worker below only.
    std::shared_ptr<std::unique_ptr<WorkerGang>> m_checkingGang
        = std::make_shared<std::unique_ptr<WorkerGang>>();
    // Looks up what exists for the batches as they arrive. Last: it ends
    // (running what is queued, which stops early once the store has ended)
    // before anything else of the flow goes.
    SerialExecutor m_existenceChecks;
};
