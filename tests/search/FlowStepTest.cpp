/*
 * Runs a two-step coroutine whose awaits go through flowStep with a stop token, opening two gates
 * by hand to decide when each step resumes and when stop is requested. A trace collects each
 * step's value and notes when the coroutine frame is destroyed. noteEnd reports whether the entry
 * returned or threw. Each parameter row gives the moment of the stop request, whether the first
 * step fails, and the values and ending the test expects.
 */
#include "search/store/FlowStep.h"
#include "search/store/Holding.h"
#include "support/Gate.h"

#include <gtest/gtest.h>

#include <coroutine>
#include <memory>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <vector>

namespace {

// Wraps the gate's awaiter in a task, so the first step awaits a Task and the second awaits a bare
// awaiter.
QCoro::Task<int> valueBehind(Gate &gate)
{
    co_return co_await gate.opening();
}

struct Trace {
    std::vector<int> values;
    bool unwound = false;
};

// Two steps: a task, then an awaiter awaited as it is.
QCoro::Task<> twoSteps(std::stop_token ending, Gate &first, Gate &second, Trace &trace)
{
    // Its destructor runs only when the coroutine frame is torn down, so every row can check that
    // the flow unwound, even one that stopped early.
    struct Unwind {
        Trace &trace;
        ~Unwind() { trace.unwound = true; }
    } unwind {trace};
    trace.values.push_back(co_await flowStep(ending, valueBehind(first)));
    trace.values.push_back(co_await flowStep(ending, second.opening()));
}

// How the flow's entry ended for its caller.
QCoro::Task<> noteEnd(QCoro::Task<> entry, std::string &end)
{
    try {
        co_await std::move(entry);
        end = "returned";
    } catch (const std::runtime_error &) {
        end = "threw";
    }
}

struct StepCase {
    const char *label;
    int endAfterOpening;  // gates opened before the end; 2: never ended
    bool firstFails;
    std::vector<int> values;
    std::string end;
};

class FlowStepEnds : public testing::TestWithParam<StepCase> { };

TEST_P(FlowStepEnds, WhereAnEndedCheckAfterTheAwaitWould)
{
    const StepCase &c = GetParam();
    std::stop_source ending;
    Gate first;
    Gate second;
    Trace trace;
    std::string end;
    auto owner = std::make_shared<int>(0);
    QCoro::Task<> noting = noteEnd(
        holding(owner, [&] { return twoSteps(ending.get_token(), first, second, trace); }), end);

    // In each round the stop request, if due, comes before that round's gate opens. For the row
    // with 1: the first gate opens with 1, so 1 is recorded, and only then is stop requested.
    for (int opened = 0; opened < 2; ++opened) {
        if (opened == c.endAfterOpening)
            ending.request_stop();
        // The second gate is opened only while noteEnd has not yet recorded an ending.
        if (opened == 0)
            first.open(1, c.firstFails);
        else if (end.empty())
            second.open(2);
    }

    EXPECT_EQ(trace.values, c.values);
    EXPECT_EQ(end, c.end);
    EXPECT_TRUE(trace.unwound);
    EXPECT_TRUE(noting.isReady());
}

// With endAfterOpening 0, the stop comes before the first gate opens, so its value is never
// recorded and the flow returns. A failing first step is still rethrown even when stop was already
// requested.
INSTANTIATE_TEST_SUITE_P(
    Ends, FlowStepEnds,
    testing::Values(
        StepCase {"endedBeforeTheFirstResumesEndsThereQuietly", 0, false, {}, "returned"},
        StepCase {"endedBetweenKeepsTheFirstValueOnly", 1, false, {1}, "returned"},
        StepCase {"neverEndedRunsEveryStep", 2, false, {1, 2}, "returned"},
        StepCase {"aFailureOfTheStepGoesBeforeTheEnd", 0, true, {}, "threw"},
        StepCase {"aFailureWithoutEndReachesTheCaller", 2, true, {}, "threw"}),
    [](const auto &info) { return std::string(info.param.label); });

}  // namespace
