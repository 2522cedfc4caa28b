#include "services/scheduling/WorkerGang.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

// Every slot asked for runs once per round, slot 0 on the caller's thread and
// the others each on a thread of its own; rounds asking for fewer slots than
// the last leave the rest idle, and the next round gets them back.
TEST(WorkerGang, RunsEachSlotOncePerRoundSlotZeroOnTheCaller)
{
    WorkerGang gang(3);
    ASSERT_EQ(gang.size(), 4);
    for (const int slots : {4, 1, 2, 9, 4}) {
        std::vector<std::atomic<int>> runs(4);
        std::vector<std::thread::id> threads(4);
        gang.run(slots, [&](int slot) {
            ++runs[std::size_t(slot)];
            threads[std::size_t(slot)] = std::this_thread::get_id();
        });
        const int expected = std::min(slots, 4);
        std::set<std::thread::id> distinct;
        for (int slot = 0; slot < 4; ++slot) {
            EXPECT_EQ(runs[std::size_t(slot)].load(), slot < expected ? 1 : 0) << slots;
            if (slot < expected)
                distinct.insert(threads[std::size_t(slot)]);
        }
        EXPECT_EQ(threads[0], std::this_thread::get_id());
        EXPECT_EQ(int(distinct.size()), expected);
    }
}

// A part that throws ends the round like the others; the exception reaches
// the caller once every part has returned, and the gang serves the next round.
TEST(WorkerGang, AThrowingPartReachesTheCallerAfterTheOthersEnded)
{
    WorkerGang gang(2);
    for (const int thrower : {0, 2}) {
        std::atomic<int> ended {0};
        EXPECT_THROW(gang.run(3,
                              [&](int slot) {
                                  if (slot == thrower)
                                      throw std::runtime_error("part failed");
                                  ++ended;
                              }),
                     std::runtime_error);
        EXPECT_EQ(ended.load(), 2);
    }
    std::atomic<int> ran {0};
    gang.run(3, [&](int) { ++ran; });
    EXPECT_EQ(ran.load(), 3);
}

TEST(WorkerGang, WithoutHelpersRunsOnTheCallerAlone)
{
    WorkerGang gang(0);
    int runs = 0;
    gang.run(5, [&](int slot) {
        EXPECT_EQ(slot, 0);
        ++runs;
    });
    EXPECT_EQ(runs, 1);
}

// Shared work: the threads take parts from one supply until none is left.
// Every part runs once, a slot at most once a round and slot 0 always, on the
// caller; helpers that come after the caller's own slot has returned find
// nothing to do, and a round of every slot that follows still runs them all.
TEST(WorkerGang, SharedPartsRunOnceEachAndLeaveTheNextRoundWhole)
{
    WorkerGang gang(3);
    for (int round = 0; round < 50; ++round) {
        constexpr int parts = 64;
        std::vector<std::atomic<int>> done(parts);
        std::vector<std::atomic<int>> slotRuns(4);
        std::atomic<int> next {0};
        std::thread::id slotZero;
        gang.share(4, [&](int slot) {
            ++slotRuns[std::size_t(slot)];
            if (slot == 0)
                slotZero = std::this_thread::get_id();
            for (int part = next++; part < parts; part = next++)
                ++done[std::size_t(part)];
        });
        for (int part = 0; part < parts; ++part)
            ASSERT_EQ(done[std::size_t(part)].load(), 1) << round << " " << part;
        EXPECT_EQ(slotRuns[0].load(), 1);
        EXPECT_EQ(slotZero, std::this_thread::get_id());
        for (int slot = 1; slot < 4; ++slot)
            EXPECT_LE(slotRuns[std::size_t(slot)].load(), 1) << round;

        std::vector<std::atomic<int>> everySlot(4);
        gang.run(4, [&](int slot) { ++everySlot[std::size_t(slot)]; });
        for (int slot = 0; slot < 4; ++slot)
            ASSERT_EQ(everySlot[std::size_t(slot)].load(), 1) << round << " " << slot;
    }
}

TEST(WorkerGang, AThrowingSharedPartReachesTheCaller)
{
    WorkerGang gang(2);
    EXPECT_THROW(gang.share(3, [](int) { throw std::runtime_error("part failed"); }),
                 std::runtime_error);
    std::atomic<int> ran {0};
    gang.run(3, [&](int) { ++ran; });
    EXPECT_EQ(ran.load(), 3);
}
