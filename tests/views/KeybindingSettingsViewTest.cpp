/*
 * Tests the keybinding settings view by acting as a user would. A click on a row's record button
 * starts recording for that command, and a synthetic key event goes to whatever widget has focus.
 * The test then checks the view's recording state, its per-command warnings, the key text shown,
 * and what the store and the saved settings hold. record() must come before press(), because
 * press() sends to the focused capture field that record() waits for. A parameter table runs free,
 * reserved, conflicting and modified keys against goToParent.
 */
#include "views/settings/KeybindingSettingsView.h"

#include "SettingsFixture.h"
#include "support/KeyPrinters.h"
#include "support/LabeledRow.h"

#include <QLabel>
#include <QPushButton>

namespace {

using KeyBinding::Command;

class KeybindingSettingsTest : public SettingsFixture {
protected:
    // The view is shown active at construction because every helper relies on
    // QApplication::focusWidget, which has no value for an inactive window.
    KeybindingSettingsTest() { showActive(view); }

    // The view's push buttons are indexed by the command's order. This assumes the record buttons
    // come before any other button, such as the reset button that the reset test takes as the last
    // one.
    QPushButton *recordButton(Command command) const
    {
        // The rows follow the rebindable commands' order.
        return view.findChildren<QPushButton *>("").at(commandInfo(command).key.order);
    }
    // Clicks the row's record button and waits until the key goes to the row.
    void record(Command command)
    {
        QTest::mouseClick(recordButton(command), Qt::LeftButton);
        // Recording has started only once focus reaches a KeyCaptureField, so the wait checks the
        // focused widget's class and not the view's state.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return QApplication::focusWidget()->inherits("KeyCaptureField"); }, 2000));
    }
    // With no text, the event's text byte comes from QTest::keyToAscii(key). With a text, only its
    // first character's Latin-1 byte is sent, so press(Qt::Key_X, Qt::ShiftModifier, "X") sends
    // 'X'.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}, const QString &text = {})
    {
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), key,
                            text.isEmpty() ? QTest::keyToAscii(key) : text.at(0).toLatin1(),
                            modifiers);
    }
    // A command with no warning yields an empty QString from value(), which is what the tests
    // compare against.
    QString warning(Command command) const { return view.warnings().value(rawValue(command)); }

    KeybindingSettingsView view {store, lang};
};

TEST_F(KeybindingSettingsTest, APlainFreeKeyIsStoredAndShown)
{
    record(Command::goToParent);
    EXPECT_EQ(view.recordingCommand(), Command::goToParent);
    EXPECT_TRUE(showsText(view, "keybindings.action.recording"));
    press(Qt::Key_F5);
    EXPECT_EQ(view.recordingCommand(), std::nullopt);
    EXPECT_FALSE(showsText(view, "keybindings.action.recording"));
    EXPECT_TRUE(showsText(view, "F5"));
    // The saved JSON holds the stored form of the key, not the "F5" label the row shows.
    EXPECT_EQ(savedSettings().value("keyBindings").toObject().value("goToParent").toString(),
              "\uF708");
    // The keyboard is back on the row's button, ready to record again.
    EXPECT_EQ(QApplication::focusWidget(), recordButton(Command::goToParent));
}

struct CaptureCase : LabeledRow {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    char text;
    QString warning;  // the key of the warning; "" when the key is accepted
    QString stored;  // the override stored for goToParent, "" for none
    // When set, the expected warning is formatted with this command's label through QString::arg.
    std::optional<Command> conflictWith = {};
};

class CaptureTable
    : public KeybindingSettingsTest
    , public testing::WithParamInterface<CaptureCase> { };

TEST_P(CaptureTable, StoresTheKeyOrWarnsAndEndsTheRecording)
{
    const CaptureCase &c = GetParam();
    // Other tests compare against bare text keys, such as "keybindings.warning.reserved". Loading
    // the English bundle here makes lang.text return real strings, so the conflict placeholder is
    // really filled.
    lang.setBundle(LanguageEnvironment::bundleForLanguage(AppLanguage::en));
    record(Command::goToParent);
    // The key is sent with the table's own text byte; for example, Key_Down carries 0.
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), c.key, c.text, c.modifiers);
    EXPECT_EQ(view.recordingCommand(), std::nullopt);
    QString expected = c.warning.isEmpty() ? QString() : lang.text(c.warning);
    if (c.conflictWith)  // the warning names the command that has the key
        expected = expected.arg(lang.text(KeyBinding::labelKey(*c.conflictWith)));
    EXPECT_EQ(warning(Command::goToParent), expected);
    if (!c.warning.isEmpty()) {
        EXPECT_TRUE(showsText(view, warning(Command::goToParent)));
    }
    // An accepted key that equals the command's own default stores no override, so value() returns
    // an empty string, as in ownDefaultRemovesTheOverride.
    EXPECT_EQ(store.settings().keyBindings.value("goToParent"), c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, CaptureTable,
    testing::Values(
        CaptureCase {"freeLetter", Qt::Key_Z, {}, 'z', "", "z"},
        CaptureCase {"ownDefaultRemovesTheOverride", Qt::Key_U, {}, 'u', "", ""},
        CaptureCase {"anotherCommandsKey",
                     Qt::Key_B,
                     {},
                     'b',
                     "keybindings.warning.conflict",
                     "",
                     Command::goBack},
        CaptureCase {"shiftNIsCreateFolders", Qt::Key_N, Qt::ShiftModifier, 'N',
                     "keybindings.warning.conflict", "", Command::createFolder},
        CaptureCase {
            "returnReserved", Qt::Key_Return, {}, '\r', "keybindings.warning.reserved", ""},
        CaptureCase {"escapeReserved", Qt::Key_Escape, {}, 27, "keybindings.warning.reserved", ""},
        CaptureCase {"downReserved", Qt::Key_Down, {}, 0, "keybindings.warning.reserved", ""},
        CaptureCase {"ctrlNeedsAPlainKey", Qt::Key_T, Qt::ControlModifier, 't',
                     "keybindings.warning.needsPlainKey", ""},
        CaptureCase {"altNeedsAPlainKey", Qt::Key_Z, Qt::AltModifier, 'z',
                     "keybindings.warning.needsPlainKey", ""}),
    rowName);

TEST_F(KeybindingSettingsTest, ALoneShiftKeepsTheRowRecording)
{
    record(Command::goBack);
    // A bare Shift press must not end the recording. The following Shift+X is then stored as "X",
    // with its case kept.
    QTest::keyPress(QApplication::focusWidget(), Qt::Key_Shift);
    EXPECT_EQ(view.recordingCommand(), Command::goBack);
    press(Qt::Key_X, Qt::ShiftModifier, "X");
    EXPECT_EQ(store.settings().keyBindings.value("goBack"), "X");
}

TEST_F(KeybindingSettingsTest, AWarningStaysUntilItsRowRecordsAgain)
{
    record(Command::goBack);
    press(Qt::Key_Space);
    record(Command::goForward);
    press(Qt::Key_Return);
    // Space and Return each leave a reserved-key warning, one per row. Recording goBack again
    // clears only goBack's warning.
    EXPECT_EQ(view.warnings().size(), 2);
    record(Command::goBack);
    EXPECT_EQ(warning(Command::goBack), QString());
    EXPECT_EQ(warning(Command::goForward), "keybindings.warning.reserved");
}

TEST_F(KeybindingSettingsTest, AnotherRowTakesOverTheRecordingAndALateEndChangesNothing)
{
    record(Command::goBack);
    record(Command::copyPath);
    EXPECT_EQ(view.recordingCommand(), Command::copyPath);
    // The late end names goBack, which no longer records, so nothing changes. The recording row
    // hides its record button while the other row shows its own.
    view.setRecording(Command::goBack, false);
    EXPECT_EQ(view.recordingCommand(), Command::copyPath);
    EXPECT_TRUE(recordButton(Command::goBack)->isVisible());
    EXPECT_FALSE(recordButton(Command::copyPath)->isVisible());
}

TEST_F(KeybindingSettingsTest, ACommandLeftWithoutAKeyShowsADash)
{
    record(Command::goBack);
    press(Qt::Key_F, {}, "f");  // goForward's default: taken, so goForward is unbound
    EXPECT_EQ(warning(Command::goBack), "keybindings.warning.conflict");
    // Binding "f" straight through the store takes goForward's default, which leaves goForward
    // without a key.
    store.setKeyBinding("f", Command::goBack);
    EXPECT_TRUE(showsText(view, "\u2014"));
}

TEST_F(KeybindingSettingsTest, ResetEndsRecordingClearsWarningsAndRestoresEveryKey)
{
    store.setKeyBinding("z", Command::goBack);
    record(Command::goForward);
    press(Qt::Key_Space);
    record(Command::copyPath);
    // The reset button is the last push button of the view.
    QTest::mouseClick(view.findChildren<QPushButton *>().last(), Qt::LeftButton);
    EXPECT_EQ(view.recordingCommand(), std::nullopt);
    EXPECT_TRUE(view.warnings().isEmpty());
    EXPECT_TRUE(store.settings().keyBindings.isEmpty());
    EXPECT_FALSE(savedSettings().value("keyBindings").toObject().contains("goBack"));
}

TEST_F(KeybindingSettingsTest, ShortcutsAreWrittenAsThisDesktopWritesThem)
{
    // The view lists 8 app shortcuts, written in the Ctrl+ form rather than with a symbol glyph.
    EXPECT_EQ(KeybindingSettingsView::appShortcutEntries().size(), 8);
    EXPECT_TRUE(showsText(view, "Ctrl+T"));
    EXPECT_TRUE(showsText(view, "Ctrl+,"));
    EXPECT_FALSE(showsText(view, "\u2318T"));
}

}  // namespace
