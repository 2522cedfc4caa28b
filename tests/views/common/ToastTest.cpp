/*
 * Tests the toast against a ManualScheduler, whose advance moves time by hand, so durations and
 * the slide-and-fade animation can be checked at exact moments; one last test uses the real
 * QtScheduler. With the defaults seen here, a showing lasts 1500 ms: 200 ms coming in, full until
 * 1300 ms, then 200 ms going out, after which it hides and emits expired once. A newer showing or
 * a dismiss must cancel the earlier timers, which pendingCount reaching zero confirms.
 */
#include "views/common/Toast.h"

#include "services/scheduling/QtScheduler.h"
#include "support/LabeledRow.h"
#include "support/ManualScheduler.h"
#include "support/WrappedLines.h"

#include <QLabel>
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
    // Declared after the scheduler and window it uses, so it is built after them and destroyed
    // before them.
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
    // The toast starts slideDistance below the position it was moved to, with presence 0. Halfway,
    // at 100 ms, both are partway, and at 200 ms it sits at the moved position fully present.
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
    // At 1000 ms the first showing has 500 ms left. The second showing restarts the full 1500 ms,
    // so the toast is still up at 2000 ms and hides only at 2500 ms.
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

struct FitCase : LabeledRow {
    QString text;
    bool cut;  // past the lines a toast takes
};

class ToastFit
    : public ToastTest
    , public testing::WithParamInterface<FitCase> { };

// A text wider than the room wraps, a name with no space in it too; one too
// long for the lines a toast takes keeps its beginning and its end. The text
// text() stays whole; without a limit the text keeps to one line.
TEST_P(ToastFit, TheTextWrapsWithinTheLimitAndKeepsItsEnds)
{
    const QString &text = GetParam().text;
    toast.setWidthLimit(240);
    toast.showMessage(text);
    EXPECT_LE(toast.width(), 240);
    EXPECT_EQ(toast.text(), text);
    const auto *label = toast.findChild<QLabel *>();
    ASSERT_NE(label, nullptr);
    const QStringList lines = toast.lines();
    EXPECT_LE(lines.size(), Toast::maxLines);
    EXPECT_TRUE(readableLines(lines, label->fontMetrics(), label->width(), text));
    // Spaces are removed before comparing because wrapping can drop them at line breaks. An uncut
    // text must still show every other character; a cut one must show an ellipsis (U+2026) and the
    // text's original ending.
    const QString shown = withoutSpaces(lines.join(QString()));
    if (GetParam().cut) {
        EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QStringLiteral(".txt”.")));
    } else {
        EXPECT_EQ(shown, withoutSpaces(text));
    }
    // With the limit lifted, even the 600-character text returns to a single line, so the width
    // limit alone causes the wrapping.
    toast.setWidthLimit(QWIDGETSIZE_MAX);
    EXPECT_EQ(toast.lines(), QStringList {text});
}

// The 60-character unbroken name still fits by breaking inside it; only the 600-character name
// runs past maxLines and is cut.
INSTANTIATE_TEST_SUITE_P(
    Texts, ToastFit,
    testing::Values(
        FitCase {{"short"}, QStringLiteral("Path copied"), false},
        FitCase {{"words"},
                 QStringLiteral("No application can open “a name with words in it.txt”."),
                 false},
        FitCase {{"unbroken"},
                 QStringLiteral("No application can open “%1.txt”.").arg(QString(60, u'x')),
                 false},
        FitCase {{"tooLong"},
                 QStringLiteral("No application can open “%1.txt”.").arg(QString(600, u'x')),
                 true}),
    rowName);

// The real timer of the program, once: the toast goes by itself.
TEST(ToastRealTime, HidesOnTheEventLoopsTimer)
{
    QtScheduler timers;
    QWidget window;
    window.show();
    // The 30 ms duration keeps the real-time run short; qWaitFor spins the event loop for up to 5
    // seconds until the toast hides.
    Toast toast(timers, &window, 30ms);
    toast.showMessage(QStringLiteral("Bookmark added"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toast.isVisible(); }, 5000));
}

}  // namespace
