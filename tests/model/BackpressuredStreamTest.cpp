/*
 * Tests a bounded hand-off between producers and a consumer. yield stores an element in a buffer
 * of the given capacity, or blocks while the buffer is full. nextElement returns a buffered
 * element at once, or reports waiting and calls its callback later. finish ends the stream after
 * the buffered elements, while terminate ends it and drops them; both release blocked producers,
 * whose elements are then dropped. Producer threads run through std::async, and the helpers drain,
 * take and waitUntil turn the callback form into plain results bounded by kHang.
 */
#include "model/search/BackpressuredStream.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

namespace {

using Stream = BackpressuredStream<int>;

// Generous: the awaited events happen at once unless the stream is broken,
// and then the test fails instead of hanging.
constexpr std::chrono::seconds kHang {20};

// What a consumer received through the callback form, element by element.
std::vector<std::optional<int>> drain(Stream &stream)
{
    std::vector<std::optional<int>> taken;
    for (;;) {
        // A no-op callback, because drain expects every step to answer at once; a step that waits
        // would hand its element only to this callback, later.
        Stream::Step step = stream.nextElement([](std::optional<int>) {});
        if (step.waiting)
            ADD_FAILURE() << "the stream has not ended";
        taken.push_back(step.element);
        // An empty element is the end marker and is kept as the last entry; a waiting step also
        // ends the loop, so the failure above is reported only once.
        if (step.waiting || !step.element)
            return taken;
    }
}

TEST(BackpressuredStream, DeliversInOrderThenTheEnd)
{
    Stream stream(4);
    stream.yield(1);
    stream.yield(2);
    stream.finish();
    stream.yield(3);  // after the end: dropped at once
    stream.finish();  // harmless
    EXPECT_EQ(drain(stream), (std::vector<std::optional<int>> {1, 2, std::nullopt}));
}

TEST(BackpressuredStream, AWaitingConsumerGetsTheNextElement)
{
    Stream stream(4);
    std::vector<std::optional<int>> received;
    const auto record = [&received](std::optional<int> e) { received.push_back(e); };
    // With an empty buffer the call cannot answer, so the stream keeps the callback and reports
    // waiting; the next yield or end calls it.
    EXPECT_TRUE(stream.nextElement(record).waiting);
    stream.yield(7);
    EXPECT_EQ(received, (std::vector<std::optional<int>> {7}));
    // The element went straight to the consumer, not into the buffer.
    EXPECT_TRUE(stream.nextElement(record).waiting);
    // The second wait is answered by finish, with the end marker nullopt.
    stream.finish();
    EXPECT_EQ(received, (std::vector<std::optional<int>> {7, std::nullopt}));
}

TEST(BackpressuredStream, TerminateDropsTheBufferAndEndsAWait)
{
    Stream stream(4);
    stream.yield(1);
    stream.terminate();
    stream.yield(2);
    EXPECT_TRUE(stream.isTerminated());
    EXPECT_EQ(drain(stream), (std::vector<std::optional<int>> {std::nullopt}));

    Stream waited(4);
    std::optional<std::optional<int>> received;
    // An optional of an optional tells the two cases apart: an empty outer value means the
    // callback was never called, and an empty inner value means it was called with the end marker.
    EXPECT_TRUE(waited.nextElement([&](std::optional<int> e) { received = e; }).waiting);
    waited.terminate();
    waited.terminate();
    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(*received, std::nullopt);
    waited.finish();  // after terminate: nothing
    // finish after terminate leaves the stream terminated instead of switching it to finished.
    EXPECT_FALSE(waited.isFinished());
}

TEST(BackpressuredStream, ElementsMoveWithoutCopies)
{
    BackpressuredStream<std::unique_ptr<int>> stream(1);
    stream.yield(std::make_unique<int>(5));
    auto step = stream.nextElement([](std::optional<std::unique_ptr<int>>) {});
    // Both the optional and the pointer inside it must be set, which shows the element itself
    // arrived in step.element.
    ASSERT_TRUE(step.element && *step.element);
    EXPECT_EQ(**step.element, 5);
}

// A producer thread that yields 1...count and records how many yields returned.
struct Producer {
    Stream &stream;
    int count;
    // Atomic because the producer thread writes it while the test thread polls it.
    std::atomic<int> returned {0};
    // A future from std::async with launch::async waits in its destructor for the task, so a
    // Producer leaving scope joins its thread.
    std::future<void> done;

    void start()
    {
        // Each yield may block while the buffer is full; returned is set only after yield comes
        // back, so it counts finished yields, dropped ones included.
        done = std::async(std::launch::async, [this] {
            for (int i = 1; i <= count; ++i) {
                stream.yield(i);
                returned = i;
            }
        });
    }
};

// The next element as a blocking consumer would get it.
std::optional<int> take(Stream &stream)
{
    // The callback captures the shared_ptr by value, so the promise lives as long as the stream
    // holds the callback.
    auto promise = std::make_shared<std::promise<std::optional<int>>>();
    std::future<std::optional<int>> future = promise->get_future();
    Stream::Step step
        = stream.nextElement([promise](std::optional<int> e) { promise->set_value(e); });
    // A buffered element is returned directly and the promise stays unset; only a waiting step
    // goes through the future.
    if (!step.waiting)
        return step.element;
    EXPECT_EQ(future.wait_for(kHang), std::future_status::ready);
    return future.get();
}

void waitUntil(const std::function<bool()> &condition)
{
    const auto deadline = std::chrono::steady_clock::now() + kHang;
    // Spins until the condition holds or kHang has passed; the final ASSERT returns only from this
    // helper.
    while (!condition() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_TRUE(condition());
}

TEST(BackpressuredStream, AFullBufferBlocksTheProducerUntilTheConsumerTakesOne)
{
    Stream stream(4);
    Producer producer {stream, 5};
    producer.start();
    // Capacity 4 and five yields: yields 1 to 4 fill the buffer and return, and the fifth blocks.
    waitUntil([&] { return producer.returned == 4; });
    EXPECT_EQ(producer.returned, 4);  // the fifth yield is held back

    // Taking element 1 frees one slot, so the fifth yield stores 5 and returns.
    Stream::Step first = stream.nextElement([](std::optional<int>) {});
    EXPECT_EQ(first.element, 1);
    ASSERT_EQ(producer.done.wait_for(kHang), std::future_status::ready);
    EXPECT_EQ(producer.returned, 5);
    stream.finish();
    EXPECT_EQ(drain(stream), (std::vector<std::optional<int>> {2, 3, 4, 5, std::nullopt}));
}

TEST(BackpressuredStream, EndingWakesBlockedProducersWhoDropTheirElements)
{
    for (const bool terminate : {false, true}) {
        SCOPED_TRACE(terminate ? "terminate" : "finish");
        Stream stream(2);
        Producer first {stream, 3};
        first.start();
        // Capacity 2: the first producer has stored 1 and 2 and is blocked in its third yield, and
        // the second producer's only yield blocks too, or is dropped at once if it starts after
        // the end.
        waitUntil([&] { return first.returned == 2; });
        Producer second {stream, 1};
        second.start();
        if (terminate)
            stream.terminate();
        else
            stream.finish();
        ASSERT_EQ(first.done.wait_for(kHang), std::future_status::ready);
        ASSERT_EQ(second.done.wait_for(kHang), std::future_status::ready);
        stream.yield(9);  // every later yield drops too
        // finish keeps the two buffered elements ahead of the end marker, and terminate drops
        // them. Neither case keeps 3, the second producer's 1, or 9.
        const auto expected = terminate ? std::vector<std::optional<int>> {std::nullopt}
                                        : std::vector<std::optional<int>> {1, 2, std::nullopt};
        EXPECT_EQ(drain(stream), expected);
    }
}

TEST(BackpressuredStream, ManyProducersLoseNothing)
{
    // Four producers each yield 1 to 500 into a buffer of 3, so their yields contend and block
    // while the consumer takes all 2000 one at a time.
    Stream stream(3);
    std::vector<std::unique_ptr<Producer>> producers;
    for (int i = 0; i < 4; ++i) {
        producers.push_back(std::make_unique<Producer>(stream, 500));
        producers.back()->start();
    }
    // Indexed by value, with slot 0 unused; each value must arrive exactly four times, once per
    // producer, with none lost or repeated.
    std::vector<int> seen(501, 0);
    for (int received = 0; received < 4 * 500; ++received) {
        const std::optional<int> element = take(stream);
        ASSERT_TRUE(element);
        ++seen[*element];
    }
    for (int i = 1; i <= 500; ++i)
        ASSERT_EQ(seen[i], 4) << i;
}

}  // namespace
