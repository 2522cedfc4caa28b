// Every way of ending the program reaches the one quit sequence.

#include "app/QuitRequests.h"
#include "app/QuitCoordinator.h"
#include "support/ManualScheduler.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// The coordinator's quit action only counts, so each test can check that the quit sequence ran
// exactly once.
class QuitRequestsTest : public testing::Test {
protected:
    int quits = 0;
    ManualScheduler scheduler;
    QuitCoordinator coordinator {scheduler, [this] { ++quits; }};
    QuitRequests requests {coordinator};
};

TEST_F(QuitRequestsTest, ClosingTheWindowQuitsThroughTheFlushAndKeepsItUntilThen)
{
    QWidget window;
    requests.watchWindow(window);
    window.show();
    // The first close is refused and the window stays shown; the quit runs later, hence the wait
    // of up to five seconds.
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    ASSERT_TRUE(QTest::qWaitFor([this] { return quits == 1; }, 5000));
    // The quit closes the windows itself: refusing would cancel it.
    EXPECT_TRUE(window.close());
    EXPECT_EQ(quits, 1);
    // Watching the window turns this application-wide flag off; setting it back to Qt's default
    // keeps later tests in the process unaffected.
    EXPECT_FALSE(QGuiApplication::quitOnLastWindowClosed());
    QGuiApplication::setQuitOnLastWindowClosed(true);
}

TEST_F(QuitRequestsTest, ATerminationSignalQuitsOnce)
{
    requests.watchSignals();
    // A second, different termination signal follows at once; after pending events are handled the
    // count is still one.
    std::raise(SIGTERM);
    std::raise(SIGHUP);
    EXPECT_TRUE(QTest::qWaitFor([this] { return quits == 1; }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(quits, 1);
}

}  // namespace
