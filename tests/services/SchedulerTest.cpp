/*
 * Tests Scheduler::sleep as awaited by a coroutine, run on a ManualScheduler whose clock moves
 * only when advance() is called, so the moment of waking is checked to the millisecond. A stop
 * token ends the sleep early and removes its timer, and a stop after the wake changes nothing.
 */
#include "services/scheduling/Scheduler.h"

#include "support/ManualScheduler.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

QCoro::Task<> sleepThenMark(Scheduler &scheduler, std::chrono::milliseconds delay,
                            std::stop_token stop, bool &woke)
{
    // woke is set after the sleep resumes, whether the delay ran out or a stop ended it.
    co_await scheduler.sleep(delay, std::move(stop));
    woke = true;
}

TEST(SchedulerSleep, EndsWhenTheDelayRunsOut)
{
    ManualScheduler scheduler;
    bool woke = false;
    sleepThenMark(scheduler, 100ms, {}, woke);
    // 99 ms is one short of the delay; the next 1 ms reaches exactly 100 ms and wakes it.
    scheduler.advance(99ms);
    EXPECT_FALSE(woke);
    scheduler.advance(1ms);
    EXPECT_TRUE(woke);
}

// A coroutine whose owner goes away must not stay suspended (under
// LeakSanitizer its frame would show as leaked).
TEST(SchedulerSleep, AStopEndsItAtOnceAndDropsTheTimer)
{
    ManualScheduler scheduler;
    std::stop_source stop;
    bool woke = false;
    sleepThenMark(scheduler, 100ms, stop.get_token(), woke);
    // The sleeping coroutine holds exactly one timer, which the stop must remove.
    ASSERT_EQ(scheduler.pendingCount(), 1u);
    stop.request_stop();
    EXPECT_TRUE(woke);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    scheduler.advance(1s);  // nothing left to wake twice
}

TEST(SchedulerSleep, AlreadyStoppedDoesNotSleep)
{
    ManualScheduler scheduler;
    std::stop_source stop;
    stop.request_stop();
    bool woke = false;
    // With the token already stopped, the coroutine finishes during this call and no timer is ever
    // pending.
    sleepThenMark(scheduler, 100ms, stop.get_token(), woke);
    EXPECT_TRUE(woke);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST(SchedulerSleep, AStopAfterTheDelayChangesNothing)
{
    ManualScheduler scheduler;
    std::stop_source stop;
    bool woke = false;
    sleepThenMark(scheduler, 100ms, stop.get_token(), woke);
    scheduler.advance(100ms);
    ASSERT_TRUE(woke);
    // The sleep has already ended, so the stop must not resume the coroutine a second time.
    stop.request_stop();
}

}  // namespace
