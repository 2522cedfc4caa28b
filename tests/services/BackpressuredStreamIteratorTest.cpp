/*
 * Tests BackpressuredStreamIterator, which lets a coroutine on the GUI thread take elements from a
 * bounded BackpressuredStream fed from another thread. Producers run under std::async and call
 * yield, which waits while the stream is full. The consumer awaits next() until it returns
 * nullopt. The tests check that elements arrive in order on the GUI thread, and that a stop
 * request or destroying the iterator terminates the stream and releases a blocked producer.
 */
#include "services/scheduling/BackpressuredStreamIterator.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <numeric>
#include <thread>
#include <vector>

namespace {

using Stream = BackpressuredStream<int>;

// Upper bound on waiting for a producer; one still running after this counts as hung.
constexpr std::chrono::seconds kHang {20};

struct Consumed {
    std::vector<int> elements;
    bool alwaysOnGuiThread = true;
};

// Takes elements until the end; `stopAfter` requests a stop after that many.
QCoro::Task<Consumed> consume(std::shared_ptr<Stream> stream, std::stop_source stop,
                              int stopAfter = -1)
{
    Consumed consumed;
    BackpressuredStreamIterator<int> elements(stream, stop.get_token());
    while (std::optional<int> e = co_await elements.next()) {
        // Turns false if any resumption happens off the application's thread.
        consumed.alwaysOnGuiThread &= QThread::currentThread() == qApp->thread();
        consumed.elements.push_back(*e);
        if (int(consumed.elements.size()) == stopAfter)
            stop.request_stop();
    }
    co_return consumed;
}

std::future<void> produce(std::shared_ptr<Stream> stream, int count, bool finish)
{
    return std::async(std::launch::async, [stream, count, finish] {
        // Yields 1 to count in order; with a small capacity each yield may wait for the consumer
        // to take elements.
        for (int i = 1; i <= count; ++i)
            stream->yield(i);
        if (finish)
            stream->finish();
    });
}

TEST(BackpressuredStreamIterator, ACoroutineReceivesEverythingOnItsOwnThread)
{
    auto stream = Stream::create(4);
    // A capacity of 4 against 200 elements makes the producer wait many times.
    std::future<void> producer = produce(stream, 200, /*finish=*/true);
    const Consumed consumed = QCoro::waitFor(consume(stream, {}));
    std::vector<int> expected(200);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(consumed.elements, expected);
    EXPECT_TRUE(consumed.alwaysOnGuiThread);
    EXPECT_EQ(producer.wait_for(kHang), std::future_status::ready);
}

TEST(BackpressuredStreamIterator, AStopReleasesABlockedProducer)
{
    auto stream = Stream::create(2);
    // Never finished: only the stop can release the producer.
    std::future<void> producer = produce(stream, 50, /*finish=*/false);
    // The stop after the first element ends the loop. The producer never finishes and is blocked
    // at capacity 2, so it can only return because the stream terminated.
    const Consumed consumed = QCoro::waitFor(consume(stream, {}, /*stopAfter=*/1));
    EXPECT_EQ(consumed.elements, std::vector<int> {1});
    EXPECT_EQ(producer.wait_for(kHang), std::future_status::ready);
    EXPECT_TRUE(stream->isTerminated());
}

TEST(BackpressuredStreamIterator, AStopEndsAPendingNext)
{
    auto stream = Stream::create(2);
    std::stop_source stop;
    // Queued with zero delay, so it fires only once waitFor runs the event loop while next() is
    // pending with no producer at all.
    QTimer::singleShot(0, [&stop] { stop.request_stop(); });
    const Consumed consumed = QCoro::waitFor(consume(stream, stop));
    EXPECT_TRUE(consumed.elements.empty());
    EXPECT_TRUE(stream->isTerminated());
}

TEST(BackpressuredStreamIterator, GoingAwayTerminatesTheStream)
{
    auto stream = Stream::create(1);
    std::future<void> producer = produce(stream, 10, /*finish=*/false);
    {
        // The iterator is destroyed without next ever being called, which must still terminate the
        // stream.
        BackpressuredStreamIterator<int> elements(stream);
    }
    EXPECT_EQ(producer.wait_for(kHang), std::future_status::ready);
    EXPECT_TRUE(stream->isTerminated());
}

}  // namespace
