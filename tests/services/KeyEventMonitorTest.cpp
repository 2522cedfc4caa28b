/*
 * Checks with GoogleTest and QTest that a KeyEventMonitor, built from a function returning the
 * watched window and a handler returning a disposition, hands presses of that window to the
 * handler and keeps consumed presses from widgets. Each test sends keys with QTest and compares
 * the keys the handler saw with the keys each RecordingWidget received. One fixture uses two
 * top-level windows. The other puts a focused child inside the host to check that a press is
 * handed only once on its way from window to focus widget.
 */
#include "services/keys/KeyEventMonitor.h"

#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Logs each press that reaches the widget, so a test can tell whether the monitor let it through.
class RecordingWidget final : public QWidget {
public:
    QList<int> pressed;

protected:
    void keyPressEvent(QKeyEvent *event) override { pressed << event->key(); }
};

// A window with the monitor, and a second window beside it. The handler
// consumes "j" and lets every other key pass.
class KeyEventMonitorTest : public testing::Test {
protected:
    void SetUp() override
    {
        host.show();
        other.show();
        // Both widgets must be shown to get a window handle; without one the key clicks below
        // would target a null window.
        ASSERT_TRUE(host.windowHandle() && other.windowHandle());
    }

    // Records every key offered and consumes only J, so the consume and pass-on paths show up as a
    // difference between handled and the widgets' pressed lists.
    KeyEventMonitor::Disposition handle(QKeyEvent &event)
    {
        handled << event.key();
        return event.key() == Qt::Key_J ? KeyEventMonitor::Disposition::consume
                                        : KeyEventMonitor::Disposition::passOn;
    }

    RecordingWidget host;
    RecordingWidget other;
    QList<int> handled;
    // Declared last, so it is destroyed before the widgets and the list that its lambdas reach
    // into.
    KeyEventMonitor monitor {[this] { return host.windowHandle(); },
                             [this](QKeyEvent &event) { return handle(event); }};
};

TEST_F(KeyEventMonitorTest, ConsumedPressesNeverReachTheWindowsWidgets)
{
    monitor.install();
    QTest::keyClick(host.windowHandle(), Qt::Key_J);
    QTest::keyClick(host.windowHandle(), Qt::Key_K);
    EXPECT_EQ(handled, (QList<int> {Qt::Key_J, Qt::Key_K}));
    // K was passed on and reached the widget; J was consumed and did not.
    EXPECT_EQ(host.pressed, QList<int> {Qt::Key_K});
}

TEST_F(KeyEventMonitorTest, PressesOfAnotherWindowPassWithoutTheHandler)
{
    monitor.install();
    QTest::keyClick(other.windowHandle(), Qt::Key_J);
    EXPECT_TRUE(handled.isEmpty());
    // A press of a window other than the one the getter returns goes straight to that window's
    // widgets.
    EXPECT_EQ(other.pressed, QList<int> {Qt::Key_J});
}

TEST_F(KeyEventMonitorTest, HostInNoWindowLetsEveryPressPass)
{
    // A getter returning null leaves no window to watch, so the handler is never called.
    KeyEventMonitor homeless([] { return nullptr; },
                             [this](QKeyEvent &event) { return handle(event); });
    homeless.install();
    QTest::keyClick(host.windowHandle(), Qt::Key_J);
    EXPECT_TRUE(handled.isEmpty());
    EXPECT_EQ(host.pressed, QList<int> {Qt::Key_J});
}

TEST_F(KeyEventMonitorTest, InstallingTwiceKeepsOneMonitorAndUninstallStopsIt)
{
    monitor.install();
    monitor.install();
    QTest::keyClick(host.windowHandle(), Qt::Key_K);
    // The second install adds no second hook: K is handed once, not twice.
    EXPECT_EQ(handled, QList<int> {Qt::Key_K});

    monitor.uninstall();
    EXPECT_FALSE(monitor.isInstalled());
    QTest::keyClick(host.windowHandle(), Qt::Key_J);
    EXPECT_EQ(handled, QList<int> {Qt::Key_K});
    // After uninstall, J is neither handed nor consumed, so the host receives it after the earlier
    // K.
    EXPECT_EQ(host.pressed, (QList<int> {Qt::Key_K, Qt::Key_J}));
}

TEST_F(KeyEventMonitorTest, NothingIsHandedBeforeInstall)
{
    QTest::keyClick(host.windowHandle(), Qt::Key_J);
    EXPECT_TRUE(handled.isEmpty());
    EXPECT_EQ(host.pressed, QList<int> {Qt::Key_J});
}

TEST_F(KeyEventMonitorTest, ANewHandlerTakesOverTheSameMonitor)
{
    monitor.install();
    QList<int> second;
    // Replacing the handler on an installed monitor takes effect at once: the fixture's handler
    // sees nothing and this one consumes K.
    monitor.setHandler([&second](QKeyEvent &event) {
        second << event.key();
        return KeyEventMonitor::Disposition::consume;
    });
    QTest::keyClick(host.windowHandle(), Qt::Key_K);
    EXPECT_TRUE(handled.isEmpty());
    EXPECT_EQ(second, QList<int> {Qt::Key_K});
    EXPECT_TRUE(host.pressed.isEmpty());
}

TEST_F(KeyEventMonitorTest, OnlyPressesAreHandedNotReleases)
{
    monitor.install();
    QTest::keyPress(host.windowHandle(), Qt::Key_K);
    QTest::keyRelease(host.windowHandle(), Qt::Key_K);
    // keyPress and keyRelease send separate events; the list holds one K because only the press is
    // handed.
    EXPECT_EQ(handled, QList<int> {Qt::Key_K});
}

TEST_F(KeyEventMonitorTest, DestroyedMonitorHandsNothing)
{
    auto shortLived = std::make_unique<KeyEventMonitor>(
        [this] { return host.windowHandle(); }, [this](QKeyEvent &event) { return handle(event); });
    shortLived->install();
    // Destroying the monitor while it is installed must stop it from handing the J sent next.
    shortLived.reset();
    QTest::keyClick(host.windowHandle(), Qt::Key_J);
    EXPECT_TRUE(handled.isEmpty());
}

// Presses sent straight to the focus widget (no window receipt first) reach
// the handler once, at the focus widget, not again at its parents; a press
// of the window is not handed again at the focus widget it goes on to.
class KeyEventMonitorFocusTest : public testing::Test {
protected:
    void SetUp() override
    {
        child.setParent(&host);
        child.setFocusPolicy(Qt::StrongFocus);
        host.show();
        host.activateWindow();
        // Focus can only go to a child of an active window, so the test waits for activation and
        // then up to 5000 ms for focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
        child.setFocus();
        ASSERT_TRUE(QTest::qWaitFor([this] { return child.hasFocus(); }, 5000));
        monitor.install();
    }

    RecordingWidget host;
    RecordingWidget child;
    QList<int> handled;
    KeyEventMonitor monitor {[this] { return host.windowHandle(); },
                             [this](QKeyEvent &event) {
                                 handled << event.key();
                                 return event.key() == Qt::Key_J
                                     ? KeyEventMonitor::Disposition::consume
                                     : KeyEventMonitor::Disposition::passOn;
                             }};
};

TEST_F(KeyEventMonitorFocusTest, APressSentToTheFocusWidgetIsHandedOnce)
{
    // keyClick on the child delivers straight to the focus widget. K is handed once and passed on;
    // J below is handed and consumed.
    QTest::keyClick(&child, Qt::Key_K);
    EXPECT_EQ(handled, QList<int> {Qt::Key_K});
    EXPECT_EQ(child.pressed, QList<int> {Qt::Key_K});

    QTest::keyClick(&child, Qt::Key_J);
    EXPECT_EQ(handled, (QList<int> {Qt::Key_K, Qt::Key_J}));
    EXPECT_EQ(child.pressed, QList<int> {Qt::Key_K});
}

TEST_F(KeyEventMonitorFocusTest, APressOfTheWindowIsNotHandedAgainAtTheFocusWidget)
{
    QTest::keyClick(host.windowHandle(), Qt::Key_K);
    QTest::keyClick(host.windowHandle(), Qt::Key_K);
    // Each window press is handed once at the window, then reaches the focused child without being
    // handed again.
    EXPECT_EQ(handled, (QList<int> {Qt::Key_K, Qt::Key_K}));
    EXPECT_EQ(child.pressed, (QList<int> {Qt::Key_K, Qt::Key_K}));
}

TEST_F(KeyEventMonitorFocusTest, APressSentToAnotherWidgetIsNotTheFirstReceipt)
{
    // The host is not the focus widget and the press skipped the window, so this is no first
    // receipt and the handler is not called.
    QTest::keyClick(&host, Qt::Key_K);
    EXPECT_TRUE(handled.isEmpty());
}

}  // namespace
