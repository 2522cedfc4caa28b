/*
 * Tests KeyCaptureField in a small window beside a line edit. The fixture records the field's
 * onFinishRecording and onCapture calls in order, and its finish handler switches recording off as
 * a host would. The tests cover focus, which the field takes one event turn after recording starts
 * and gives up when recording ends. They also cover how a press while recording is classified as a
 * character, a reserved key or a modifier-only capture, and that a window shortcut does not fire
 * on it.
 */
#include "views/settings/KeyCaptureField.h"

#include "support/KeyPrinters.h"
#include "support/LabeledRow.h"

#include <QLineEdit>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A window with a text field beside the capture field, as the key-bindings
// tab has other controls beside it.
class KeyCaptureFieldTest : public testing::Test {
protected:
    KeyCaptureFieldTest()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(other);
        layout->addWidget(field);
        // Ending recording from the finish callback lets the tests check that the field drops the
        // focus after a capture.
        field->onFinishRecording = [this] {
            events << "finish";
            field->setRecording(false);
        };
        field->onCapture = [this](const KeyCapture &capture) {
            events << "capture";
            captures << capture;
        };
        window.show();
        window.activateWindow();
        // Focus only lands in an active window, so the focus checks below depend on this wait.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        // Focus starts on the line edit, so a test can see whether the field takes it away.
        other->setFocus();
    }

    void startRecording()
    {
        field->setRecording(true);
        // An ASSERT inside a helper only returns from the helper; the calling test goes on unless
        // it checks HasFatalFailure.
        ASSERT_TRUE(QTest::qWaitFor([this] { return field->hasFocus(); }, 5000));
    }

    QWidget window;
    // The layout reparents both widgets to window, which deletes them when it goes.
    QLineEdit *other = new QLineEdit;
    KeyCaptureField *field = new KeyCaptureField;
    QStringList events;
    QList<KeyCapture> captures;
};

TEST_F(KeyCaptureFieldTest, TakesNoFocusAndPassesKeysOnWhileNotRecording)
{
    EXPECT_EQ(field->focusPolicy(), Qt::NoFocus);
    QTest::keyClick(other, Qt::Key_Tab);
    EXPECT_FALSE(field->hasFocus());
    // Sent directly, since a NoFocus widget gets no routed key clicks; an unaccepted event means
    // the key goes on to the parent.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QCoreApplication::sendEvent(field, &press);
    EXPECT_FALSE(press.isAccepted());
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(KeyCaptureFieldTest, TakesTheFocusOneTurnAfterRecordingStarts)
{
    field->setRecording(true);
    // setRecording asks for the focus later, not at once.
    EXPECT_FALSE(field->hasFocus());
    startRecording();
}

TEST_F(KeyCaptureFieldTest, RecordingSwitchedOffBeforeTheFocusTurnLeavesTheFocusAlone)
{
    field->setRecording(true);
    field->setRecording(false);
    // Two turns of the event loop, so that any deferred focus request would have run.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(other->hasFocus());
    EXPECT_FALSE(field->hasFocus());
}

TEST_F(KeyCaptureFieldTest, EndingTheRecordingGivesUpTheFocus)
{
    startRecording();
    field->setRecording(false);
    EXPECT_FALSE(field->hasFocus());
}

TEST_F(KeyCaptureFieldTest, LosingTheFocusDoesNotEndTheRecording)
{
    startRecording();
    other->setFocus();
    QTest::keyClick(other, Qt::Key_X);
    EXPECT_TRUE(field->isRecording());
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(other->text(), "x");
}

struct PressCase : LabeledRow {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    KeyCapture expected;
    QString text = {};  // what the key types, when it types more than its name
};

class RecordedPress
    : public KeyCaptureFieldTest
    , public testing::WithParamInterface<PressCase> { };

TEST_P(RecordedPress, FinishesThenReportsTheClassifiedKey)
{
    startRecording();
    const PressCase &c = GetParam();
    if (c.text.isEmpty())
        QTest::keyClick(field, c.key, c.modifiers);
    else
        QTest::sendKeyEvent(QTest::Click, field, c.key, c.text, c.modifiers);
    // Finish comes before capture, so the recording is already off when the capture is handled.
    EXPECT_EQ(events, (QStringList {"finish", "capture"}));
    ASSERT_EQ(captures.size(), 1);
    EXPECT_EQ(captures.first(), GetParam().expected);
    EXPECT_FALSE(field->hasFocus());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, RecordedPress,
    testing::Values(
        PressCase {"letter", Qt::Key_N, Qt::NoModifier, KeyCapture::character("n")},
        PressCase {"shiftKeepsTheCapital", Qt::Key_N, Qt::ShiftModifier, KeyCapture::character("N"),
                   "N"},
        PressCase {"f5", Qt::Key_F5, Qt::NoModifier, KeyCapture::character("\uF708")},
        PressCase {"tabIsAKeyNotAFocusMove", Qt::Key_Tab, Qt::NoModifier,
                   KeyCapture::character("\t")},
        PressCase {"left", Qt::Key_Left, Qt::NoModifier, KeyCapture::character("\uF702")},
        PressCase {"returnReserved", Qt::Key_Return, Qt::NoModifier, KeyCapture::reserved()},
        PressCase {"keypadEnterReserved", Qt::Key_Enter, Qt::KeypadModifier,
                   KeyCapture::reserved()},
        PressCase {"spaceReserved", Qt::Key_Space, Qt::NoModifier, KeyCapture::reserved()},
        PressCase {"escapeDoesNotCancelQuietly", Qt::Key_Escape, Qt::NoModifier,
                   KeyCapture::reserved()},
        PressCase {"upReserved", Qt::Key_Up, Qt::NoModifier, KeyCapture::reserved()},
        PressCase {"shiftDownReserved", Qt::Key_Down, Qt::ShiftModifier, KeyCapture::reserved()},
        PressCase {"ctrlLetterNeedsAPlainKey", Qt::Key_T, Qt::ControlModifier,
                   KeyCapture::modifierOnly()},
        PressCase {"altLetterNeedsAPlainKey", Qt::Key_U, Qt::AltModifier,
                   KeyCapture::modifierOnly()},
        PressCase {"metaLetterNeedsAPlainKey", Qt::Key_U, Qt::MetaModifier,
                   KeyCapture::modifierOnly()},
        PressCase {"ctrlReturnIsModifierFirst", Qt::Key_Return, Qt::ControlModifier,
                   KeyCapture::modifierOnly()}),
    rowName);

TEST_F(KeyCaptureFieldTest, ALoneModifierKeepsRecordingUntilItsKey)
{
    startRecording();
    // Shift and Control pressed alone do not end the recording; the later Shift+? gives the
    // character, not a modifier-only capture.
    QTest::keyPress(field, Qt::Key_Shift);
    QTest::keyRelease(field, Qt::Key_Shift);
    QTest::keyPress(field, Qt::Key_Control);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_TRUE(field->isRecording());
    QTest::keyClick(field, Qt::Key_Question, Qt::ShiftModifier);
    ASSERT_EQ(captures.size(), 1);
    EXPECT_EQ(captures.first(), KeyCapture::character("?"));
}

TEST_F(KeyCaptureFieldTest, AltGrTypesACharacterAndIsNoModifier)
{
    startRecording();
    // GroupSwitchModifier stands for AltGr here, and the capture is the plain "[" character.
    QTest::keyClick(field, Qt::Key_BracketLeft, Qt::GroupSwitchModifier);
    ASSERT_EQ(captures.size(), 1);
    EXPECT_EQ(captures.first(), KeyCapture::character("["));
}

TEST_F(KeyCaptureFieldTest, AWindowShortcutDoesNotFireOnTheRecordedKey)
{
    int fired = 0;
    QShortcut shortcut(QKeySequence("Ctrl+W"), &window);
    QObject::connect(&shortcut, &QShortcut::activated, [&] { ++fired; });
    startRecording();
    // The field takes Ctrl+W while recording, so the shortcut never sees it, and the press becomes
    // a modifier-only capture.
    QTest::keyClick(field, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(fired, 0);
    ASSERT_EQ(captures.size(), 1);
    EXPECT_EQ(captures.first(), KeyCapture::modifierOnly());

    // Recording ended in the finish handler, so a press in the line edit reaches the shortcut
    // again.
    QTest::keyClick(other, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(fired, 1);  // and works again once recording ended
}

}  // namespace
