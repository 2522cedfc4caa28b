/*
 * Tests the command catalogue shown by the help panel: nine sections of entries, each with a label
 * translation key, the key shown beside it and, when it runs one, a KeyCommand. expectedRows
 * spells the catalogue out flat, and the first test rebuilds it into categories to compare.
 * commandEntries, entry and keyHint are then checked. keyHint reads the current KeyBindingMap, so
 * a rebound or unbound command shows its new key or none.
 */
#include "support/KeyPrinters.h"

#include "model/keys/CommandCatalog.h"
#include "model/keys/KeyBindingMap.h"
#include "support/LabeledRow.h"

#include <gtest/gtest.h>

namespace {

using CommandCatalog::Category;
using CommandCatalog::Entry;

struct Row {
    const char *section;  // set on the first row of a section
    const char *labelKey;
    QString keyHint;
    // Empty for rows that describe a menu shortcut and run no key command.
    std::optional<KeyCommand> command;
};

// The catalogue as the help panel shows it.
const std::vector<Row> &expectedRows()
{
    // An empty keyHint marks a command that has no key by default.
    static const std::vector<Row> rows {
        {"help.section.navigation", "nav.openSelection", "Enter", KeyCommand::Case::openSelection},
        {nullptr, "nav.goToParent", "u", KeyCommand::Case::goToParent},
        {nullptr, "nav.goBack", "b", KeyCommand::Case::goBack},
        {nullptr, "nav.goForward", "f", KeyCommand::Case::goForward},
        {"help.section.view", "nav.toggleHidden", ".", KeyCommand::Case::toggleHidden},
        {nullptr, "nav.fuzzySearch", "s", KeyCommand::Case::startFuzzySearch},
        {nullptr, "nav.sortByName", "", KeyCommand::sortBy(SortKey::name)},
        {nullptr, "nav.sortByDate", "", KeyCommand::sortBy(SortKey::dateModified)},
        {nullptr, "nav.sortBySize", "", KeyCommand::sortBy(SortKey::size)},
        {nullptr, "nav.sortByKind", "", KeyCommand::sortBy(SortKey::kind)},
        {nullptr, "nav.viewOptions", "v", KeyCommand::Case::openViewOptions},
        {nullptr, "nav.cycleGroup", "g", KeyCommand::Case::cycleGroup},
        {nullptr, "nav.sortCycle", "o", KeyCommand::Case::sortCycle},
        {nullptr, "nav.preview", "l", KeyCommand::Case::previewSelection},
        {nullptr, "nav.toggleThumbnailPanel", "L", KeyCommand::Case::toggleThumbnailPanel},
        {"help.section.file", "nav.createFile", "n", KeyCommand::Case::createFile},
        {nullptr, "nav.createFolder", "N", KeyCommand::Case::createFolder},
        {nullptr, "nav.rename", "r", KeyCommand::Case::renameSelection},
        {nullptr, "nav.copyPath", "p", KeyCommand::Case::copyPath},
        {nullptr, "nav.openInTerminal", "t", KeyCommand::Case::openInTerminal},
        {nullptr, "nav.sendToClaudeCode", "", KeyCommand::Case::sendToClaudeCode},
        {nullptr, "nav.openContextMenu", "k", KeyCommand::Case::openContextMenu},
        {"help.section.mark", "nav.toggleMark", "Space", KeyCommand::Case::toggleMark},
        {nullptr, "nav.clearMarks", "Esc", KeyCommand::Case::clearMarks},
        {"help.section.batch", "nav.moveMarked", "m", KeyCommand::Case::moveMarked},
        {nullptr, "nav.copyMarked", "c", KeyCommand::Case::copyMarked},
        {nullptr, "nav.deleteMarked", "d", KeyCommand::Case::deleteMarked},
        {"help.section.tags", "nav.cycleTag", "y", KeyCommand::Case::cycleTag},
        {nullptr, "nav.clearTag", "h", KeyCommand::Case::clearTag},
        {"help.section.tab", "nav.prevTab", "[", KeyCommand::Case::prevTab},
        {nullptr, "nav.nextTab", "]", KeyCommand::Case::nextTab},
        {nullptr, "nav.addBookmark", "+", KeyCommand::Case::addBookmark},
        {"help.section.app", "app.menu.newTab", "\u2318T", std::nullopt},
        {nullptr, "app.menu.closeTab", "\u2318W", std::nullopt},
        {nullptr, "help.command.selectTab", "\u23181\u20139", std::nullopt},
        {nullptr, "app.menu.bookmarks", "\u2318B", std::nullopt},
        {nullptr, "app.menu.visitHistory", "\u2318Y", std::nullopt},
        {nullptr, "app.menu.commandPalette", "\u2318K", std::nullopt},
        {nullptr, "app.menu.fileSearch", "\u2318F", std::nullopt},
        {nullptr, "help.command.settings", "\u2318,", std::nullopt},
        {"help.section.help", "nav.showHelp", "?", KeyCommand::Case::showHelp},
    };
    return rows;
}

TEST(CommandCatalog, HoldsTheNineSectionsInOrder)
{
    QList<Category> expected;
    for (const Row &row : expectedRows()) {
        // A row with a section opens a new category, and every row, including that one, goes into
        // the last category, so the first row must carry a section.
        if (row.section)
            expected.append({QLatin1String(row.section), {}});
        expected.last().entries.append({QLatin1String(row.labelKey), row.keyHint, row.command});
    }
    const QList<Category> &actual = CommandCatalog::categories();
    // The field checks below come first so that a mismatch names its entry; the final equality
    // also covers anything they skip.
    ASSERT_EQ(actual.size(), 9);
    for (qsizetype s = 0; s < expected.size(); ++s) {
        EXPECT_EQ(actual[s].titleKey, expected[s].titleKey);
        ASSERT_EQ(actual[s].entries.size(), expected[s].entries.size()) << s;
        for (qsizetype e = 0; e < expected[s].entries.size(); ++e) {
            const Entry &a = actual[s].entries[e];
            const Entry &x = expected[s].entries[e];
            EXPECT_EQ(a.labelKey, x.labelKey);
            EXPECT_EQ(a.keyHint, x.keyHint) << x.labelKey.toStdString();
            EXPECT_EQ(a.command, x.command) << x.labelKey.toStdString();
        }
    }
    EXPECT_EQ(actual, expected);
}

TEST(CommandCatalog, CommandEntriesSkipTheMenuShortcuts)
{
    const QList<Entry> entries = CommandCatalog::commandEntries();
    // Of the 41 rows, the 8 in the app section have no command; commandEntries keeps the other 33
    // in catalogue order.
    ASSERT_EQ(entries.size(), 33);
    EXPECT_EQ(entries.first().labelKey, "nav.openSelection");
    EXPECT_EQ(entries.last().labelKey, "nav.showHelp");
    for (const Entry &e : entries) {
        EXPECT_TRUE(e.command.has_value());
        EXPECT_FALSE(e.labelKey.startsWith("app.menu")) << e.labelKey.toStdString();
    }
    qsizetype total = 0;
    for (const Category &c : CommandCatalog::categories())
        total += c.entries.size();
    EXPECT_EQ(total, 41);
}

TEST(CommandCatalog, EveryPlainCommandButAssignTagHasAnEntry)
{
    // Every command that plainCommands lists must find an entry, and the kind's raw value labels a
    // failure.
    for (const KeyCommand command : KeyCommand::plainCommands())
        EXPECT_TRUE(CommandCatalog::entry(command).has_value())
            << rawValue(command.kind()).toStdString();
}

struct EntryCase : LabeledRow {
    KeyCommand command;
    const char *expectedLabelKey;  // nullptr: no entry
};

class CatalogEntry : public testing::TestWithParam<EntryCase> { };

TEST_P(CatalogEntry, MatchesCaseAndPayload)
{
    const EntryCase &c = GetParam();
    const std::optional<Entry> found = CommandCatalog::entry(c.command);
    if (!c.expectedLabelKey) {
        EXPECT_EQ(found, std::nullopt);
        return;
    }
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->labelKey, c.expectedLabelKey);
    EXPECT_EQ(found->command, c.command);
}

// Lookup compares the payload as well as the case, so the two sortBy keys find different entries,
// and assignTag finds none.
INSTANTIATE_TEST_SUITE_P(
    Lookup, CatalogEntry,
    testing::Values(EntryCase {"sortByKind", KeyCommand::sortBy(SortKey::kind), "nav.sortByKind"},
                    EntryCase {"sortByDate", KeyCommand::sortBy(SortKey::dateModified),
                               "nav.sortByDate"},
                    EntryCase {"assignTag", KeyCommand::assignTag(1), nullptr},
                    EntryCase {"rebindable", KeyCommand::Case::renameSelection, "nav.rename"},
                    EntryCase {"fixed", KeyCommand::Case::clearMarks, "nav.clearMarks"}),
    rowName);

struct HintCase : LabeledRow {
    QMap<QString, QString> overrides;
    KeyCommand command;
    QString expected;
};

class KeyHint : public testing::TestWithParam<HintCase> { };

TEST_P(KeyHint, ShowsTheCurrentKey)
{
    const HintCase &c = GetParam();
    // The overrides map a command's name to its key and take the place of the defaults.
    EXPECT_EQ(CommandCatalog::keyHint(c.command, KeyBindingMap {c.overrides}), c.expected);
}

// A key bound to another command leaves this one without a key: giving goBack the key u empties
// goToParent's hint. A function-key character is shown by its key name, while Enter, Space and Esc
// show their fixed key whatever the bindings hold. Commands with no key, including sortBy and
// assignTag, show an empty hint.
INSTANTIATE_TEST_SUITE_P(
    Rules, KeyHint,
    testing::Values(
        HintCase {"defaultKey", {}, KeyCommand::Case::goToParent, "u"},
        HintCase {"capitalDefault", {}, KeyCommand::Case::createFolder, "N"},
        HintCase {"reboundKey", {{"goToParent", "x"}}, KeyCommand::Case::goToParent, "x"},
        HintCase {
            "unboundIgnoresTheCatalogue", {{"goBack", "u"}}, KeyCommand::Case::goToParent, ""},
        HintCase {
            "functionKeyShowsItsSymbol", {{"goBack", "\uF708"}}, KeyCommand::Case::goBack, "F5"},
        HintCase {"fixedReturn", {}, KeyCommand::Case::openSelection, "Enter"},
        HintCase {
            "fixedSpaceIgnoresBindings", {{"goBack", " "}}, KeyCommand::Case::toggleMark, "Space"},
        HintCase {"fixedEscape", {}, KeyCommand::Case::clearMarks, "Esc"},
        HintCase {"noKey", {}, KeyCommand::Case::sendToClaudeCode, ""},
        HintCase {"sortBySize", {}, KeyCommand::sortBy(SortKey::size), ""},
        HintCase {"assignTag", {}, KeyCommand::assignTag(2), ""}),
    rowName);

}  // namespace
