/*
 * Checks FolderWatcher against a fake directory source and a manually stepped scheduler, so time
 * moves only when a test calls advance. Each test watches a folder with the fixture's callback,
 * fires change events through the fake, steps the clock, and checks how many reports reached the
 * callback and what they held. Together the tests fix the timing: a report comes 100 ms after the
 * last event, and at least every 300 ms while events keep coming. They also fix how names merge
 * between reports, and that watch, stop and destruction close the previous folder. A pending
 * change is dropped by stop and destruction, but delivered when another folder is watched.
 */
#include "services/watching/FolderWatcher.h"

#include "support/FakeDirectoryWatcher.h"
#include "support/ManualScheduler.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

class FolderWatcherTest : public testing::Test {
protected:
    FakeDirectoryWatcher directories;
    ManualScheduler scheduler;
    int calls = 0;
    QList<DirectoryChange> reported;
    // Counts and records every report, so a test can check both how often the watcher called back
    // and with which DirectoryChange.
    FolderWatcher::Callback count = [this](const DirectoryChange &change) {
        ++calls;
        reported.append(change);
    };
};

TEST_F(FolderWatcherTest, ABurstOfChangesCallsBackOnceAfterTheLast)
{
    FolderWatcher watcher(directories, scheduler);
    watcher.watch("/a", count);
    // Events come at 0, 60 and 120 ms, and each restarts the quiet period, so the single report is
    // due at 120 + 100 = 220 ms. After 219 ms there is no call; one more millisecond gives it.
    directories.fire("/a");
    scheduler.advance(60ms);
    directories.fire("/a");
    scheduler.advance(60ms);
    directories.fire("/a");
    scheduler.advance(99ms);
    EXPECT_EQ(calls, 0);
    scheduler.advance(1ms);
    EXPECT_EQ(calls, 1);
    scheduler.advance(1s);
    EXPECT_EQ(calls, 1);

    // An event after the report starts a fresh period and gives a second, separate call.
    directories.fire("/a");
    scheduler.advance(100ms);
    EXPECT_EQ(calls, 2);
}

TEST_F(FolderWatcherTest, AFolderThatNeverQuietsDownIsStillReportedEvery300ms)
{
    FolderWatcher watcher(directories, scheduler);
    watcher.watch("/a", count);
    // Another program writes a file every 10 ms for two seconds.
    for (int i = 0; i < 200; ++i) {
        directories.fire("/a");
        scheduler.advance(10ms);
    }
    // The quiet period never elapses inside the loop, so only the 300 ms cap fires reports, six in
    // 2000 ms. The last event is at 1990 ms, so the seventh report comes at 2090 ms, before the
    // cap would reach 2100 ms.
    EXPECT_EQ(calls, 6) << "at 0.3, 0.6, 0.9, 1.2, 1.5 and 1.8 s";
    scheduler.advance(1s);
    EXPECT_EQ(calls, 7) << "the changes after the last report, once they settle";
    scheduler.advance(1s);
    EXPECT_EQ(calls, 7);
}

TEST_F(FolderWatcherTest, WatchingAnotherFolderEndsTheFirstWatch)
{
    FolderWatcher watcher(directories, scheduler);
    watcher.watch("/a", count);
    watcher.watch("/b", count);
    // The fake keeps the set of open folders; watching /b must first close /a.
    EXPECT_FALSE(directories.open.contains("/a"));
    EXPECT_TRUE(directories.open.contains("/b"));
    EXPECT_TRUE(watcher.isWatching());
}

TEST_F(FolderWatcherTest, AFolderThatCannotBeWatchedLeavesItIdleAndSilent)
{
    FolderWatcher watcher(directories, scheduler);
    watcher.watch("/a", count);
    // Putting /gone in the fake's missing set makes opening it fail.
    directories.missing << "/gone";
    watcher.watch("/gone", count);
    EXPECT_FALSE(watcher.isWatching());
    EXPECT_TRUE(directories.open.isEmpty());  // the previous watch ended too
    scheduler.advance(1s);
    EXPECT_EQ(calls, 0);
}

TEST_F(FolderWatcherTest, EndingTheWatcherClosesTheWatchAndDropsAPendingCall)
{
    {
        FolderWatcher watcher(directories, scheduler);
        watcher.watch("/a", count);
        // The event is still pending when the watcher leaves scope at the closing brace.
        // Destruction has to leave nothing in the scheduler, so no callback can run for a watcher
        // that no longer exists.
        directories.fire("/a");
    }
    EXPECT_TRUE(directories.open.isEmpty());
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    scheduler.advance(1s);
    EXPECT_EQ(calls, 0);
}

TEST_F(FolderWatcherTest, StoppingClosesTheWatchAndDropsAPendingCallUntilTheNextWatch)
{
    FolderWatcher watcher(directories, scheduler);
    watcher.watch("/a", count);
    directories.fire("/a");
    watcher.stop();
    EXPECT_FALSE(watcher.isWatching());
    EXPECT_TRUE(directories.open.isEmpty());
    scheduler.advance(1s);
    EXPECT_EQ(calls, 0);

    // A watch after stop behaves as before: one event, one report.
    watcher.watch("/a", count);
    directories.fire("/a");
    scheduler.advance(1s);
    EXPECT_EQ(calls, 1);
}

TEST_F(FolderWatcherTest, ReportsTheNamesOfEveryChangeSinceTheLastCallOnce)
{
    FolderWatcher watcher(directories, scheduler);
    watcher.watch("/a", count);
    // The second event, at 50 ms, restarts the period, so the first report comes at 150 ms. It
    // holds x, y and z, with y once, in the order first seen; w fires after that report and goes
    // to a separate one.
    directories.fire("/a", {{"x.txt", "y.txt"}, false});
    scheduler.advance(50ms);
    directories.fire("/a", {{"y.txt", "z.txt"}, false});
    scheduler.advance(100ms);
    directories.fire("/a", {{"w.txt"}, false});
    scheduler.advance(100ms);
    ASSERT_EQ(reported.size(), 2);
    EXPECT_EQ(reported.at(0), (DirectoryChange {{"x.txt", "y.txt", "z.txt"}, false}));
    EXPECT_EQ(reported.at(1), (DirectoryChange {{"w.txt"}, false}));
}

TEST_F(FolderWatcherTest, AChangeOfTheWholeFolderOrTooManyNamesIsReportedAsTheWholeFolder)
{
    FolderWatcher watcher(directories, scheduler);
    watcher.watch("/a", count);
    // Names, then a whole-folder event, then names again all fall in one period; one whole-folder
    // event makes the whole report whole-folder.
    directories.fire("/a", {{"x.txt"}, false});
    directories.fire("/a");  // the folder itself, or events lost
    directories.fire("/a", {{"y.txt"}, false});
    scheduler.advance(100ms);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported.at(0).wholeFolder);

    QStringList many;
    // i runs from 0 to mostNames inclusive, so one name more than mostNames is sent, and that is
    // reported as the whole folder.
    for (int i = 0; i <= FolderWatcher::mostNames; ++i)
        many << QStringLiteral("file-%1").arg(i);
    directories.fire("/a", {many, false});
    scheduler.advance(100ms);
    ASSERT_EQ(reported.size(), 2);
    EXPECT_TRUE(reported.at(1).wholeFolder);
}

TEST_F(FolderWatcherTest, AChangeWaitingWhenAnotherFolderIsWatchedGoesToItsOwnCallbackAtOnce)
{
    FolderWatcher watcher(directories, scheduler);
    QList<DirectoryChange> toB;
    watcher.watch("/a", count);
    directories.fire("/a", {{"x.txt"}, false});
    // Switching folders hands /a's pending change to the /a callback synchronously, before any
    // advance. /b's later change then reaches only the /b callback.
    watcher.watch("/b", [&](const DirectoryChange &change) { toB.append(change); });
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported.at(0), (DirectoryChange {{"x.txt"}, false}));

    directories.fire("/b", {{"y.txt"}, false});
    scheduler.advance(1s);
    EXPECT_EQ(reported.size(), 1);
    ASSERT_EQ(toB.size(), 1);
    EXPECT_EQ(toB.at(0), (DirectoryChange {{"y.txt"}, false}));
}

}  // namespace
