/*
 * Tests SerialExecutor, which runs posted closures one at a time, in posting order, on a single
 * worker thread separate from the caller. Destroying it runs everything still queued before it
 * stops, which is why the tests read their results only after the executor's scope ends. run()
 * wraps a closure in an awaitable: the closure runs on the worker, and its result or exception is
 * delivered to the awaiting coroutine back on the GUI thread, which QCoro::waitFor drives until
 * the task completes.
 */
#include "services/scheduling/SerialExecutor.h"

#include <QCoreApplication>
#include <QCoroTask>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Bound on waiting for each posting thread, so a hang fails instead of blocking the test run.
constexpr std::chrono::seconds kHang {20};

TEST(SerialExecutor, RunsClosuresOneAtATimeInOrderOnOneOtherThread)
{
    std::vector<int> order;  // touched by the worker only, read after it has stopped
    std::vector<std::thread::id> threads;
    {
        SerialExecutor executor;
        for (int i = 0; i < 200; ++i) {
            // i is captured by value, the vectors by reference; only the worker thread writes
            // them.
            executor.post([&, i] {
                order.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
        }
    }  // runs what is queued, then stops
    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(order[std::size_t(i)], i);
    EXPECT_NE(threads.front(), std::this_thread::get_id());
    EXPECT_TRUE(std::all_of(threads.begin(), threads.end(),
                            [&](std::thread::id t) { return t == threads.front(); }));
}

TEST(SerialExecutor, PostsFromManyThreadsAllRun)
{
    std::atomic<int> ran {0};
    {
        SerialExecutor executor;
        std::vector<std::future<void>> posters;
        for (int t = 0; t < 4; ++t) {
            // Four threads posting 250 closures each; the executor's destruction drains them all,
            // so ran is 1000.
            posters.push_back(std::async(std::launch::async, [&] {
                for (int i = 0; i < 250; ++i)
                    executor.post([&ran] { ++ran; });
            }));
        }
        // Every poster finishes before the executor is destroyed, so no post arrives while it
        // stops.
        for (std::future<void> &poster : posters)
            ASSERT_EQ(poster.wait_for(kHang), std::future_status::ready);
    }
    EXPECT_EQ(ran, 1000);
}

struct Awaited {
    int value = 0;
    bool workedOnWorker = false;
    bool resumedOnGuiThread = false;
    QString error;
};

QCoro::Task<Awaited> awaitWork(SerialExecutor &executor, bool fail)
{
    Awaited awaited;
    try {
        // An exception thrown in the closure is rethrown at this co_await and caught below like
        // any other.
        awaited.value = co_await executor.run([&executor, fail, &awaited] {
            awaited.workedOnWorker = executor.isWorkerThread();
            if (fail)
                throw std::runtime_error("disk gone");
            return 42;
        });
    } catch (const std::runtime_error &e) {
        awaited.error = QString::fromUtf8(e.what());
    }
    // After the await the coroutine is back on the GUI thread, the thread waitFor runs on.
    awaited.resumedOnGuiThread = QThread::currentThread() == qApp->thread();
    co_await executor.run([] {});  // a closure without a result
    co_return awaited;
}

TEST(SerialExecutor, ACoroutineAwaitsTheResultOnItsOwnThread)
{
    SerialExecutor executor;
    const Awaited awaited = QCoro::waitFor(awaitWork(executor, /*fail=*/false));
    EXPECT_EQ(awaited.value, 42);
    EXPECT_TRUE(awaited.workedOnWorker);
    EXPECT_TRUE(awaited.resumedOnGuiThread);
    EXPECT_TRUE(awaited.error.isEmpty());
}

TEST(SerialExecutor, AnExceptionReachesTheAwaitingCoroutine)
{
    SerialExecutor executor;
    const Awaited awaited = QCoro::waitFor(awaitWork(executor, /*fail=*/true));
    EXPECT_EQ(awaited.error, QString("disk gone"));
    EXPECT_TRUE(awaited.resumedOnGuiThread);
}

}  // namespace
