#include "views/common/Toast.h"

#include "services/scheduling/QtScheduler.h"
#include "support/ManualScheduler.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

class ToastTest : public testing::Test {
protected:
    ManualScheduler scheduler;
    QWidget window;
    Toast toast {scheduler, &window};

    void SetUp() override { window.show(); }
};

TEST_F(ToastTest, HidesItselfAfterItsDuration)
{
    QSignalSpy expired(&toast, &Toast::expired);
    toast.showMessage(QStringLiteral("Path copied"));
    EXPECT_TRUE(toast.isVisible());
    EXPECT_EQ(toast.text(), QStringLiteral("Path copied"));
    scheduler.advance(1499ms);
    EXPECT_TRUE(toast.isVisible());
    scheduler.advance(1ms);
    EXPECT_FALSE(toast.isVisible());
    EXPECT_EQ(expired.size(), 1);
}

TEST_F(ToastTest, SlidesUpAndFadesInAndOutInAFifthOfASecond)
{
    toast.move(40, 100);
    toast.showMessage(QStringLiteral("Path copied"));
    EXPECT_EQ(toast.presence(), 0);
    EXPECT_EQ(toast.pos(), QPoint(40, 100 + Toast::slideDistance));
    scheduler.advance(100ms);
    EXPECT_GT(toast.presence(), 0.3);
    EXPECT_LT(toast.presence(), 0.7);
    EXPECT_GT(toast.pos().y(), 100);
    EXPECT_LT(toast.pos().y(), 100 + Toast::slideDistance);
    scheduler.advance(100ms);
    EXPECT_EQ(toast.presence(), 1);
    EXPECT_EQ(toast.pos(), QPoint(40, 100));
    // Out the same way, ending with the duration.
    scheduler.advance(1100ms);
    EXPECT_EQ(toast.presence(), 1);
    scheduler.advance(100ms);
    EXPECT_GT(toast.presence(), 0.3);
    EXPECT_LT(toast.presence(), 0.7);
    EXPECT_TRUE(toast.isVisible());
    scheduler.advance(100ms);
    EXPECT_FALSE(toast.isVisible());
    EXPECT_EQ(toast.presence(), 0);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(ToastTest, ANewerShowingOwnsTheTimer)
{
    QSignalSpy expired(&toast, &Toast::expired);
    toast.showMessage(QStringLiteral("one"));
    scheduler.advance(1000ms);
    toast.showMessage(QStringLiteral("two"));
    scheduler.advance(1000ms);
    EXPECT_TRUE(toast.isVisible()) << "the first showing's timer must not hide the second";
    EXPECT_EQ(expired.size(), 0);
    scheduler.advance(500ms);
    EXPECT_FALSE(toast.isVisible());
    EXPECT_EQ(expired.size(), 1);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(ToastTest, DismissingDropsTheTimer)
{
    QSignalSpy expired(&toast, &Toast::expired);
    toast.showMessage(QStringLiteral("one"));
    toast.dismiss();
    EXPECT_FALSE(toast.isVisible());
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    EXPECT_EQ(expired.size(), 0);
}

// The real timer of the program, once: the toast goes by itself.
TEST(ToastRealTime, HidesOnTheEventLoopsTimer)
{
    QtScheduler timers;
    QWidget window;
    window.show();
    Toast toast(timers, &window, 30ms);
    toast.showMessage(QStringLiteral("Bookmark added"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toast.isVisible(); }, 5000));
}

}  // namespace
