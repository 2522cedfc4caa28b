#include "services/SerialExecutor.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

struct Step {
    int value = 0;
    std::thread::id worker;
    bool resumedOnGuiThread = false;
};

QCoro::Task<Step> runStep(SerialExecutor &executor, int value)
{
    Step step;
    step.value = co_await executor.run([value, &step] {
        step.worker = std::this_thread::get_id();
        return value;
    });
    step.resumedOnGuiThread = QThread::currentThread() == qApp->thread();
    co_return step;
}

TEST(SerialExecutor, RunsClosuresInOrderOnOneWorkerAndResumesOnTheGuiThread)
{
    SerialExecutor executor(QStringLiteral("test"));
    std::vector<int> order;
    std::vector<QCoro::Task<Step>> tasks;
    for (int i = 0; i < 20; ++i) {
        tasks.push_back(
            [](SerialExecutor &executor, std::vector<int> &order, int i) -> QCoro::Task<Step> {
                Step step = co_await runStep(executor, i);
                order.push_back(step.value);
                co_return step;
            }(executor, order, i));
    }
    std::vector<Step> steps;
    for (auto &task : tasks)
        steps.push_back(QCoro::waitFor(std::move(task)));
    std::vector<int> expected(20);
    for (int i = 0; i < 20; ++i)
        expected[std::size_t(i)] = i;
    EXPECT_EQ(order, expected);
    for (const Step &step : steps) {
        EXPECT_TRUE(step.resumedOnGuiThread);
        EXPECT_NE(step.worker, std::this_thread::get_id());
        EXPECT_EQ(step.worker, steps.front().worker);
    }
}

TEST(SerialExecutor, NeverRunsTwoClosuresAtOnce)
{
    SerialExecutor executor(QStringLiteral("test"));
    std::atomic<int> running {0};
    std::atomic<bool> overlapped {false};
    std::vector<QCoro::Task<>> tasks;
    for (int i = 0; i < 50; ++i) {
        tasks.push_back([](SerialExecutor &executor, std::atomic<int> &running,
                           std::atomic<bool> &overlapped) -> QCoro::Task<> {
            co_await executor.run([&] {
                if (running.fetch_add(1) != 0)
                    overlapped = true;
                std::this_thread::yield();
                running.fetch_sub(1);
            });
        }(executor, running, overlapped));
    }
    for (auto &task : tasks)
        QCoro::waitFor(std::move(task));
    EXPECT_FALSE(overlapped);
}

TEST(SerialExecutor, RethrowsAClosuresExceptionToTheAwaiter)
{
    SerialExecutor executor(QStringLiteral("test"));
    auto failing = [](SerialExecutor &executor) -> QCoro::Task<QString> {
        try {
            co_await executor.run([]() -> int { throw std::runtime_error("disk gone"); });
        } catch (const std::runtime_error &error) {
            co_return QString::fromUtf8(error.what());
        }
        co_return QString();
    };
    EXPECT_EQ(QCoro::waitFor(failing(executor)), "disk gone");
    // The worker survives the failure.
    auto after = [](SerialExecutor &executor) -> QCoro::Task<int> {
        co_return co_await executor.run([] { return 7; });
    };
    EXPECT_EQ(QCoro::waitFor(after(executor)), 7);
}

TEST(SerialExecutor, DestructionRunsWhatWasHandedInAndTheAwaitersStillResume)
{
    auto executor = std::make_unique<SerialExecutor>(QStringLiteral("test"));
    bool ran = false;
    bool resumed = false;
    auto task = [](SerialExecutor &executor, bool &ran, bool &resumed) -> QCoro::Task<> {
        co_await executor.run([&ran] { ran = true; });
        resumed = true;  // the executor is gone by now; nothing here touches it
    }(*executor, ran, resumed);
    executor.reset();
    EXPECT_TRUE(ran);
    QCoro::waitFor(std::move(task));
    EXPECT_TRUE(resumed);
}

}  // namespace
