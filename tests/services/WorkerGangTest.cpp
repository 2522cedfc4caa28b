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
