/*
 * Tests a recursive inotify-based folder watcher and the BatchTiming rule for when it sends a
 * batch. After start(paths, id, handler) and waitUntilWatching(), file system changes arrive as
 * batches of IndexChange with a latest event id, called on the watcher's own thread; a later start
 * or stop() ends delivery to the earlier handler. Recorder receives those calls under a mutex and
 * lets the test thread wait, with a deadline, until enough changes have come. Options hooks
 * replace the inotify descriptor and the mount table read, so tests can inject a queue overflow,
 * hold the placing of watches, or run with no descriptor at all.
 */
#include "services/watching/RecursiveFSWatcher.h"

#include "services/scheduling/BatchTiming.h"
#include "support/IndexChangePrinter.h"
#include "support/InjectingInotify.h"
#include "support/TempTree.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

// One handler call: its changes, the event id it carried, and the thread it ran on.
struct Batch {
    QList<IndexChange> changes;
    quint64 latestEventId = 0;
    std::thread::id thread;
};

// Collects the batches a handler receives on the watcher's thread; a test
// waits for a condition on them, up to a generous deadline. Declared before
// the watcher, so it outlives the watcher's thread.
class Recorder {
public:
    FreshnessWatching::BatchHandler handler()
    {
        // Captures this, so the Recorder must outlive every thread that can call the handler; it
        // appends under the lock and notifies after releasing it.
        return [this](QList<IndexChange> changes, quint64 latestEventId) {
            {
                std::lock_guard lock(m_lock);
                m_batches.append({std::move(changes), latestEventId, std::this_thread::get_id()});
            }
            m_arrived.notify_all();
        };
    }

    // Waits until the changes received so far number at least `count`, then
    // returns the batches.
    QList<Batch> waitForChanges(qsizetype count)
    {
        std::unique_lock lock(m_lock);
        // The predicate is checked under the lock; after 10 s the wait gives up and returns
        // whatever arrived, so a missing change fails an assertion instead of hanging the test.
        m_arrived.wait_for(lock, 10s, [&] { return changeCount() >= count; });
        return m_batches;
    }

    QList<IndexChange> changes()
    {
        std::lock_guard lock(m_lock);
        QList<IndexChange> all;
        // Flattens the batches in arrival order, the order the tests compare against.
        for (const Batch &batch : std::as_const(m_batches))
            all.append(batch.changes);
        return all;
    }

private:
    // Runs only with m_lock held, from the wait predicate, so it takes no lock itself.
    qsizetype changeCount() const
    {
        qsizetype count = 0;
        for (const Batch &batch : m_batches)
            count += batch.changes.size();
        return count;
    }

    std::mutex m_lock;
    std::condition_variable m_arrived;
    QList<Batch> m_batches;
};

// Only path and created are set; the other fields keep their defaults, and the comparisons below
// match whole changes.
IndexChange created(const QString &path)
{
    IndexChange change;
    change.path = path;
    change.created = true;
    return change;
}

IndexChange rescan(const QString &path)
{
    IndexChange change;
    change.path = path;
    change.mustRescanSubtree = true;
    return change;
}

// Nanoseconds since the epoch on the system clock, the scale on which the test expects event ids
// to lie.
quint64 wallClockNow()
{
    return quint64(std::chrono::duration_cast<std::chrono::nanoseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count());
}

RecursiveFSWatcher::Options immediate()
{
    RecursiveFSWatcher::Options options;
    // Zero latency sends each batch as soon as its changes are read.
    options.latency = 0ms;
    return options;
}

TEST(RecursiveFSWatcher, DeliversChangesInOrderOnItsOwnThreadWithGrowingEventIds)
{
    TempTree tree {{"d/", ""}};
    Recorder recorder;
    RecursiveFSWatcher watcher(immediate());
    // Taken before start, so every event id must be greater than it, and every id must be at most
    // the time taken after the last change arrived.
    const quint64 before = wallClockNow();
    watcher.start({tree.root()}, 0, recorder.handler());
    watcher.waitUntilWatching();

    QList<IndexChange> expected;
    // 40 files created in one folder; the expected list is in creation order, and the changes may
    // arrive split over several batches.
    for (int i = 0; i < 40; ++i) {
        const QString name = QString("d/file%1").arg(i);
        tree.addFile(name);
        expected.append(created(tree.path(name)));
    }
    const QList<Batch> batches = recorder.waitForChanges(expected.size());
    const quint64 after = wallClockNow();

    EXPECT_EQ(recorder.changes(), expected);
    quint64 previous = before;
    for (const Batch &batch : batches) {
        EXPECT_FALSE(batch.changes.isEmpty());
        EXPECT_NE(batch.thread, std::this_thread::get_id());
        // Strictly greater: each batch's id must exceed the previous one, starting from the time
        // taken before start.
        EXPECT_GT(batch.latestEventId, previous);
        previous = batch.latestEventId;
    }
    EXPECT_LE(previous, after);
}

TEST(RecursiveFSWatcher, AFolderCreatedIsFollowedByItsRescanAndItsOwnChanges)
{
    TempTree tree;
    Recorder recorder;
    RecursiveFSWatcher watcher(immediate());
    watcher.start({tree.root()}, 0, recorder.handler());
    watcher.waitUntilWatching();

    // A new folder gives two changes, its creation marked isDirectory and then a rescan of it;
    // waiting for both before adding x puts the file's creation third.
    QDir().mkdir(tree.path("new"));
    recorder.waitForChanges(2);
    tree.addFile("new/x");
    recorder.waitForChanges(3);

    IndexChange folder = created(tree.path("new"));
    folder.isDirectory = true;
    EXPECT_EQ(recorder.changes(),
              QList<IndexChange>({folder, rescan(tree.path("new")), created(tree.path("new/x"))}));
}

TEST(RecursiveFSWatcher, TheFirstChangeAfterAQuietSpellIsNotHeldBack)
{
    TempTree tree;
    RecursiveFSWatcher::Options options;
    // With an hour of latency, a first change that was held back would miss the 10 s wait and
    // leave no batch.
    options.latency = std::chrono::hours(1);
    Recorder recorder;
    RecursiveFSWatcher watcher(options);
    watcher.start({tree.root()}, 0, recorder.handler());
    watcher.waitUntilWatching();

    tree.addFile("a");
    EXPECT_EQ(recorder.waitForChanges(1).size(), 1);
}

TEST(RecursiveFSWatcher, OnlyTheLatestStartDelivers)
{
    TempTree tree;
    Recorder first;
    Recorder second;
    RecursiveFSWatcher watcher(immediate());
    watcher.start({tree.root()}, 0, first.handler());
    // The second start replaces the first handler before any change, so first must receive
    // nothing.
    watcher.start({tree.root()}, 0, second.handler());
    watcher.waitUntilWatching();

    tree.addFile("a");
    second.waitForChanges(1);

    EXPECT_EQ(second.changes(), QList<IndexChange> {created(tree.path("a"))});
    EXPECT_EQ(first.changes(), QList<IndexChange>());
}

TEST(RecursiveFSWatcher, StartingWithNoPathsOrStoppingEndsDelivery)
{
    TempTree tree;
    Recorder emptied;
    Recorder stopped;
    Recorder last;
    RecursiveFSWatcher watcher(immediate());
    watcher.start({tree.root()}, 0, emptied.handler());
    watcher.waitUntilWatching();
    // Trace: starting with no paths ends delivery to emptied, so unseen1 reaches no one; stop()
    // likewise keeps unseen2 from stopped; last, given to both the empty start and the final one,
    // receives only "seen".
    watcher.start({}, 0, last.handler());
    tree.addFile("unseen1");
    watcher.start({tree.root()}, 0, stopped.handler());
    watcher.waitUntilWatching();
    watcher.stop();
    tree.addFile("unseen2");

    // A later start proves the earlier ones had nothing left to deliver.
    watcher.start({tree.root()}, 0, last.handler());
    watcher.waitUntilWatching();
    tree.addFile("seen");
    last.waitForChanges(1);

    EXPECT_EQ(last.changes(), QList<IndexChange> {created(tree.path("seen"))});
    EXPECT_EQ(emptied.changes(), QList<IndexChange>());
    EXPECT_EQ(stopped.changes(), QList<IndexChange>());
    EXPECT_EQ(watcher.unwatchedFolders(), QStringList());
}

TEST(RecursiveFSWatcher, ALostQueueAsksForARescanOfEveryPath)
{
    TempTree first;
    TempTree second;
    RecursiveFSWatcher::Options options = immediate();
    InjectingInotify *inotify = nullptr;
    // The factory hands ownership of the fake to the watcher and keeps a raw pointer for injecting
    // events; the pointer is set once the watcher opens it, before waitUntilWatching returns.
    options.openInotify = [&]() -> std::unique_ptr<Inotify> {
        auto made = std::make_unique<InjectingInotify>();
        inotify = made.get();
        return made;
    };
    Recorder recorder;
    RecursiveFSWatcher watcher(options);
    watcher.start({first.root(), second.root()}, 0, recorder.handler());
    watcher.waitUntilWatching();

    // An overflow event carries -1 as its watch descriptor, as the kernel reports a lost queue.
    inotify->inject({{-1, IN_Q_OVERFLOW, 0, {}}});
    // The overflow yields one rescan per start path in start order, and changes keep arriving
    // afterwards.
    recorder.waitForChanges(2);
    first.addFile("after");
    recorder.waitForChanges(3);

    EXPECT_EQ(recorder.changes(),
              QList<IndexChange>(
                  {rescan(first.root()), rescan(second.root()), created(first.path("after"))}));
}

TEST(RecursiveFSWatcher, ListsTheFoldersBeyondItsBudget)
{
    TempTree tree {{"a/b/", ""}};
    RecursiveFSWatcher::Options options = immediate();
    // A budget of one watch covers the root only: a is listed and b inside it is not.
    options.watchBudget = 1;
    Recorder recorder;
    RecursiveFSWatcher watcher(options);
    watcher.start({tree.root()}, 0, recorder.handler());
    watcher.waitUntilWatching();
    EXPECT_EQ(watcher.unwatchedFolders(), QStringList {tree.path("a")});
}

// Asking which folders have no watch must not wait for the watches to be
// placed (seconds on a large tree): until they are, the answer is none.
TEST(RecursiveFSWatcher, AnswersAtOnceWhileItsWatchesAreStillBeingPlaced)
{
    TempTree tree {{"a/b/", ""}};
    RecursiveFSWatcher::Options options = immediate();
    options.watchBudget = 1;
    // The walk that places the watches reads the mount table first, on the
    // watcher's thread: holding that read holds the placing.
    std::mutex lock;
    std::condition_variable changed;
    bool placing = false;
    bool released = false;
    // Runs on the watcher's thread at the start of the walk; it signals that placing has begun and
    // then blocks until release() runs.
    options.mountTable = [&] {
        std::unique_lock held(lock);
        placing = true;
        changed.notify_all();
        changed.wait(held, [&] { return released; });
        return QList<MountEntry>();
    };
    const auto release = [&] {
        {
            std::lock_guard held(lock);
            released = true;
        }
        changed.notify_all();
    };
    Recorder recorder;
    RecursiveFSWatcher watcher(options);
    watcher.start({tree.root()}, 0, recorder.handler());
    {
        std::unique_lock held(lock);
        // Queries only once the walk is blocked, so unwatchedFolders is asked in the middle of
        // placing.
        changed.wait_for(held, 10s, [&] { return placing; });
    }

    const std::optional<QStringList> whilePlacing = watcher.unwatchedFolders();
    release();
    watcher.waitUntilWatching();

    // No answer (nullopt) while placing; the list appears once the watches are placed.
    EXPECT_EQ(whilePlacing, std::nullopt);
    EXPECT_EQ(watcher.unwatchedFolders(), QStringList {tree.path("a")});
}

TEST(RecursiveFSWatcher, WithoutAnInotifyDescriptorEveryPathIsUnwatched)
{
    TempTree tree;
    RecursiveFSWatcher::Options options = immediate();
    // An empty pointer stands for a descriptor that could not be opened: every start path,
    // existing or not, is unwatched at once with no wait, and stop() clears the list.
    options.openInotify = [] { return std::unique_ptr<Inotify>(); };
    Recorder recorder;
    RecursiveFSWatcher watcher(options);
    watcher.start({tree.root(), tree.path("missing")}, 0, recorder.handler());
    EXPECT_EQ(watcher.unwatchedFolders(), QStringList({tree.root(), tree.path("missing")}));
    watcher.stop();
    EXPECT_EQ(watcher.unwatchedFolders(), QStringList());
}

TEST(RecursiveFSWatcher, DestroyingItWhileItPlacesWatchesEndsCleanly)
{
    TempTree tree;
    // 200 folders, each with a subfolder, so placing the watches is still going on when the
    // watcher is destroyed right after start.
    for (int i = 0; i < 200; ++i)
        tree.addFolder(QString("f%1/g").arg(i));
    Recorder recorder;
    {
        RecursiveFSWatcher watcher(immediate());
        watcher.start({tree.root()}, 0, recorder.handler());
    }
    tree.addFile("after");
    // The Recorder outlives the watcher, and no change, not even the later file, reached it.
    EXPECT_EQ(recorder.changes(), QList<IndexChange>());
}

// --- Timing of batches ------------------------------------------------------

TEST(BatchTiming, SendsAfterAQuietSpellAtOnceAndThenOncePerLatency)
{
    using TimePoint = BatchTiming::TimePoint;
    const TimePoint start = TimePoint() + 1h;
    // Trace with 500 ms: the first change is due at once; one delivered at start makes the next
    // due at start + 500 ms; another delivered at +500 ms keeps a change at +700 ms waiting, while
    // by +2 s a quiet spell lets a change go at once.
    BatchTiming timing(500ms);
    EXPECT_LE(timing.dueAt(), start);  // the very first change goes at once

    timing.batchDelivered(start);
    EXPECT_EQ(timing.dueAt(), start + 500ms);  // changes right after are gathered until then

    timing.batchDelivered(start + 500ms);
    EXPECT_GT(timing.dueAt(), start + 700ms);  // still busy: a change at 700 ms waits
    EXPECT_LE(timing.dueAt(), start + 2s);  // a change after a quiet spell goes at once
}

}  // namespace
