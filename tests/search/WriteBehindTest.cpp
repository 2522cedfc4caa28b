/*
 * Tests WriteBehind with a limit of 100 rows. room() finishes only once enough of the oldest kept
 * writes have ended for the asked rows to fit. drain() finishes only when every kept write has
 * ended, including one kept after the drain began. Each kept write is a coroutine parked on a
 * Gate, so the test decides exactly when a write ends by opening its gate.
 */
#include "search/store/WriteBehind.h"

#include "support/Gate.h"

#include <gtest/gtest.h>

#include <coroutine>
#include <vector>

namespace {

// Stays suspended until the gate opens, so it stands in for a write whose end the test controls.
QCoro::Task<> writeUntil(Gate &gate)
{
    co_await gate.opening();
}

// Sets done only after the wrapped task completes, so the test can observe completion without
// blocking.
QCoro::Task<> markWhenDone(QCoro::Task<> task, bool &done)
{
    co_await std::move(task);
    done = true;
}

// Writes of the given row counts, kept in order, each behind its own gate.
struct Writes {
    // gates is sized before any write is kept and never resized afterwards, so the Gate references
    // held by the suspended writes stay valid.
    explicit Writes(WriteBehind &behind, const std::vector<qsizetype> &rows)
        : gates(rows.size())
    {
        for (std::size_t i = 0; i < rows.size(); ++i)
            behind.keep(writeUntil(gates[i]), rows[i]);
    }
    std::vector<Gate> gates;
};

struct RoomCase {
    const char *label;
    std::vector<qsizetype> kept;
    qsizetype asked;
    // How many of the oldest writes must end before there is room.
    std::size_t mustEnd;
};

class WriteBehindRoom : public testing::TestWithParam<RoomCase> { };

TEST_P(WriteBehindRoom, WaitsForTheOldestWritesUntilTheRowsFitTheLimit)
{
    const RoomCase &c = GetParam();
    WriteBehind behind(100);
    Writes writes(behind, c.kept);
    bool roomMade = false;
    QCoro::Task<> room = markWhenDone(behind.room(c.asked), roomMade);
    // Opens the gates oldest first, and room must still be pending before each one. In "oneOver",
    // 60 + 1 kept plus 40 asked is 101, over the limit; ending the 60-row write leaves 1 + 40, so
    // exactly one write must end.
    for (std::size_t i = 0; i < c.mustEnd; ++i) {
        EXPECT_FALSE(roomMade) << "after " << i << " writes ended";
        writes.gates[i].open();
    }
    EXPECT_TRUE(roomMade);
    // Opens every remaining gate so no kept write stays suspended when behind goes away.
    for (Gate &gate : writes.gates)
        gate.open();
}

// An ask of 150 can never fit the limit. With writes kept it waits for all of them; with nothing
// kept it goes at once.
INSTANTIATE_TEST_SUITE_P(
    Limits, WriteBehindRoom,
    testing::Values(RoomCase {"nothingKept", {}, 40, 0}, RoomCase {"fitsBeside", {30, 30}, 40, 0},
                    RoomCase {"exactlyTheLimit", {60}, 40, 0}, RoomCase {"oneOver", {60, 1}, 40, 1},
                    RoomCase {"largerThanTheLimitWaitsForAll", {10, 20}, 150, 2},
                    RoomCase {"largerThanTheLimitAloneGoesAtOnce", {}, 150, 0}),
    [](const auto &info) { return std::string(info.param.label); });

TEST(WriteBehind, DrainWaitsAlsoForWritesKeptWhileItWaits)
{
    WriteBehind behind(100);
    Writes first(behind, {10});
    bool drained = false;
    QCoro::Task<> drain = markWhenDone(behind.drain(), drained);
    Gate later;
    // This write is kept after drain() has already started waiting, and the drain must cover it
    // too.
    behind.keep(writeUntil(later), 10);
    first.gates[0].open();
    EXPECT_FALSE(drained);
    later.open();
    EXPECT_TRUE(drained);
    EXPECT_TRUE(behind.isEmpty());
}

}  // namespace
