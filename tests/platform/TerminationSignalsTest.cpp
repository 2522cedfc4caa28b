// SIGTERM, SIGINT and SIGHUP reach the event loop as a Qt signal, so the
// program can save before it ends.

#include "platform/desktop/TerminationSignals.h"

#include <QSignalSpy>
#include <QTest>

#include <csignal>

#include <gtest/gtest.h>

namespace {

class TerminationSignalsTest : public testing::TestWithParam<int> { };

TEST_P(TerminationSignalsTest, ArrivesInTheEventLoopInsteadOfEndingTheProcess)
{
    TerminationSignals signals;
    ASSERT_TRUE(signals.isActive());
    QSignalSpy spy(&signals, &TerminationSignals::terminationRequested);
    ::raise(GetParam());
    ASSERT_TRUE(QTest::qWaitFor([&] { return spy.count() == 1; }, 5000));
    EXPECT_EQ(spy.at(0).at(0).toInt(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignalsTest, testing::Values(SIGTERM, SIGINT, SIGHUP));

TEST(TerminationSignalsLifetimeTest, ASecondObjectCanBeMadeAfterTheFirstIsGone)
{
    {
        TerminationSignals first;
    }
    TerminationSignals second;
    EXPECT_TRUE(second.isActive());
}

}  // namespace
