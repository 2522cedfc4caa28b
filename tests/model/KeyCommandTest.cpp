/*
 * Checks KeyCommand, a command kind with an optional payload: a SortKey for sortBy, a palette
 * index for assignTag. It also checks the name table, hashing, and the two entry points that read
 * raw key presses. fromKeyEvent turns a press into a command using fixed keys, modifier rules,
 * text-editing state and a KeyBindingMap. KeyCapture::fromKeyPress classifies a press recorded for
 * rebinding. Presses are built by typed, coded and nothingTyped, so each row states only
 * characters, key code and modifier bits.
 */
#include "support/KeyPrinters.h"

#include "model/keys/KeyBindingMap.h"
#include "model/keys/KeyCapture.h"
#include "model/keys/KeyCommand.h"
#include "model/keys/KeyCommandTable.h"
#include "model/keys/KeyPress.h"
#include "support/LabeledRow.h"

#include <QSet>

#include <gtest/gtest.h>

#include <unordered_set>

namespace {

using Overrides = QMap<QString, QString>;

// A press known only by its characters and modifier bits, with no key code.
KeyPress typed(const QString &characters, quint32 modifiers = 0)
{
    return {std::nullopt, modifiers, characters};
}

// A key that typed nothing (a dead key, for one).
KeyPress nothingTyped()
{
    return {};
}

// A press with a key code, used where the code takes part in the outcome, such as Return, Escape,
// Space and the arrows.
KeyPress coded(quint16 code, const QString &characters, quint32 modifiers = 0)
{
    return {code, modifiers, characters};
}

// Two commands are equal only with equal kind and payload. The sets show that both QSet and
// std::unordered_set accept KeyCommand and agree with that equality.
TEST(KeyCommand, EqualityAndHashingCoverThePayload)
{
    EXPECT_EQ(KeyCommand::sortBy(SortKey::size), KeyCommand::sortBy(SortKey::size));
    EXPECT_NE(KeyCommand::sortBy(SortKey::size), KeyCommand::sortBy(SortKey::kind));
    EXPECT_NE(KeyCommand::assignTag(1), KeyCommand::assignTag(2));
    // sortBy(name) carries payload 0, like every plain command.
    EXPECT_NE(KeyCommand::sortBy(SortKey::name), KeyCommand::Case::goToParent);
    // assignTag(0) and sortBy(name) both carry payload 0 but differ in kind.
    EXPECT_NE(KeyCommand::assignTag(0), KeyCommand::sortBy(SortKey::name));

    const QSet<KeyCommand> set {KeyCommand::sortBy(SortKey::size), KeyCommand::assignTag(3),
                                KeyCommand::Case::goBack};
    EXPECT_TRUE(set.contains(KeyCommand::assignTag(3)));
    EXPECT_FALSE(set.contains(KeyCommand::assignTag(4)));
    const std::unordered_set<KeyCommand> stdSet {KeyCommand::sortBy(SortKey::kind)};
    EXPECT_EQ(stdSet.count(KeyCommand::sortBy(SortKey::kind)), 1u);
    EXPECT_EQ(stdSet.count(KeyCommand::sortBy(SortKey::size)), 0u);
}

// sortKey and paletteIndex give a value only for their own kind, so callers can test the kind
// through the optional.
TEST(KeyCommand, PayloadsReadBackOnlyFromTheirCase)
{
    EXPECT_EQ(KeyCommand::sortBy(SortKey::dateModified).sortKey(), SortKey::dateModified);
    EXPECT_EQ(KeyCommand::sortBy(SortKey::dateModified).paletteIndex(), std::nullopt);
    EXPECT_EQ(KeyCommand::assignTag(7).paletteIndex(), 7);
    EXPECT_EQ(KeyCommand::assignTag(7).sortKey(), std::nullopt);
    EXPECT_EQ(KeyCommand(KeyCommand::Case::goBack).sortKey(), std::nullopt);
}

// plainCommands lists every case after sortBy and assignTag, which hold values 0 and 1, in case
// order: element i has kind i + 2, 29 in all.
TEST(KeyCommand, PlainCommandsFollowTheCaseOrder)
{
    const auto &plain = KeyCommand::plainCommands();
    ASSERT_EQ(plain.size(), 29u);
    for (std::size_t i = 0; i < plain.size(); ++i)
        EXPECT_EQ(static_cast<std::size_t>(plain[i].kind()), i + 2) << i;
    EXPECT_EQ(plain.front(), KeyCommand::Case::goToParent);
    EXPECT_EQ(plain.back(), KeyCommand::Case::toggleThumbnailPanel);
}

TEST(KeyCommand, CasesAreNamedAfterThemselvesAndReadBack)
{
    // Logs show these names, and a rebindable command's override is stored
    // under its name: a row with a wrong name loses the user's keys.
    const QString spaced = QStringLiteral(
        "sortBy assignTag goToParent openSelection goBack goForward toggleHidden copyPath "
        "openInTerminal renameSelection toggleMark clearMarks deleteMarked moveMarked "
        "copyMarked clearTag startFuzzySearch addBookmark prevTab nextTab createFile "
        "createFolder openContextMenu sendToClaudeCode showHelp openViewOptions cycleGroup "
        "previewSelection sortCycle cycleTag toggleThumbnailPanel");
    // Splitting on single spaces gives one name per case in declaration order, to be matched
    // position by position.
    const QStringList names = spaced.split(QLatin1Char(' '));
    const auto cases = allCases<KeyCommand::Case>();
    ASSERT_EQ(qsizetype(cases.size()), names.size());
    // Each case's value must equal its position, so the list order is also the numeric order. Each
    // name must both be case i's raw value and parse back to it, and 'GoBack' shows parsing is
    // case-sensitive.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(std::size_t(cases[i]), i);
        EXPECT_EQ(rawValue(cases[i]), names[qsizetype(i)]);
        EXPECT_EQ(fromRawValue<KeyCommand::Case>(names[qsizetype(i)]), cases[i]);
    }
    EXPECT_EQ(fromRawValue<KeyCommand::Case>("GoBack"), std::nullopt);
}

// --- Key press to command ---------------------------------------------------

struct EventCase : LabeledRow {
    KeyPress press;
    // Whether a text field is being edited; while it is, every key passes on to it.
    TextEditing editing;
    Overrides overrides;
    std::optional<KeyCommand> expected;
};

class FromKeyEvent : public testing::TestWithParam<EventCase> { };

TEST_P(FromKeyEvent, GivesTheCommandOrPassesTheKeyOn)
{
    const EventCase &c = GetParam();
    // nullopt means the press is not taken as a command and passes on to whatever handles it next.
    EXPECT_EQ(KeyCommand::fromKeyEvent(c.press, c.editing, KeyBindingMap {c.overrides}),
              c.expected);
}

// Shorthand for rows where no text field is being edited.
constexpr auto idle = TextEditing::inactive;

// An active text field takes everything. Command, Option or Control passes a press on, even
// Return. Return, Space and Escape map to fixed commands before bindings are read, so binding
// those keys has no effect. Shifted up and down arrows pass on for selection even when bound,
// while plain down and shifted left are looked up. Shift alone does not block lookup: 'N' and '?'
// still match.
INSTANTIATE_TEST_SUITE_P(
    Rules, FromKeyEvent,
    testing::Values(
        EventCase {"boundLetter", typed("u"), idle, {}, KeyCommand::Case::goToParent},
        EventCase {
            "shiftedLetter", typed("N", KeyPress::shift), idle, {}, KeyCommand::Case::createFolder},
        EventCase {
            "shiftedSymbol", typed("?", KeyPress::shift), idle, {}, KeyCommand::Case::showHelp},
        EventCase {"unboundLetter", typed("z"), idle, {}, std::nullopt},
        EventCase {"noCharacters", nothingTyped(), idle, {}, std::nullopt},
        EventCase {"rebound", typed("u"), idle, {{"goBack", "u"}}, KeyCommand::Case::goBack},
        EventCase {"returnOpens",
                   coded(KeyPress::returnKey, "\r"),
                   idle,
                   {},
                   KeyCommand::Case::openSelection},
        EventCase {"escapeClearsMarks",
                   coded(KeyPress::escape, "\u001B"),
                   idle,
                   {},
                   KeyCommand::Case::clearMarks},
        EventCase {
            "spaceMarks", coded(KeyPress::space, " "), idle, {}, KeyCommand::Case::toggleMark},
        EventCase {"spaceBeatsABindingOfSpace",
                   coded(KeyPress::space, " "),
                   idle,
                   {{"goBack", " "}},
                   KeyCommand::Case::toggleMark},
        EventCase {"returnBeatsABindingOfReturn",
                   coded(KeyPress::returnKey, "\r"),
                   idle,
                   {{"goBack", "\r"}},
                   KeyCommand::Case::openSelection},
        EventCase {"commandReturnPassesOn",
                   coded(KeyPress::returnKey, "\r", KeyPress::command),
                   idle,
                   {},
                   std::nullopt},
        EventCase {"commandLetterPassesOn", typed("u", KeyPress::command), idle, {}, std::nullopt},
        EventCase {"optionLetterPassesOn", typed("u", KeyPress::option), idle, {}, std::nullopt},
        EventCase {"controlLetterPassesOn", typed("u", KeyPress::control), idle, {}, std::nullopt},
        EventCase {"shiftDownExtendsSelection",
                   coded(KeyPress::downArrow, "\uF701", KeyPress::shift),
                   idle,
                   {{"goToParent", "\uF701"}},
                   std::nullopt},
        EventCase {"shiftUpExtendsSelection",
                   coded(KeyPress::upArrow, "\uF700", KeyPress::shift),
                   idle,
                   {{"goToParent", "\uF700"}},
                   std::nullopt},
        EventCase {"plainDownIsLookedUp",
                   coded(KeyPress::downArrow, "\uF701"),
                   idle,
                   {{"goToParent", "\uF701"}},
                   KeyCommand::Case::goToParent},
        EventCase {"shiftLeftIsLookedUp",
                   coded(123, "\uF702", KeyPress::shift),
                   idle,
                   {{"goBack", "\uF702"}},
                   KeyCommand::Case::goBack},
        EventCase {"textFieldTakesLetters", typed("u"), TextEditing::active, {}, std::nullopt},
        EventCase {"textFieldTakesReturn",
                   coded(KeyPress::returnKey, "\r"),
                   TextEditing::active,
                   {},
                   std::nullopt}),
    rowName);

// --- Key capture ------------------------------------------------------------

struct CaptureCase : LabeledRow {
    KeyPress press;
    KeyCapture expected;
};

class CaptureFromKeyPress : public testing::TestWithParam<CaptureCase> { };

TEST_P(CaptureFromKeyPress, ClassifiesTheRecordedPress)
{
    // fromKeyPress checks modifiers first, so Command-Space is modifierOnly rather than reserved.
    EXPECT_EQ(KeyCapture::fromKeyPress(GetParam().press), GetParam().expected);
}

// Characters are kept as typed, so shift keeps 'N' apart from 'n'. Space, Return, Escape, up and
// down (with or without shift), and presses with no characters are reserved. Left is not reserved,
// so it can be bound, matching fromKeyEvent looking it up.
INSTANTIATE_TEST_SUITE_P(
    Rules, CaptureFromKeyPress,
    testing::Values(
        CaptureCase {"letter", typed("x"), KeyCapture::character("x")},
        CaptureCase {"shiftKeepsTheCapital", typed("N", KeyPress::shift),
                     KeyCapture::character("N")},
        CaptureCase {"functionKey", typed("\uF708"), KeyCapture::character("\uF708")},
        CaptureCase {"commandK", typed("k", KeyPress::command), KeyCapture::modifierOnly()},
        CaptureCase {"optionX", typed("x", KeyPress::option), KeyCapture::modifierOnly()},
        CaptureCase {"controlX", typed("x", KeyPress::control), KeyCapture::modifierOnly()},
        CaptureCase {"commandSpaceIsModifierFirst", coded(KeyPress::space, " ", KeyPress::command),
                     KeyCapture::modifierOnly()},
        CaptureCase {"space", coded(KeyPress::space, " "), KeyCapture::reserved()},
        CaptureCase {"return", coded(KeyPress::returnKey, "\r"), KeyCapture::reserved()},
        CaptureCase {"escape", coded(KeyPress::escape, "\u001B"), KeyCapture::reserved()},
        // The pane moves the cursor with these before any binding is read.
        CaptureCase {"up", coded(KeyPress::upArrow, "\uF700"), KeyCapture::reserved()},
        CaptureCase {"shiftDown", coded(KeyPress::downArrow, "\uF701", KeyPress::shift),
                     KeyCapture::reserved()},
        CaptureCase {"left", coded(123, "\uF702"), KeyCapture::character("\uF702")},
        CaptureCase {"noCharacters", nothingTyped(), KeyCapture::reserved()},
        CaptureCase {"emptyCharacters", typed(""), KeyCapture::reserved()}),
    rowName);

TEST(KeyCapture, EqualityComparesCaseAndText)
{
    // Capture equality is canonical on the text, case-sensitive, and tells the two non-character
    // outcomes apart.
    EXPECT_EQ(KeyCapture::character("\u00e9"), KeyCapture::character("e\u0301"));
    EXPECT_NE(KeyCapture::character("a"), KeyCapture::character("A"));
    EXPECT_NE(KeyCapture::reserved(), KeyCapture::modifierOnly());
}

}  // namespace
