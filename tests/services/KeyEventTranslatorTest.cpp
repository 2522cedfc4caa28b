/*
 * Checks that translateKeyEvent turns a Qt key press into the stored KeyPress vocabulary: an
 * optional key code, modifier flags and the characters typed. Key releases and bare modifier keys
 * give no press at all. One parameterized table covers how each Qt modifier and special key is
 * mapped. A second table passes the translated press on to KeyCommand::fromKeyEvent and
 * KeyCapture::fromKeyPress, so a change in the translation shows up where the pane and key capture
 * use it.
 */
#include "services/keys/KeyEventTranslator.h"

#include "support/KeyPrinters.h"

#include "model/keys/KeyBindingMap.h"
#include "model/keys/KeyCapture.h"
#include "model/keys/KeyCommand.h"
#include "support/LabeledRow.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

// One row of the translation table: the Qt key, modifiers and reported text build a QKeyEvent, and
// the last three fields are what the resulting KeyPress must hold.
struct TranslateCase : LabeledRow {
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;  // what Qt reports the key typed
    // Only keys with a dedicated code carry one: return, space, escape, up and down in the rows
    // below. Letters and the other named keys leave it empty and are told apart by their
    // characters.
    std::optional<quint16> expectedCode;
    quint32 expectedFlags;
    // Empty only when the press types nothing, as for a dead key; arrows, F-keys, Home and the
    // like get characters even though Qt reports no text for them.
    std::optional<QString> expectedCharacters;
};

class TranslateKeyEvent : public testing::TestWithParam<TranslateCase> { };

TEST_P(TranslateKeyEvent, SpeaksTheStoredVocabulary)
{
    const TranslateCase &c = GetParam();
    // Qt's text is passed in so the translator sees the same string a real event would carry.
    const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.text);
    const std::optional<KeyPress> press = translateKeyEvent(event);
    // Every row is a real key press, so a press must come out; the checks below dereference it.
    ASSERT_TRUE(press.has_value());
    EXPECT_EQ(press->keyCode, c.expectedCode);
    EXPECT_EQ(press->modifierFlags, c.expectedFlags);
    EXPECT_EQ(press->characters, c.expectedCharacters);
}

constexpr auto none = Qt::NoModifier;
constexpr quint32 noFlags = 0;

INSTANTIATE_TEST_SUITE_P(
    Keys, TranslateKeyEvent,
    testing::Values(
        TranslateCase {"letter", Qt::Key_U, none, "u", std::nullopt, noFlags, "u"},
        TranslateCase {"shiftLetter", Qt::Key_N, Qt::ShiftModifier, "N", std::nullopt,
                       KeyPress::shift, "N"},
        TranslateCase {"ctrlIsCommand", Qt::Key_K, Qt::ControlModifier, "\u000B", std::nullopt,
                       KeyPress::command, "\u000B"},
        TranslateCase {"altIsOption", Qt::Key_X, Qt::AltModifier, "x", std::nullopt,
                       KeyPress::option, "x"},
        TranslateCase {"superIsControl", Qt::Key_X, Qt::MetaModifier, "x", std::nullopt,
                       KeyPress::control, "x"},
        TranslateCase {"altGrIsNoModifier", Qt::Key_At, Qt::GroupSwitchModifier, "@", std::nullopt,
                       noFlags, "@"},
        TranslateCase {"return", Qt::Key_Return, none, "\r", KeyPress::returnKey, noFlags, "\r"},
        TranslateCase {"keypadEnterIsReturn", Qt::Key_Enter, Qt::KeypadModifier, "\r",
                       KeyPress::returnKey, noFlags, "\r"},
        TranslateCase {"space", Qt::Key_Space, none, " ", KeyPress::space, noFlags, " "},
        TranslateCase {"escape", Qt::Key_Escape, none, "\u001B", KeyPress::escape, noFlags,
                       "\u001B"},
        TranslateCase {"up", Qt::Key_Up, none, "", KeyPress::upArrow, noFlags, "\uF700"},
        TranslateCase {"shiftDown", Qt::Key_Down, Qt::ShiftModifier, "", KeyPress::downArrow,
                       KeyPress::shift, "\uF701"},
        TranslateCase {"left", Qt::Key_Left, none, "", std::nullopt, noFlags, "\uF702"},
        TranslateCase {"right", Qt::Key_Right, none, "", std::nullopt, noFlags, "\uF703"},
        TranslateCase {"f1", Qt::Key_F1, none, "", std::nullopt, noFlags, "\uF704"},
        TranslateCase {"f12", Qt::Key_F12, none, "", std::nullopt, noFlags, "\uF70F"},
        TranslateCase {"tab", Qt::Key_Tab, none, "\t", std::nullopt, noFlags, "\t"},
        TranslateCase {"backspaceIsDelete", Qt::Key_Backspace, none, "\b", std::nullopt, noFlags,
                       "\u007F"},
        TranslateCase {"deleteIsForwardDelete", Qt::Key_Delete, none, "\u007F", std::nullopt,
                       noFlags, "\uF728"},
        TranslateCase {"home", Qt::Key_Home, none, "", std::nullopt, noFlags, "\uF729"},
        TranslateCase {"end", Qt::Key_End, none, "", std::nullopt, noFlags, "\uF72B"},
        TranslateCase {"pageUp", Qt::Key_PageUp, none, "", std::nullopt, noFlags, "\uF72C"},
        TranslateCase {"pageDown", Qt::Key_PageDown, none, "", std::nullopt, noFlags, "\uF72D"},
        TranslateCase {"keypadDigit", Qt::Key_5, Qt::KeypadModifier, "5", std::nullopt, noFlags,
                       "5"},
        TranslateCase {"deadKeyTypesNothing", Qt::Key_Dead_Acute, none, "", std::nullopt, noFlags,
                       std::nullopt},
        TranslateCase {"japaneseText", Qt::Key_unknown, none, "\u3042", std::nullopt, noFlags,
                       "\u3042"}),
    rowName);

// Each parameter is a Qt key that is only a modifier or a lock key; pressed alone it must yield no
// KeyPress.
class ModifierKeyAlone : public testing::TestWithParam<int> { };

TEST_P(ModifierKeyAlone, IsNoKeyPress)
{
    const QKeyEvent event(QEvent::KeyPress, GetParam(), Qt::NoModifier);
    EXPECT_EQ(translateKeyEvent(event), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Keys, ModifierKeyAlone,
                         testing::Values(Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_AltGr,
                                         Qt::Key_Meta, Qt::Key_Super_L, Qt::Key_CapsLock));

// Only presses translate: the same U key that gives a press in the table gives nothing as a
// release.
TEST(TranslateKeyEvent, KeyReleaseIsNoKeyPress)
{
    const QKeyEvent release(QEvent::KeyRelease, Qt::Key_U, Qt::NoModifier, QStringLiteral("u"));
    EXPECT_EQ(translateKeyEvent(release), std::nullopt);
}

// From the Qt event through the translation to what the pane and key capture
// make of it.
struct EndToEndCase : LabeledRow {
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    // Empty when, with no bindings and no text editing, the press runs no command.
    std::optional<KeyCommand> command;
    // How key capture classifies the press: as a typed character, as KeyCapture::modifierOnly(),
    // or as KeyCapture::reserved().
    KeyCapture capture;
};

class KeyEventToRules : public testing::TestWithParam<EndToEndCase> { };

TEST_P(KeyEventToRules, GivesCommandAndCapture)
{
    const EndToEndCase &c = GetParam();
    const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.text);
    const std::optional<KeyPress> press = translateKeyEvent(event);
    ASSERT_TRUE(press.has_value());
    // An empty KeyBindingMap and inactive text editing leave only the defaults to decide the
    // command.
    EXPECT_EQ(KeyCommand::fromKeyEvent(*press, TextEditing::inactive, KeyBindingMap {}), c.command);
    EXPECT_EQ(KeyCapture::fromKeyPress(*press), c.capture);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyEventToRules,
    testing::Values(EndToEndCase {"u", Qt::Key_U, Qt::NoModifier, "u", KeyCommand::Case::goToParent,
                                  KeyCapture::character("u")},
                    EndToEndCase {"shiftN", Qt::Key_N, Qt::ShiftModifier, "N",
                                  KeyCommand::Case::createFolder, KeyCapture::character("N")},
                    EndToEndCase {"shiftSlashIsQuestionMark", Qt::Key_Question, Qt::ShiftModifier,
                                  "?", KeyCommand::Case::showHelp, KeyCapture::character("?")},
                    EndToEndCase {"ctrlK", Qt::Key_K, Qt::ControlModifier, "\u000B", std::nullopt,
                                  KeyCapture::modifierOnly()},
                    EndToEndCase {"altU", Qt::Key_U, Qt::AltModifier, "u", std::nullopt,
                                  KeyCapture::modifierOnly()},
                    EndToEndCase {"altGrBracket", Qt::Key_BracketLeft, Qt::GroupSwitchModifier, "[",
                                  KeyCommand::Case::prevTab, KeyCapture::character("[")},
                    EndToEndCase {"f5", Qt::Key_F5, Qt::NoModifier, "", std::nullopt,
                                  KeyCapture::character("\uF708")},
                    EndToEndCase {"keypadEnter", Qt::Key_Enter, Qt::KeypadModifier, "\r",
                                  KeyCommand::Case::openSelection, KeyCapture::reserved()},
                    EndToEndCase {"space", Qt::Key_Space, Qt::NoModifier, " ",
                                  KeyCommand::Case::toggleMark, KeyCapture::reserved()},
                    EndToEndCase {"escape", Qt::Key_Escape, Qt::NoModifier, "\u001B",
                                  KeyCommand::Case::clearMarks, KeyCapture::reserved()},
                    EndToEndCase {"shiftUp", Qt::Key_Up, Qt::ShiftModifier, "", std::nullopt,
                                  KeyCapture::reserved()},
                    EndToEndCase {"deadKey", Qt::Key_Dead_Grave, Qt::NoModifier, "", std::nullopt,
                                  KeyCapture::reserved()}),
    rowName);

}  // namespace
