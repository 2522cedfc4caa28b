/*
 * Tests the command palette over the fixture's real stores and one tab at /start. Each query
 * rebuilds rows of three kinds, commands, recent folders and bookmarks, each with a fresh random
 * id. An empty query shows recent commands, up to ten folders, and every bookmark. Other queries
 * are fuzzy-matched, with commands matched on title and English keywords. Running a row dispatches
 * a command and records it as recent, or opens a folder in the tab active at that moment. Every
 * run closes the palette. A language switch rebuilds the rows on a later event turn.
 */
#include "AppStateFixture.h"

#include "model/keys/CommandCatalog.h"
#include "model/keys/FuzzyMatcher.h"
#include "services/language/LanguageEnvironment.h"
#include "state/palette/CommandPaletteStore.h"
#include "state/palette/CommandPaletteStoreKeywords.h"

#include <QCoreApplication>
#include <QSet>

namespace {

// A fixed added-date, so bookmark records compare equal across tests.
const QDateTime kAdded = QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);

// Ids that differ only in their last byte, e.g. bookmarkId(1) and bookmarkId(2).
QUuid bookmarkId(int n)
{
    return QUuid(0, 0, 0, 0, 0, 0, 0, 0, 0, 1, uchar(n));
}

// The palette over real stores and one tab at /start. The language is the
// fallback bundle, so every command is titled with its label key: the tests
// do not depend on the wording of the tables.
class Palette : public AppStateTest {
protected:
    Palette()
    {
        tree.addFolder("start");
        tree.addFolder("visited");
        makeState({"start"});
        store = std::make_unique<CommandPaletteStore>(bookmarks, *state, visits, language, rowIds);
    }

    const PaletteItemKind::Command *commandAt(qsizetype row) const
    {
        // Returns null for folder and bookmark rows, so commandsShown can skip them.
        return std::get_if<PaletteItemKind::Command>(&palette().items().at(row).kind.value);
    }

    QList<KeyCommand> commandsShown() const
    {
        QList<KeyCommand> commands;
        for (qsizetype row = 0; row < palette().items().size(); ++row) {
            if (const auto *command = commandAt(row))
                commands << command->command;
        }
        return commands;
    }

    // Runs the row showing `command` in the current list.
    void run(const KeyCommand &command, const CommandPaletteStore::Dispatch &dispatch = {})
    {
        // If the command isn't shown, ASSERT_GE fails the test and returns from this helper before
        // anything runs.
        const qsizetype row = commandsShown().indexOf(command);
        ASSERT_GE(row, 0);
        palette().setSelectedIndex(row);
        palette().executeSelected(dispatch);
    }

    // Presents the palette, picks `command` through its label, runs it.
    void runFromThePalette(const KeyCommand &command)
    {
        palette().present();
        // Under the fallback bundle the title is the label key, so querying it always finds the
        // command.
        palette().setQuery(CommandCatalog::entry(command)->labelKey);
        run(command);
    }

    LanguageEnvironment language {LanguageBundle()};
    RandomUuidSource rowIds;
    std::unique_ptr<CommandPaletteStore> store;  // made once the state stands
    CommandPaletteStore &palette() const { return *store; }
};

TEST_F(Palette, StartsClosedAndEmptyAndPresentsNothingWithoutHistory)
{
    EXPECT_FALSE(palette().isPresented());
    EXPECT_TRUE(palette().items().isEmpty());
    palette().present();
    EXPECT_TRUE(palette().isPresented());
    EXPECT_EQ(palette().query(), "");
    EXPECT_TRUE(palette().items().isEmpty());
}

// Running from the palette dispatches the command and closes the palette. On reopening with an
// empty query, the command is the only row. It has recency score 1, its key hint "b", and nothing
// to highlight.
TEST_F(Palette, ACommandRunFromThePaletteComesFirstNextTime)
{
    QList<KeyCommand> dispatched;
    palette().present();
    palette().setQuery("nav.goBack");
    run(KeyCommand::Case::goBack, [&](const KeyCommand &command) { dispatched << command; });
    EXPECT_EQ(dispatched, QList<KeyCommand> {KeyCommand::Case::goBack});
    EXPECT_FALSE(palette().isPresented());

    palette().present();
    ASSERT_EQ(palette().items().size(), 1);
    const PaletteItem &row = palette().items().first();
    EXPECT_EQ(row.score, 1);
    EXPECT_EQ(row.title, "nav.goBack");
    EXPECT_EQ(row.subtitle, "b");
    EXPECT_TRUE(row.matchPositions.isEmpty());
    EXPECT_EQ(palette().selectedIndex(), 0);
}

TEST_F(Palette, RecentCommandsKeepTheNewestFiveWithoutRepeats)
{
    runFromThePalette(KeyCommand::Case::goBack);
    // Running goBack twice leaves one entry, not two.
    runFromThePalette(KeyCommand::Case::goBack);
    EXPECT_EQ(palette().recentCommandKeys(), QList<KeyCommand> {KeyCommand::Case::goBack});

    for (const KeyCommand &command : std::initializer_list<KeyCommand> {
             KeyCommand::Case::goForward, KeyCommand::Case::copyPath, KeyCommand::Case::showHelp,
             KeyCommand::sortBy(SortKey::size), KeyCommand::Case::cycleTag})
        runFromThePalette(command);
    EXPECT_EQ(palette().recentCommandKeys(),
              (QList<KeyCommand> {KeyCommand::Case::cycleTag, KeyCommand::sortBy(SortKey::size),
                                  KeyCommand::Case::showHelp, KeyCommand::Case::copyPath,
                                  KeyCommand::Case::goForward}));
    // Re-running showHelp moves it to the front, and the list stays at five.
    runFromThePalette(KeyCommand::Case::showHelp);
    EXPECT_EQ(palette().recentCommandKeys().first(), KeyCommand::Case::showHelp);
    EXPECT_EQ(palette().recentCommandKeys().size(), 5);
}

TEST_F(Palette, WithoutADispatcherACommandStillBecomesRecent)
{
    runFromThePalette(KeyCommand::Case::toggleHidden);
    EXPECT_EQ(palette().recentCommandKeys(), QList<KeyCommand> {KeyCommand::Case::toggleHidden});
}

TEST_F(Palette, TheEmptyQueryListsRecentCommandsTenFoldersAndAllBookmarks)
{
    runFromThePalette(KeyCommand::Case::goBack);
    runFromThePalette(KeyCommand::Case::copyPath);
    QList<VisitHistoryEntry> twelve;
    for (int i = 0; i < 12; ++i)
        twelve << VisitHistoryEntry {tree.path(QString("v%1").arg(i))};
    visits.setEntries(twelve);
    bookmarks.setBookmarks(
        {{bookmarkId(1), tree.path("b1"), kAdded}, {bookmarkId(2), tree.path("b2"), kAdded}});
    palette().present();

    QList<qint64> scores;
    for (const PaletteItem &row : palette().items())
        scores << row.score;
    // Scores count down within each group. Two recent commands give 2, 1; ten of the twelve
    // folders give 10 to 1; the two bookmarks give 2, 1.
    EXPECT_EQ(scores, (QList<qint64> {2, 1, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 2, 1}));
    EXPECT_EQ(commandsShown(),
              (QList<KeyCommand> {KeyCommand::Case::copyPath, KeyCommand::Case::goBack}));
    EXPECT_EQ(palette().items().at(2).kind,
              (PaletteItemKind {PaletteItemKind::RecentFolder {tree.path("v0")}}));
    // A folder row is titled with the last component of its path.
    EXPECT_EQ(palette().items().at(2).title, "v0");
    const PaletteItem &lastBookmark = palette().items().last();
    EXPECT_EQ(lastBookmark.kind,
              (PaletteItemKind {PaletteItemKind::Bookmark {bookmarkId(2), tree.path("b2"), "b2"}}));
    EXPECT_EQ(lastBookmark.subtitle, tree.path("b2"));
}

TEST_F(Palette, EveryRowOfEveryRebuildHasAnIdOfItsOwn)
{
    bookmarks.setBookmarks(
        {{bookmarkId(1), tree.path("b1"), kAdded}, {bookmarkId(2), tree.path("b2"), kAdded}});
    QSet<QUuid> ids;
    qsizetype rows = 0;
    // The same query runs twice, so a rebuild with identical text must still mint new ids.
    for (const QString &query : {QString(), QString("b"), QString("b")}) {
        palette().setQuery(query);
        for (const PaletteItem &row : palette().items()) {
            ids.insert(row.id);
            EXPECT_EQ(row.id.version(), QUuid::Random);
            EXPECT_EQ(row.id.variant(), QUuid::DCE);
        }
        rows += palette().items().size();
    }
    // More than six rows ensures the uniqueness check covers several rebuilds.
    EXPECT_GT(rows, 6);
    EXPECT_EQ(ids.size(), rows);
}

TEST_F(Palette, EnglishKeywordsFindACommandWithoutHighlighting)
{
    // The Japanese titles can't contain "trash", so only the English keywords can match.
    language.setBundle(LanguageEnvironment::bundleForLanguage(AppLanguage::ja));
    palette().setQuery("trash");
    const qsizetype row = commandsShown().indexOf(KeyCommand::Case::deleteMarked);
    ASSERT_GE(row, 0);
    EXPECT_TRUE(palette().items().at(row).matchPositions.isEmpty());
    // The row takes the keyword match's score, but with no title match it has no positions to
    // highlight.
    EXPECT_EQ(palette().items().at(row).score,
              FuzzyMatcher::match(paletteKeywords(KeyCommand::Case::deleteMarked), "trash")->score);
}

TEST_F(Palette, ABetterKeywordMatchRanksTheRowButTheTitleIsHighlighted)
{
    const QString title = "nav.goBack";
    const QString query = "gb";
    const auto titleMatch = FuzzyMatcher::match(title, query);
    const auto keywordMatch = FuzzyMatcher::match(paletteKeywords(KeyCommand::Case::goBack), query);
    ASSERT_TRUE(titleMatch && keywordMatch);
    ASSERT_GT(keywordMatch->score, titleMatch->score);

    palette().setQuery(query);
    const qsizetype row = commandsShown().indexOf(KeyCommand::Case::goBack);
    ASSERT_GE(row, 0);
    // The score comes from the better keyword match, while the highlight positions come from the
    // title match.
    EXPECT_EQ(palette().items().at(row).score, keywordMatch->score);
    EXPECT_EQ(palette().items().at(row).matchPositions, titleMatch->positions);
}

TEST_F(Palette, AtEqualScoresCommandsComeBeforeFoldersAndFoldersBeforeBookmarks)
{
    // The folders carry the command's label as their name, so all three
    // score alike; no keyword matches the dot.
    const QString name = "nav.goBack";
    // The bookmark and the folder share the command's title as their last component, so all three
    // rows tie on score.
    bookmarks.setBookmarks({{bookmarkId(1), tree.path("b/" + name), kAdded}});
    visits.setEntries({{tree.path("v/" + name)}});
    palette().setQuery("nav.gob");
    // Only the three same-named rows match "nav.gob"; the ties are broken by kind.
    ASSERT_EQ(palette().items().size(), 3);
    EXPECT_EQ(palette().items().at(0).score, palette().items().at(2).score);
    EXPECT_TRUE(commandAt(0));
    EXPECT_TRUE(
        std::holds_alternative<PaletteItemKind::RecentFolder>(palette().items().at(1).kind.value));
    EXPECT_TRUE(
        std::holds_alternative<PaletteItemKind::Bookmark>(palette().items().at(2).kind.value));
}

TEST_F(Palette, RowsOfEveryKindAreRankedTogetherBestFirst)
{
    // A bookmark named just "b" beats every command that merely contains it.
    bookmarks.setBookmarks({{bookmarkId(1), tree.path("b"), kAdded}});
    visits.setEntries({{tree.path("zz/sub")}});
    palette().setQuery("b");
    ASSERT_GE(commandsShown().size(), 2);
    EXPECT_TRUE(
        std::holds_alternative<PaletteItemKind::Bookmark>(palette().items().first().kind.value));
    // Scores must never increase down the list, whatever the row kinds.
    for (qsizetype row = 1; row < palette().items().size(); ++row)
        EXPECT_GE(palette().items().at(row - 1).score, palette().items().at(row).score);
}

TEST_F(Palette, TheHintFollowsTheKeyBindings)
{
    palette().setQuery("nav.goBack");
    EXPECT_EQ(palette().items().first().subtitle, "b");
    // The binding change shows up at the next rebuild, which the repeated setQuery triggers.
    settings.setKeyBinding("z", KeyBinding::Command::goBack);
    palette().setQuery("nav.goBack");
    EXPECT_EQ(palette().items().first().subtitle, "z");
    EXPECT_EQ(*commandAt(0),
              (PaletteItemKind::Command {KeyCommand::Case::goBack, "nav.goBack", QString("z")}));
}

TEST_F(Palette, TheHintsFollowTheSettingsTheStateWasGiven)
{
    // The state now reads otherStores' settings, so rebinding goBack on the fixture's settings
    // leaves the default hint "b".
    makeState({"start"}, 0, otherStores.stores());
    settings.setKeyBinding("z", KeyBinding::Command::goBack);
    CommandPaletteStore bare {bookmarks, *state, otherStores.visits, language, rowIds};
    bare.setQuery("nav.goBack");
    EXPECT_EQ(bare.items().first().subtitle, "b");
}

TEST_F(Palette, SelectionWrapsAroundAndEveryKeystrokeStartsAtTheTop)
{
    // With no rows, stepping either way stays at index 0.
    palette().selectNext();
    palette().selectPrevious();
    EXPECT_EQ(palette().selectedIndex(), 0);

    palette().setQuery("nav.go");
    const qsizetype count = palette().items().size();
    ASSERT_GE(count, 3);
    // Previous from the first row wraps to the last, and next from the last wraps back to 0.
    palette().selectPrevious();
    EXPECT_EQ(palette().selectedIndex(), count - 1);
    palette().selectNext();
    EXPECT_EQ(palette().selectedIndex(), 0);
    palette().selectNext();

    QSignalSpy rebuilt(&palette(), &CommandPaletteStore::itemsChanged);
    QSignalSpy queryChanges(&palette(), &CommandPaletteStore::queryChanged);
    // Setting the same text again still rebuilds the rows and resets the selection to the top,
    // without a queryChanged signal.
    palette().setQuery("nav.go");
    EXPECT_EQ(rebuilt.count(), 1);  // fresh rows, though the same text
    EXPECT_EQ(queryChanges.count(), 0);
    EXPECT_EQ(palette().selectedIndex(), 0);
}

TEST_F(Palette, ABlankQueryIsMatchedLikeAnyOther)
{
    runFromThePalette(KeyCommand::Case::goBack);
    // A single blank is not the empty query, so recents aren't shown; the blank is fuzzy-matched
    // against commands.
    palette().setQuery(" ");
    // Not the recent commands of the empty query: every command whose
    // keywords hold a blank.
    EXPECT_GT(commandsShown().size(), 1);
}

TEST_F(Palette, AChosenFolderOpensInTheActiveTab)
{
    // A trailing slash on the visited path still opens the folder at its slashless path.
    visits.setEntries({{tree.path("visited") + "/"}});
    palette().present();
    palette().executeSelected({});
    EXPECT_EQ(active().currentPath(), tree.path("visited"));
    EXPECT_FALSE(palette().isPresented());
    EXPECT_EQ(palette().navigationErrorMessage(), std::nullopt);
    // Opening a folder doesn't count as running a command, so nothing becomes recent.
    EXPECT_TRUE(palette().recentCommandKeys().isEmpty());
}

TEST_F(Palette, AChosenFolderOpensInTheTabActiveWhenItRuns)
{
    state->addTab(tree.path("start"));
    state->selectTab(0);
    visits.setEntries({{tree.path("visited")}});
    palette().present();
    // The tab changes between presenting and running; the folder opens in tab 1, which is active
    // when it runs.
    state->selectTab(1);
    palette().executeSelected({});
    EXPECT_EQ(navigatorOf(1).currentPath(), tree.path("visited"));
    EXPECT_EQ(navigatorOf(0).currentPath(), tree.path("start"));
}

TEST_F(Palette, AChosenBookmarkOpensInTheActiveTab)
{
    bookmarks.setBookmarks({{bookmarkId(1), tree.path("visited"), kAdded}});
    palette().present();
    palette().executeSelected({});
    EXPECT_EQ(active().currentPath(), tree.path("visited"));
}

TEST_F(Palette, AVanishedFolderIsReportedByNameAndTheTabStays)
{
    // The English bundle gives real wording for the error text.
    language.setBundle(LanguageEnvironment::bundleForLanguage(AppLanguage::en));
    visits.setEntries({{tree.path("gone")}});
    bookmarks.setBookmarks({{bookmarkId(1), tree.path("gone too"), kAdded}});
    palette().present();
    palette().executeSelected({});
    EXPECT_EQ(palette().navigationErrorMessage(), "The folder \u201Cgone\u201D no longer exists.");
    EXPECT_FALSE(palette().isPresented());
    EXPECT_EQ(active().currentPath(), tree.path("start"));

    palette().present();
    // The second row is the bookmark, since folders rank before bookmarks at equal scores. A
    // failed bookmark is reported the same way and stays in the store.
    palette().selectNext();
    palette().executeSelected({});
    EXPECT_EQ(palette().navigationErrorMessage(),
              "The folder \u201Cgone too\u201D no longer exists.");
    EXPECT_EQ(bookmarks.bookmarks().size(), 1);
}

TEST_F(Palette, RunningWithNothingSelectedOnlyCloses)
{
    palette().present();
    // With no history the empty query has no rows, so executing only closes.
    palette().executeSelected([](const KeyCommand &) { FAIL(); });
    palette().setPresented(true);
    palette().setQuery("nav.goBack");
    // Index 5 points past the rows for "nav.goBack", so again nothing is dispatched.
    palette().setSelectedIndex(5);
    palette().executeSelected([](const KeyCommand &) { FAIL(); });
    EXPECT_FALSE(palette().isPresented());
}

TEST_F(Palette, AChosenFolderWithoutAnActiveTabChangesNothing)
{
    // The state is rebuilt with 3 as its second argument. The palette made over it opens no
    // folder: tab 0 stays at start and no error is set.
    makeState({"start"}, 3);
    CommandPaletteStore outside {bookmarks, *state, visits, language, rowIds};
    visits.setEntries({{tree.path("visited")}});
    outside.present();
    outside.executeSelected({});
    EXPECT_EQ(navigatorOf(0).currentPath(), tree.path("start"));
    EXPECT_EQ(outside.navigationErrorMessage(), std::nullopt);
}

TEST_F(Palette, ALanguageSwitchRebuildsTheRowsForTheQueryOnTheNextTurn)
{
    palette().setQuery("go back");
    palette().selectNext();
    const QList<PaletteItem> before = palette().items();
    language.setBundle(LanguageEnvironment::bundleForLanguage(AppLanguage::ja));
    // The rebuild is posted rather than done inside setBundle, so the rows stay unchanged until
    // posted events run.
    EXPECT_EQ(palette().items(), before);  // not inside the switch itself
    QCoreApplication::sendPostedEvents();
    EXPECT_NE(palette().items(), before);
    EXPECT_EQ(palette().items().size(), before.size());
    // The rebuild keeps the query but sets the selection back to the top, and the titles now come
    // from the new bundle.
    EXPECT_EQ(palette().selectedIndex(), 0);
    EXPECT_EQ(palette().query(), "go back");
    for (qsizetype row = 0; row < palette().items().size(); ++row)
        EXPECT_EQ(palette().items().at(row).title,
                  language.text(CommandCatalog::entry(commandAt(row)->command)->labelKey));
}

TEST_F(Palette, ALanguageSwitchAfterTheStoreIsGoneReachesNothing)
{
    auto store = std::make_unique<CommandPaletteStore>(bookmarks, *state, visits, language, rowIds);
    language.setBundle(LanguageEnvironment::bundleForLanguage(AppLanguage::en));
    store.reset();
    // The rebuild was posted for a store that is now destroyed; the test passes if delivering it
    // doesn't reach the store.
    QCoreApplication::sendPostedEvents();
    SUCCEED();
}

TEST_F(Palette, TheDispatcherNotifiesOnEveryAssignment)
{
    QSignalSpy installed(&palette(), &CommandPaletteStore::keyCommandDispatchChanged);
    // Each assignment, even of std::nullopt, emits keyCommandDispatchChanged, so two assignments
    // give two signals.
    palette().setKeyCommandDispatch(std::nullopt);
    palette().setKeyCommandDispatch([](const KeyCommand &) {});
    EXPECT_EQ(installed.count(), 2);
    EXPECT_TRUE(palette().keyCommandDispatch());
}

}  // namespace
