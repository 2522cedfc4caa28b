/*
 * Checks the rebindable-command layer. The first part is the fixed table of default key, raw name,
 * label key and KeyCommand per command. The second is KeyBindingMap, which layers user overrides
 * (raw name to key text) over those defaults. The map resolves conflicts so each command ends with
 * at most one key and no key serves two commands. command() looks characters up in that resolved
 * result, and validate() judges a recorded KeyCapture for one command against it. displayName
 * turns stored key text into what a keyboard legend shows. Key texts compare canonically
 * throughout, so a composed and a decomposed accent are one key.
 */
#include "support/KeyPrinters.h"

#include "model/keys/KeyBinding.h"
#include "model/keys/KeyBindingMap.h"
#include "support/LabeledRow.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

using KeyBinding::Command;
using Overrides = QMap<QString, QString>;

// One row of the default table: the command, its stored name, its default key, its label lookup
// key and the KeyCommand it maps to.
struct DefaultRow {
    Command command;
    const char *rawValue;
    const char *key;
    const char *labelKey;
    KeyCommand keyCommand;
};

// Names the row in gtest output by its raw name.
void PrintTo(const DefaultRow &row, std::ostream *out)
{
    *out << row.rawValue;
}

class DefaultBinding : public testing::TestWithParam<DefaultRow> { };

// Each row is checked both ways: raw name to command and back, and command to KeyCommand and back.
// The default key is checked through KeyBinding and through an empty KeyBindingMap.
TEST_P(DefaultBinding, HasItsKeyLabelAndCommand)
{
    const DefaultRow &row = GetParam();
    EXPECT_EQ(rawValue(row.command), row.rawValue);
    EXPECT_EQ(fromRawValue<Command>(row.rawValue), row.command);
    EXPECT_EQ(KeyBinding::defaultKey(row.command), row.key);
    EXPECT_EQ(KeyBinding::labelKey(row.command), row.labelKey);
    EXPECT_EQ(KeyBinding::keyCommand(row.command), row.keyCommand);
    EXPECT_EQ(KeyBinding::bindableCommand(row.keyCommand), row.command);
    EXPECT_EQ(KeyBindingMap {}.key(row.command), row.key);
    EXPECT_EQ(KeyBindingMap {}.command(row.key), row.keyCommand);
}

// The lambda names each instance after the raw name, so a failure shows as
// Table/DefaultBinding.HasItsKeyLabelAndCommand/goBack. 'N' and 'L' are separate defaults from 'n'
// and 'l' because keys are case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    Table, DefaultBinding,
    testing::Values(
        DefaultRow {Command::goToParent, "goToParent", "u", "nav.goToParent",
                    KeyCommand::Case::goToParent},
        DefaultRow {Command::goBack, "goBack", "b", "nav.goBack", KeyCommand::Case::goBack},
        DefaultRow {Command::goForward, "goForward", "f", "nav.goForward",
                    KeyCommand::Case::goForward},
        DefaultRow {Command::toggleHidden, "toggleHidden", ".", "nav.toggleHidden",
                    KeyCommand::Case::toggleHidden},
        DefaultRow {Command::copyPath, "copyPath", "p", "nav.copyPath", KeyCommand::Case::copyPath},
        DefaultRow {Command::openInTerminal, "openInTerminal", "t", "nav.openInTerminal",
                    KeyCommand::Case::openInTerminal},
        DefaultRow {Command::copyMarked, "copyMarked", "c", "nav.copyMarked",
                    KeyCommand::Case::copyMarked},
        DefaultRow {Command::moveMarked, "moveMarked", "m", "nav.moveMarked",
                    KeyCommand::Case::moveMarked},
        DefaultRow {Command::deleteMarked, "deleteMarked", "d", "nav.deleteMarked",
                    KeyCommand::Case::deleteMarked},
        DefaultRow {Command::renameSelection, "renameSelection", "r", "nav.rename",
                    KeyCommand::Case::renameSelection},
        DefaultRow {Command::openContextMenu, "openContextMenu", "k", "nav.openContextMenu",
                    KeyCommand::Case::openContextMenu},
        DefaultRow {Command::createFile, "createFile", "n", "nav.createFile",
                    KeyCommand::Case::createFile},
        DefaultRow {Command::startFuzzySearch, "startFuzzySearch", "s", "nav.fuzzySearch",
                    KeyCommand::Case::startFuzzySearch},
        DefaultRow {Command::previewSelection, "previewSelection", "l", "nav.preview",
                    KeyCommand::Case::previewSelection},
        DefaultRow {Command::openViewOptions, "openViewOptions", "v", "nav.viewOptions",
                    KeyCommand::Case::openViewOptions},
        DefaultRow {Command::cycleGroup, "cycleGroup", "g", "nav.cycleGroup",
                    KeyCommand::Case::cycleGroup},
        DefaultRow {Command::prevTab, "prevTab", "[", "nav.prevTab", KeyCommand::Case::prevTab},
        DefaultRow {Command::nextTab, "nextTab", "]", "nav.nextTab", KeyCommand::Case::nextTab},
        DefaultRow {Command::addBookmark, "addBookmark", "+", "nav.addBookmark",
                    KeyCommand::Case::addBookmark},
        DefaultRow {Command::createFolder, "createFolder", "N", "nav.createFolder",
                    KeyCommand::Case::createFolder},
        DefaultRow {Command::showHelp, "showHelp", "?", "nav.showHelp", KeyCommand::Case::showHelp},
        DefaultRow {Command::sortCycle, "sortCycle", "o", "nav.sortCycle",
                    KeyCommand::Case::sortCycle},
        DefaultRow {Command::cycleTag, "cycleTag", "y", "nav.cycleTag", KeyCommand::Case::cycleTag},
        DefaultRow {Command::clearTag, "clearTag", "h", "nav.clearTag", KeyCommand::Case::clearTag},
        DefaultRow {Command::toggleThumbnailPanel, "toggleThumbnailPanel", "L",
                    "nav.toggleThumbnailPanel", KeyCommand::Case::toggleThumbnailPanel}),
    [](const auto &info) { return std::string(info.param.rawValue); });

// With 25 rebindable commands, 25 distinct default keys prove no two defaults share a key, and the
// empty map then has one entry per command.
TEST(KeyBinding, DefaultsAreOnePerCommandAndAllDifferent)
{
    QSet<QString> keys;
    for (const Command command : rebindableCommands)
        keys.insert(KeyBinding::defaultKey(command));
    EXPECT_EQ(keys.size(), 25);
    EXPECT_EQ(rebindableCommands.size(), 25u);
    EXPECT_EQ(KeyBindingMap {}.effectiveBindings().size(), 25);
}

// Commands with a fixed key or no key, and the payload-carrying sortBy and assignTag, have no
// bindable counterpart, so bindableCommand gives nullopt.
TEST(KeyBinding, FixedAndKeylessCommandsAreNotBindable)
{
    for (const KeyCommand command : std::initializer_list<KeyCommand> {
             KeyCommand::Case::openSelection, KeyCommand::Case::toggleMark,
             KeyCommand::Case::clearMarks, KeyCommand::Case::sendToClaudeCode,
             KeyCommand::sortBy(SortKey::name), KeyCommand::assignTag(1)})
        EXPECT_EQ(KeyBinding::bindableCommand(command), std::nullopt);
}

// --- Effective bindings ---------------------------------------------------

struct EffectiveCase : LabeledRow {
    // Raw command name to key text, as a user would store it; names that match no command may
    // appear.
    Overrides overrides;
    Overrides expectedChanges;  // commands whose key differs from the default
};

// Besides the conflict rows: an empty override counts as none, and names that are not exact raw
// values ('launchRockets', 'GoBack') are dropped. Swapping two defaults is kept whole. 'N' and 'n'
// are different keys, and a decomposed 'e' plus accent collides with a composed 'é'. A
// function-key character is accepted as a key.
class EffectiveBindings : public testing::TestWithParam<EffectiveCase> { };

TEST_P(EffectiveBindings, GiveEveryCommandOneKeyAndNoKeyTwice)
{
    const EffectiveCase &c = GetParam();
    // Expected bindings start as all defaults, and expectedChanges overwrites entries, so each row
    // lists only the commands whose key moves or is lost. An empty string means the command has no
    // key.
    const KeyBindingMap map {c.overrides};
    Overrides expected;
    for (const Command command : rebindableCommands)
        expected.insert(rawValue(command), KeyBinding::defaultKey(command));
    expected.insert(c.expectedChanges);
    EXPECT_EQ(map.effectiveBindings(), expected);
    // key() must agree with effectiveBindings for every command, including giving an empty text
    // for a command left keyless.
    for (const Command command : rebindableCommands)
        EXPECT_EQ(map.key(command), expected.value(rawValue(command)))
            << rawValue(command).toStdString();
}

// An override beats a default whichever command comes first. goBack's 'u' leaves goToParent
// keyless, and goToParent's 'b' leaves goBack keyless. Between two equal overrides the earlier
// command wins, and the other falls back to its default. If that default is taken it gets nothing,
// as goForward does after goToParent claims 'f'.
INSTANTIATE_TEST_SUITE_P(
    Rules, EffectiveBindings,
    testing::Values(
        EffectiveCase {"emptyMapGivesDefaults", {}, {}},
        EffectiveCase {
            "overrideBeatsDefault", {{"goBack", "u"}}, {{"goBack", "u"}, {"goToParent", ""}}},
        EffectiveCase {"overrideTakesLaterDefault",
                       {{"goToParent", "b"}},
                       {{"goToParent", "b"}, {"goBack", ""}}},
        EffectiveCase {"sharedOverrideGoesToEarlierCommand",
                       {{"goBack", "x"}, {"goForward", "x"}},
                       {{"goBack", "x"}}},
        EffectiveCase {"loserFallsBackToTakenDefault",
                       {{"goToParent", "f"}, {"goBack", "x"}, {"goForward", "x"}},
                       {{"goToParent", "f"}, {"goBack", "x"}, {"goForward", ""}}},
        EffectiveCase {"emptyOverrideMeansDefault", {{"goBack", ""}}, {}},
        EffectiveCase {"unknownNameIsIgnored", {{"launchRockets", "z"}, {"GoBack", "z"}}, {}},
        EffectiveCase {"swapIsAllowed",
                       {{"goBack", "f"}, {"goForward", "b"}},
                       {{"goBack", "f"}, {"goForward", "b"}}},
        EffectiveCase {
            "caseMakesTwoKeys", {{"createFile", "N"}}, {{"createFile", "N"}, {"createFolder", ""}}},
        EffectiveCase {"canonicallyEqualOverridesCollide",
                       {{"goBack", "\u00e9"}, {"goForward", "e\u0301"}},
                       {{"goBack", "\u00e9"}}},
        EffectiveCase {"functionKeyOverride", {{"showHelp", "\uF704"}}, {{"showHelp", "\uF704"}}}),
    rowName);

// --- Command lookup -------------------------------------------------------

struct LookupCase : LabeledRow {
    Overrides overrides;
    // The typed text; only the text of a single key can match, so 'uu' finds nothing.
    QString characters;
    // nullopt means the press is not a bound command.
    std::optional<KeyCommand> expected;
};

class CommandLookup : public testing::TestWithParam<LookupCase> { };

TEST_P(CommandLookup, FindsTheCommandOfTheEffectiveKey)
{
    const LookupCase &c = GetParam();
    // Lookup runs against the resolved bindings, not the raw overrides, so a default freed by an
    // override finds nothing ('b' once goBack takes 'u').
    EXPECT_EQ(KeyBindingMap {c.overrides}.command(c.characters), c.expected);
}

// In emptyCharactersWithUnboundCommand, goToParent has lost 'u' and holds the empty key, yet empty
// typed text must still find nothing. composedMatchesDecomposed shows typed text is normalised the
// same way as stored keys.
INSTANTIATE_TEST_SUITE_P(
    Rules, CommandLookup,
    testing::Values(
        LookupCase {"defaultKey", {}, "u", KeyCommand::Case::goToParent},
        LookupCase {"capitalN", {}, "N", KeyCommand::Case::createFolder},
        LookupCase {"smallN", {}, "n", KeyCommand::Case::createFile},
        LookupCase {"capitalL", {}, "L", KeyCommand::Case::toggleThumbnailPanel},
        LookupCase {"smallL", {}, "l", KeyCommand::Case::previewSelection},
        LookupCase {"unboundKey", {}, "z", std::nullopt},
        LookupCase {"emptyCharacters", {}, "", std::nullopt},
        LookupCase {"emptyCharactersWithUnboundCommand", {{"goBack", "u"}}, "", std::nullopt},
        LookupCase {"twoCharactersAreNoKey", {}, "uu", std::nullopt},
        LookupCase {"overriddenKey", {{"goBack", "u"}}, "u", KeyCommand::Case::goBack},
        LookupCase {"defaultOfOverriddenCommandIsFree", {{"goBack", "u"}}, "b", std::nullopt},
        LookupCase {"composedMatchesDecomposed",
                    {{"goBack", "e\u0301"}},
                    "\u00e9",
                    KeyCommand::Case::goBack},
        LookupCase {
            "arrowOverride", {{"goToParent", "\uF702"}}, "\uF702", KeyCommand::Case::goToParent}),
    rowName);

// --- Validation of a recorded key -------------------------------------------

struct ValidateCase : LabeledRow {
    Overrides overrides;
    // What the recorder captured: a character, or a modifierOnly or reserved outcome that validate
    // reports back unchanged.
    KeyCapture capture;
    // The command the key is being recorded for; its own current key does not conflict with
    // itself.
    Command beingBound;
    KeyBindingValidation expected;
};

class Validate : public testing::TestWithParam<ValidateCase> { };

TEST_P(Validate, JudgesTheRecordedKey)
{
    const ValidateCase &c = GetParam();
    // validate checks against the map's resolved bindings. A key held by another command, by
    // default or by override, gives conflict naming that command. A free key, the command's own
    // key, or a default released by an override is accepted with the captured text.
    EXPECT_EQ(KeyBindingMap {c.overrides}.validate(c.capture, c.beingBound), c.expected);
}

// In caseMatters, 'B' is free although goBack holds 'b'. In canonicallyEqualKeyConflicts, the
// decomposed form is judged against goBack's composed override.
INSTANTIATE_TEST_SUITE_P(
    Rules, Validate,
    testing::Values(ValidateCase {"modifierOnly",
                                  {},
                                  KeyCapture::modifierOnly(),
                                  Command::goBack,
                                  KeyBindingValidation::modifierOnly()},
                    ValidateCase {"reserved",
                                  {},
                                  KeyCapture::reserved(),
                                  Command::goBack,
                                  KeyBindingValidation::reserved()},
                    ValidateCase {"keyOfAnotherCommand",
                                  {},
                                  KeyCapture::character("u"),
                                  Command::goBack,
                                  KeyBindingValidation::conflict(Command::goToParent)},
                    ValidateCase {"ownCurrentKey",
                                  {},
                                  KeyCapture::character("b"),
                                  Command::goBack,
                                  KeyBindingValidation::accepted("b")},
                    ValidateCase {"freeKey",
                                  {},
                                  KeyCapture::character("z"),
                                  Command::goBack,
                                  KeyBindingValidation::accepted("z")},
                    ValidateCase {"caseMatters",
                                  {},
                                  KeyCapture::character("B"),
                                  Command::goBack,
                                  KeyBindingValidation::accepted("B")},
                    ValidateCase {"ownOverriddenKey",
                                  {{"goBack", "x"}},
                                  KeyCapture::character("x"),
                                  Command::goBack,
                                  KeyBindingValidation::accepted("x")},
                    ValidateCase {"defaultReleasedByItsCommand",
                                  {{"goBack", "u"}},
                                  KeyCapture::character("b"),
                                  Command::goForward,
                                  KeyBindingValidation::accepted("b")},
                    ValidateCase {"defaultHeldThroughOverride",
                                  {{"goBack", "u"}},
                                  KeyCapture::character("u"),
                                  Command::goToParent,
                                  KeyBindingValidation::conflict(Command::goBack)},
                    ValidateCase {"canonicallyEqualKeyConflicts",
                                  {{"goBack", "\u00e9"}},
                                  KeyCapture::character("e\u0301"),
                                  Command::goForward,
                                  KeyBindingValidation::conflict(Command::goBack)},
                    // An unbound command's key is "": an empty text must not "conflict"
                    // with it, and it cannot be bound either.
                    ValidateCase {"emptyTextIsReserved",
                                  {{"goBack", "u"}},
                                  KeyCapture::character(""),
                                  Command::goForward,
                                  KeyBindingValidation::reserved()}),
    rowName);

TEST(KeyBindingMap, EqualityComparesOverridesCanonically)
{
    // Overrides compare after canonical normalisation but case-sensitively, so composed and
    // decomposed accents give equal maps while 'x' and 'X' do not.
    const KeyBindingMap composed {{{"goBack", "\u00e9"}}};
    const KeyBindingMap decomposed {{{"goBack", "e\u0301"}}};
    const KeyBindingMap small {{{"goBack", "x"}}};
    const KeyBindingMap capital {{{"goBack", "X"}}};
    EXPECT_EQ(composed, decomposed);
    EXPECT_NE(small, capital);
    EXPECT_NE(small, KeyBindingMap {});
}

// --- Display names ----------------------------------------------------------

struct DisplayCase : LabeledRow {
    // Stored key text, as found in overrides or defaults.
    QString key;
    QString expected;
};

class DisplayName : public testing::TestWithParam<DisplayCase> { };

// Private-use arrow, function and navigation characters become symbols or names, and single named
// controls become names such as Tab or Enter. Other private-use characters, unassigned, format and
// separator code points, and a lone surrogate show as U+ with upper-case hex of at least four
// digits.
TEST_P(DisplayName, ShowsTheKeyAsKeyboardsPrintIt)
{
    EXPECT_EQ(KeyBinding::displayName(GetParam().key), GetParam().expected);
}

// Names apply only to a text of exactly one such character. Two tabs, two controls, or printable
// text followed by a control print every code point in U+ form. All-printable text is shown
// unchanged, including an emoji outside the basic plane or a letter with a combining accent. F13
// has no name and falls back to its code point.
INSTANTIATE_TEST_SUITE_P(
    Rules, DisplayName,
    testing::Values(
        DisplayCase {"empty", "", ""}, DisplayCase {"letter", "u", "u"},
        DisplayCase {"capital", "N", "N"}, DisplayCase {"upArrow", "\uF700", "\u2191"},
        DisplayCase {"downArrow", "\uF701", "\u2193"},
        DisplayCase {"leftArrow", "\uF702", "\u2190"},
        DisplayCase {"rightArrow", "\uF703", "\u2192"}, DisplayCase {"f1", "\uF704", "F1"},
        DisplayCase {"f5", "\uF708", "F5"}, DisplayCase {"f12", "\uF70F", "F12"},
        DisplayCase {"f13HasNoSymbol", "\uF710", "U+F710"}, DisplayCase {"tab", "\t", "Tab"},
        DisplayCase {"delete", "\u007F", "Backspace"},
        DisplayCase {"forwardDelete", "\uF728", "Delete"}, DisplayCase {"home", "\uF729", "Home"},
        DisplayCase {"end", "\uF72B", "End"}, DisplayCase {"pageUp", "\uF72C", "PgUp"},
        DisplayCase {"pageDown", "\uF72D", "PgDn"}, DisplayCase {"enter", "\u0003", "Enter"},
        DisplayCase {"privateUseOutsideTable", "\uE000", "U+E000"},
        DisplayCase {"twoControls", "\u0001\u0002", "U+0001 U+0002"},
        DisplayCase {"twoTabs", "\t\t", "U+0009 U+0009"},
        DisplayCase {"formatCharacter", "\u200B", "U+200B"},
        DisplayCase {"lineSeparator", "\u2028", "U+2028"},
        DisplayCase {"unassigned", "\U000E0080", "U+E0080"},
        DisplayCase {"loneSurrogate", QString(QChar(0xD800)), "U+D800"},
        DisplayCase {"astralEmoji", "\U0001F600", "\U0001F600"},
        DisplayCase {"decomposedAccentIsOneCharacter", "e\u0301", "e\u0301"},
        DisplayCase {"severalPrintable", "ab", "ab"},
        DisplayCase {"printableThenControl", "a\u0001", "U+0061 U+0001"}),
    rowName);

}  // namespace
