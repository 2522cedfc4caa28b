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
    std::function<void()> count = [this] { ++calls; };
};

TEST_F(FolderWatcherTest, ABurstOfChangesCallsBackOnceAfterTheLast)
{
    FolderWatcher watcher(directories, scheduler);
    watcher.watch("/a", count);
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
    EXPECT_FALSE(directories.open.contains("/a"));
    EXPECT_TRUE(directories.open.contains("/b"));
    EXPECT_TRUE(watcher.isWatching());
}

TEST_F(FolderWatcherTest, AFolderThatCannotBeWatchedLeavesItIdleAndSilent)
{
    FolderWatcher watcher(directories, scheduler);
    watcher.watch("/a", count);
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

    watcher.watch("/a", count);
    directories.fire("/a");
    scheduler.advance(1s);
    EXPECT_EQ(calls, 1);
}

}  // namespace
