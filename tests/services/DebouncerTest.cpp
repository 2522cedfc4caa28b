/*
 * Checks that Debouncer runs only the most recently scheduled action, a full delay after that last
 * schedule, and never from inside schedule itself. Most tests drive it with a ManualScheduler,
 * whose advance moves a virtual clock and runs whatever has fallen due. The last test uses
 * QtScheduler and the real event loop instead. Each run is recorded with the virtual time it
 * happened at, so the expected lists pin down both order and timing.
 */
#include "services/scheduling/Debouncer.h"
#include "services/scheduling/QtScheduler.h"
#include "support/ManualScheduler.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;

namespace {

class DebouncerTest : public testing::Test {
protected:
    ManualScheduler scheduler;
    Debouncer debouncer {scheduler};
    // (time in ms, label) of every run
    QList<std::pair<qint64, QString>> runs;
    std::function<void()> action(const QString &label)
    {
        // Captures the scheduler's clock when the action runs, not when it is scheduled, so the
        // recorded time shows the moment it fired.
        return [this, label] { runs.append({scheduler.now().count(), label}); };
    }
};

TEST_F(DebouncerTest, OnlyTheLastOfABurstRunsOnceItsFullDelayAfterIt)
{
    debouncer.schedule(500ms, action("first"));
    scheduler.advance(100ms);
    debouncer.schedule(500ms, action("second"));
    scheduler.advance(100ms);
    debouncer.schedule(500ms, action("third"));
    // Virtual time is now 100 + 100 + 499 = 699 ms, one short of the 700 ms at which "third" falls
    // due.
    scheduler.advance(499ms);
    EXPECT_TRUE(runs.isEmpty());
    scheduler.advance(10s);
    // "third" was scheduled at 200 ms, so it runs at 200 + 500 = 700 ms; "first" and "second"
    // never ran.
    EXPECT_EQ(runs, (QList<std::pair<qint64, QString>> {{700, "third"}}));
    EXPECT_FALSE(debouncer.isPending());
}

TEST_F(DebouncerTest, CancelDropsThePendingActionAndLaterSchedulesStillRun)
{
    debouncer.cancel();  // idle: nothing happens
    debouncer.schedule(500ms, action("dropped"));
    scheduler.advance(200ms);
    debouncer.cancel();
    scheduler.advance(1s);
    EXPECT_TRUE(runs.isEmpty());
    debouncer.schedule(500ms, action("kept"));
    scheduler.advance(500ms);
    // The clock ran 200 ms and then 1000 ms before "kept" was scheduled, so it fires at 1200 + 500
    // = 1700 ms.
    EXPECT_EQ(runs, (QList<std::pair<qint64, QString>> {{1700, "kept"}}));
}

TEST_F(DebouncerTest, DestructionCancelsThePendingAction)
{
    bool ranAction = false;
    {
        Debouncer local(scheduler);
        local.schedule(500ms, [&] { ranAction = true; });
    }
    scheduler.advance(1s);
    EXPECT_FALSE(ranAction);
    // Destruction also removes the timer from the scheduler, not just the action.
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(DebouncerTest, AScheduleFromInsideTheRunningActionStartsAFullNewWait)
{
    debouncer.schedule(500ms, [this] {
        runs.append({scheduler.now().count(), "outer"});
        debouncer.schedule(500ms, action("inner"));
        runs.append({scheduler.now().count(), "outer finished"});
    });
    // "outer" fires at 500 ms; the schedule made inside it starts from 500 ms, so "inner" fires at
    // 1000 ms.
    scheduler.advance(2s);
    EXPECT_EQ(runs,
              (QList<std::pair<qint64, QString>> {
                  {500, "outer"}, {500, "outer finished"}, {1000, "inner"}}));
}

TEST_F(DebouncerTest, AZeroDelayNeverRunsInsideSchedule)
{
    debouncer.schedule(0ms, action("now"));
    EXPECT_TRUE(runs.isEmpty());
    scheduler.advance(0ms);
    EXPECT_EQ(runs.size(), 1);
}

TEST(DebouncerOnQtTimers, AZeroDelayRunsFromTheEventLoop)
{
    QtScheduler scheduler;
    Debouncer debouncer(scheduler);
    int count = 0;
    debouncer.schedule(0ms, [&] { ++count; });
    EXPECT_EQ(count, 0);
    // Bounded, so a debouncer that never fires fails the test instead of hanging it.
    for (int i = 0; i < 100 && count == 0; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(count, 1);
}

}  // namespace
