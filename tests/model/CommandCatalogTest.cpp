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
    std::optional<KeyCommand> command;
};

// The catalogue as the help panel shows it.
const std::vector<Row> &expectedRows()
{
    static const std::vector<Row> rows {
        {"help.section.navigation", "nav.openSelection", "\u21A9", KeyCommand::openSelection},
        {nullptr, "nav.goToParent", "u", KeyCommand::goToParent},
        {nullptr, "nav.goBack", "b", KeyCommand::goBack},
        {nullptr, "nav.goForward", "f", KeyCommand::goForward},
        {"help.section.view", "nav.toggleHidden", ".", KeyCommand::toggleHidden},
        {nullptr, "nav.fuzzySearch", "s", KeyCommand::startFuzzySearch},
        {nullptr, "nav.sortByName", "", KeyCommand::sortBy(SortKey::name)},
        {nullptr, "nav.sortByDate", "", KeyCommand::sortBy(SortKey::dateModified)},
        {nullptr, "nav.sortBySize", "", KeyCommand::sortBy(SortKey::size)},
        {nullptr, "nav.sortByKind", "", KeyCommand::sortBy(SortKey::kind)},
        {nullptr, "nav.viewOptions", "v", KeyCommand::openViewOptions},
        {nullptr, "nav.cycleGroup", "g", KeyCommand::cycleGroup},
        {nullptr, "nav.sortCycle", "o", KeyCommand::sortCycle},
        {nullptr, "nav.preview", "l", KeyCommand::previewSelection},
        {nullptr, "nav.toggleThumbnailPanel", "L", KeyCommand::toggleThumbnailPanel},
        {"help.section.file", "nav.createFile", "n", KeyCommand::createFile},
        {nullptr, "nav.createFolder", "N", KeyCommand::createFolder},
        {nullptr, "nav.rename", "r", KeyCommand::renameSelection},
        {nullptr, "nav.copyPath", "p", KeyCommand::copyPath},
        {nullptr, "nav.openInTerminal", "t", KeyCommand::openInTerminal},
        {nullptr, "nav.sendToClaudeCode", "", KeyCommand::sendToClaudeCode},
        {nullptr, "nav.openContextMenu", "k", KeyCommand::openContextMenu},
        {"help.section.mark", "nav.toggleMark", "Space", KeyCommand::toggleMark},
        {nullptr, "nav.clearMarks", "Esc", KeyCommand::clearMarks},
        {"help.section.batch", "nav.moveMarked", "m", KeyCommand::moveMarked},
        {nullptr, "nav.copyMarked", "c", KeyCommand::copyMarked},
        {nullptr, "nav.deleteMarked", "d", KeyCommand::deleteMarked},
        {"help.section.tags", "nav.cycleTag", "y", KeyCommand::cycleTag},
        {nullptr, "nav.clearTag", "h", KeyCommand::clearTag},
        {"help.section.tab", "nav.prevTab", "[", KeyCommand::prevTab},
        {nullptr, "nav.nextTab", "]", KeyCommand::nextTab},
        {nullptr, "nav.addBookmark", "+", KeyCommand::addBookmark},
        {"help.section.app", "app.menu.newTab", "\u2318T", std::nullopt},
        {nullptr, "app.menu.closeTab", "\u2318W", std::nullopt},
        {nullptr, "help.command.selectTab", "\u23181\u20139", std::nullopt},
        {nullptr, "app.menu.bookmarks", "\u2318B", std::nullopt},
        {nullptr, "app.menu.visitHistory", "\u2318Y", std::nullopt},
        {nullptr, "app.menu.commandPalette", "\u2318K", std::nullopt},
        {nullptr, "app.menu.fileSearch", "\u2318F", std::nullopt},
        {nullptr, "help.command.settings", "\u2318,", std::nullopt},
        {"help.section.help", "nav.showHelp", "?", KeyCommand::showHelp},
    };
    return rows;
}

TEST(CommandCatalog, HoldsTheNineSectionsInOrder)
{
    QList<Category> expected;
    for (const Row &row : expectedRows()) {
        if (row.section)
            expected.append({QLatin1String(row.section), {}});
        expected.last().entries.append({QLatin1String(row.labelKey), row.keyHint, row.command});
    }
    const QList<Category> &actual = CommandCatalog::categories();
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

INSTANTIATE_TEST_SUITE_P(
    Lookup, CatalogEntry,
    testing::Values(EntryCase {"sortByKind", KeyCommand::sortBy(SortKey::kind), "nav.sortByKind"},
                    EntryCase {"sortByDate", KeyCommand::sortBy(SortKey::dateModified),
                               "nav.sortByDate"},
                    EntryCase {"assignTag", KeyCommand::assignTag(1), nullptr},
                    EntryCase {"rebindable", KeyCommand::renameSelection, "nav.rename"},
                    EntryCase {"fixed", KeyCommand::clearMarks, "nav.clearMarks"}),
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
    EXPECT_EQ(CommandCatalog::keyHint(c.command, KeyBindingMap {c.overrides}), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, KeyHint,
    testing::Values(
        HintCase {"defaultKey", {}, KeyCommand::goToParent, "u"},
        HintCase {"capitalDefault", {}, KeyCommand::createFolder, "N"},
        HintCase {"reboundKey", {{"goToParent", "x"}}, KeyCommand::goToParent, "x"},
        HintCase {"unboundIgnoresTheCatalogue", {{"goBack", "u"}}, KeyCommand::goToParent, ""},
        HintCase {"functionKeyShowsItsSymbol", {{"goBack", "\uF708"}}, KeyCommand::goBack, "F5"},
        HintCase {"fixedReturn", {}, KeyCommand::openSelection, "\u21A9"},
        HintCase {"fixedSpaceIgnoresBindings", {{"goBack", " "}}, KeyCommand::toggleMark, "Space"},
        HintCase {"fixedEscape", {}, KeyCommand::clearMarks, "Esc"},
        HintCase {"noKey", {}, KeyCommand::sendToClaudeCode, ""},
        HintCase {"sortBySize", {}, KeyCommand::sortBy(SortKey::size), ""},
        HintCase {"assignTag", {}, KeyCommand::assignTag(2), ""}),
    rowName);

}  // namespace
