/*
 * Exercises a navigator's ViewSelection, meaning the cursor (storedSelectedItemID), the anchor,
 * the selection set and the marks, over the fixture folder "/f". KeySteps replays scripts of
 * steps, with press() turning each step into the calls the browser pane makes, and then compares
 * all four results against the row. The other tests cover matching of canonically equal names, how
 * table selections settle the cursor and anchor, the order of change signals, when mark edits
 * notify, and how markedItems and copied paths follow the order on screen, including grouping and
 * filtering.
 */
#include "NavigatorFixture.h"
#include "model/files/Paths.h"
#include "model/operations/BatchRenameRule.h"
#include "support/LabeledRow.h"

#include <algorithm>

namespace {

// One key step per entry, as the browser pane turns keys into calls:
//   "down" / "up"     Down or Up at an edge wraps (wrapCursorAtEdge); inside
//                     the list the table moves the cursor (selectOnly)
//   "next" / "prev"   the address bar's wrapping moves
//   "S+down" "S+up"   Shift-arrow range steps
//   "sel:x"           select(x)     "only:x"  selectOnly(x)
//   "mark"            toggleMarksForSelection   "mark:x"  toggleMark(x)
//   "ctx:x,y"         markForContextAction      "clear"   clearMarks
//   "filter:q"        the filter text
struct StepCase : LabeledRow {
    // The script, one step per entry, read by press().
    QStringList steps;
    // Expected selection, as names inside /f.
    QStringList selection;
    // Expected cursor and anchor as names; an empty string means none is set.
    const char *cursor, *anchor;
    // Expected marks, as names inside /f.
    QStringList marks;
};

// Turns bare names into their "/f/" paths; an empty list gives an empty set.
QSet<QString> pathSet(const QStringList &names)
{
    QSet<QString> set;
    for (const QString &name : names)
        set.insert("/f/" + name);
    return set;
}

// An empty name stands for "no item" and gives nullopt, so rows can expect an unset cursor or
// anchor.
std::optional<QString> pathOrNone(const char *name)
{
    if (*name == '\0')
        return std::nullopt;
    return "/f/" + QString(name);
}

class KeySteps
    : public NavigatorTest
    , public testing::WithParamInterface<StepCase> {
protected:
    // Splits the step at its first colon: "ctx:2,3" gives command "ctx" and argument "2,3", and
    // "mark" with no colon gives an empty argument, which picks toggleMarksForSelection over
    // toggleMark.
    void press(Navigator &navigator, const QString &step)
    {
        const QString argument = step.section(':', 1);
        const QString command = step.section(':', 0, 0);
        if (command == "down" || command == "up") {
            const int delta = command == "down" ? 1 : -1;
            // wrapCursorAtEdge acts only when the cursor sits on an edge and the move would leave
            // the list; otherwise the step moves the cursor itself, as the table would.
            if (!navigator.view().wrapCursorAtEdge(delta)) {
                const QStringList visible = navigator.view().untaggedVisibleIDs();
                // With no cursor, or one on an item not visible, the index is -1 and the step
                // lands on the first visible item; for example, cursor on "3" (index 2) plus Down
                // selects index 3, "4".
                const qsizetype at = navigator.view().storedSelectedItemID()
                    ? visible.indexOf(*navigator.view().storedSelectedItemID())
                    : -1;
                const qsizetype target = at < 0 ? 0 : at + delta;
                // A target off either end does nothing, because wrapping there was already tried.
                if (target >= 0 && target < visible.size())
                    navigator.view().selectOnly(visible.at(target));
            }
        } else if (command == "next") {
            navigator.view().selectNextVisible();
        } else if (command == "prev") {
            navigator.view().selectPreviousVisible();
        } else if (command == "S+down" || command == "S+up") {
            navigator.view().extendSelection(command == "S+down" ? 1 : -1);
        } else if (command == "sel") {
            navigator.view().select("/f/" + argument);
        } else if (command == "only") {
            navigator.view().selectOnly("/f/" + argument);
        } else if (command == "mark" && argument.isEmpty()) {
            navigator.view().toggleMarksForSelection();
        } else if (command == "mark") {
            navigator.view().toggleMark("/f/" + argument);
        } else if (command == "ctx") {
            navigator.view().markForContextAction(pathSet(argument.split(',')));
        } else if (command == "clear") {
            navigator.view().clearMarks();
        } else if (command == "filter") {
            navigator.setFilterQuery(argument);
        } else {
            // An unknown step fails the test at once, so a misspelt script cannot pass unnoticed.
            FAIL() << "unknown step " << step.toStdString();
        }
    }
};

TEST_P(KeySteps, LeaveSelectionCursorAnchorAndMarks)
{
    const StepCase &c = GetParam();
    // Six items, "1" to "6", give room for wraps, ranges and interior moves.
    auto navigator = loaded({"1", "2", "3", "4", "5", "6"});
    for (const QString &step : c.steps)
        press(*navigator, step);
    EXPECT_EQ(navigator->view().selectionIDs(), pathSet(c.selection));
    EXPECT_EQ(navigator->view().storedSelectedItemID(), pathOrNone(c.cursor));
    EXPECT_EQ(navigator->view().anchorItemID(), pathOrNone(c.anchor));
    EXPECT_EQ(navigator->view().markedItemIDs(), pathSet(c.marks));
}

// Worked row one: only:2 puts cursor and anchor on 2, three Shift-Downs take the cursor to 5
// (selection 2 to 5), four Shift-Ups bring it to 1, so the selection is the range from anchor 2 to
// cursor 1.
INSTANTIATE_TEST_SUITE_P(
    Sequences, KeySteps,
    testing::Values(
        StepCase {"shiftDownThriceThenUpFourTimes",
                  {"only:2", "S+down", "S+down", "S+down", "S+up", "S+up", "S+up", "S+up"},
                  {"1", "2"},
                  "1",
                  "2",
                  {}},
        StepCase {"shiftDownWithoutCursorSelectsFirst", {"S+down"}, {"1"}, "1", "1", {}},
        StepCase {"shiftUpWithoutCursorSelectsLast", {"S+up"}, {"6"}, "6", "6", {}},
        StepCase {"shiftDownOnLastDoesNotWrap", {"only:6", "S+down"}, {"6"}, "6", "6", {}},
        StepCase {"downOnLastWrapsToFirst", {"only:6", "down"}, {"1"}, "1", "1", {}},
        StepCase {"upOnFirstWrapsToLast", {"only:1", "up"}, {"6"}, "6", "6", {}},
        StepCase {"downInsideMovesOn", {"only:3", "down", "down"}, {"5"}, "5", "5", {}},
        StepCase {"nextWithoutCursorTakesFirst", {"next"}, {"1"}, "1", "1", {}},
        StepCase {"prevWithoutCursorTakesLast", {"prev"}, {"6"}, "6", "6", {}},
        StepCase {"nextWrapsAround", {"only:6", "next"}, {"1"}, "1", "1", {}},
        StepCase {"prevWrapsAround", {"only:1", "prev"}, {"6"}, "6", "6", {}},
        StepCase {"selectInsideRangeMovesOnlyTheCursor",
                  {"only:2", "S+down", "S+down", "sel:3"},
                  {"2", "3", "4"},
                  "3",
                  "2",
                  {}},
        StepCase {"selectOutsideCollapses", {"only:2", "S+down", "sel:6"}, {"6"}, "6", "6", {}},
        StepCase {"selectUnlistedStillSelectsIt", {"sel:zz"}, {"zz"}, "zz", "zz", {}},
        StepCase {"rangeStepsMoveThroughTheFilteredList",
                  {"filter:4", "S+down", "S+down"},
                  {"4"},
                  "4",
                  "4",
                  {}},
        StepCase {"filterChangeDropsTheRange", {"only:2", "S+down", "filter:3"}, {}, "", "", {}},
        StepCase {"markSelectionThenUnmark",
                  {"only:2", "S+down", "mark", "mark"},
                  {"2", "3"},
                  "3",
                  "2",
                  {}},
        StepCase {"partlyMarkedSelectionBecomesFullyMarked",
                  {"mark:3", "only:2", "S+down", "S+down", "mark"},
                  {"2", "3", "4"},
                  "4",
                  "2",
                  {"2", "3", "4"}},
        StepCase {"markWithEmptySelectionDoesNothing", {"mark:1", "mark"}, {}, "", "", {"1"}},
        StepCase {
            "contextOnUnmarkedReplacesMarks", {"mark:1", "mark:2", "ctx:5"}, {}, "", "", {"5"}},
        StepCase {
            "contextOnMarkedKeepsMarks", {"mark:1", "mark:2", "ctx:2"}, {}, "", "", {"1", "2"}},
        StepCase {"contextOnSeveralSetsExactlyThem", {"mark:1", "ctx:2,3"}, {}, "", "", {"2", "3"}},
        StepCase {"clearMarks", {"mark:1", "mark:4", "clear"}, {}, "", "", {}},
        StepCase {"marksSurviveSelectionChanges",
                  {"mark:1", "only:3", "S+down", "sel:6"},
                  {"6"},
                  "6",
                  "6",
                  {"1"}}),
    rowName);

using Selection = NavigatorTest;

TEST_F(Selection, RangeAndWrapStepsReportWhetherTheyActed)
{
    auto empty = loaded({});
    // On an empty listing, range steps in either direction report false.
    EXPECT_FALSE(empty->view().extendSelection(1));
    EXPECT_FALSE(empty->view().extendSelection(-1));
    empty->view().selectNextVisible();
    EXPECT_FALSE(empty->view().storedSelectedItemID());

    auto single = loaded({"only"});
    single->view().selectOnly(at("only"));
    // With a single item, the last is also the first, and wrapping reports false.
    EXPECT_FALSE(single->view().wrapCursorAtEdge(1));

    auto navigator = loaded();
    EXPECT_FALSE(navigator->view().wrapCursorAtEdge(1));  // no cursor
    navigator->view().selectOnly(at("c"));
    EXPECT_FALSE(navigator->view().wrapCursorAtEdge(1));  // not at an edge
    navigator->view().selectOnly(at("e"));
    // Shift-Down on the last item neither wraps nor grows the selection.
    EXPECT_FALSE(navigator->view().extendSelection(1));
    EXPECT_EQ(navigator->view().selectionIDs(), paths({"e"}));
    EXPECT_TRUE(navigator->view().wrapCursorAtEdge(1));
    EXPECT_EQ(navigator->view().storedSelectedItemID(), at("a"));
}

TEST_F(Selection, SelectFindsTheListedSpellingOfAName)
{
    const QString decomposed = QStringLiteral("cafe\u0301");
    auto navigator = loaded({"a", decomposed});
    // The composed é finds the decomposed spelling the listing holds, and the listed spelling is
    // what gets stored.
    navigator->view().select(QStringLiteral("/f/caf\u00e9"));
    EXPECT_EQ(navigator->view().storedSelectedItemID(), "/f/" + decomposed);
    EXPECT_EQ(navigator->view().selectionIDs(), QSet<QString> {"/f/" + decomposed});
    EXPECT_EQ(navigator->view().canonicalItemURL(QStringLiteral("/f/./caf\u00e9")),
              "/f/" + decomposed);
    // A path matching no listed item comes back unchanged.
    EXPECT_EQ(navigator->view().canonicalItemURL("/f/nothing"), "/f/nothing");
    // selectOnly takes the path as given.
    navigator->view().selectOnly(QStringLiteral("/f/caf\u00e9"));
    EXPECT_EQ(navigator->view().storedSelectedItemID(), QStringLiteral("/f/caf\u00e9"));
}

TEST_F(Selection, TableSelectionResolvesFocusInTheVisibleOrder)
{
    auto navigator = loaded();
    navigator->view().setSelection(paths({"b"}));
    // Growing the table selection from b to b..d moves the cursor to d and keeps b as the anchor.
    navigator->view().setSelection(paths({"b", "c", "d"}));  // Shift-click on d
    EXPECT_EQ(navigator->view().storedSelectedItemID(), at("d"));
    EXPECT_EQ(navigator->view().anchorItemID(), at("b"));
    navigator->view().setSelection(paths({"b", "c"}));  // Ctrl-click removes the cursor's d
    // Removing the cursor's item moves the cursor onto c, a remaining selected item, and leaves
    // the anchor alone.
    EXPECT_EQ(navigator->view().storedSelectedItemID(), at("c"));
    EXPECT_EQ(navigator->view().anchorItemID(), at("b"));
    navigator->view().setSelection({});
    EXPECT_FALSE(navigator->view().storedSelectedItemID());
    EXPECT_FALSE(navigator->view().anchorItemID());
}

TEST_F(Selection, SelectionPartsChangeInTheDocumentedOrder)
{
    auto navigator = loaded();
    QStringList order;
    QObject::connect(&navigator->view(), &ViewSelection::selectionIDsChanged,
                     [&] { order << "selection"; });
    QObject::connect(&navigator->view(), &ViewSelection::anchorItemIDChanged,
                     [&] { order << "anchor"; });
    QObject::connect(&navigator->view(), &ViewSelection::storedSelectedItemIDChanged,
                     [&] { order << "cursor"; });
    // select reports the cursor first, then the selection, then the anchor.
    navigator->view().select(at("b"));
    EXPECT_EQ(order, (QStringList {"cursor", "selection", "anchor"}));
    order.clear();
    navigator->view().selectOnly(at("c"));
    // selectOnly reports the selection first and the cursor last, the reverse of select.
    EXPECT_EQ(order, (QStringList {"selection", "anchor", "cursor"}));
    order.clear();
    navigator->view().selectOnly(at("c"));  // the same values notify nobody
    EXPECT_TRUE(order.isEmpty());
}

TEST_F(Selection, InPlaceMarkEditsAlwaysNotify)
{
    auto navigator = loaded();
    QSignalSpy marksSpy(&navigator->view(), &ViewSelection::markedItemIDsChanged);
    navigator->view().clearMarks();  // assigning the same empty set: silent
    EXPECT_EQ(marksSpy.count(), 0);
    navigator->view().toggleMark(at("a"));
    navigator->view().toggleMark(at("a"));
    // Toggling a mark on and off again notifies twice, even though the set ends where it began.
    EXPECT_EQ(marksSpy.count(), 2);
    navigator->view().selectOnly(at("b"));
    navigator->view().toggleMarksForSelection();
    EXPECT_EQ(marksSpy.count(), 3);
}

TEST_F(Selection, MarkedItemsFollowTheListingOrder)
{
    auto navigator = loaded();
    navigator->view().toggleMark(at("d"));
    navigator->view().toggleMark(QStringLiteral("/f/unlisted"));
    navigator->view().toggleMark(at("a"));
    // The unlisted path is marked but left out, and "a" comes before "d" as listed, not in the
    // order toggled.
    EXPECT_EQ(namesOf(navigator->view().markedItems()), (QStringList {"a", "d"}));
}

// A Linux folder lists its entries in hash order, not in the order created
// or named: what acts on the marks in order follows the screen instead.
TEST_F(Selection, MarkedItemsAndCopiedPathsFollowTheScreen)
{
    withStores = true;
    // Loaded out of name order, so only sorting can produce the screen order checked below.
    auto navigator = loaded({"note-2", "note-1", "note-4", "note-5", "note-3"});
    const QStringList onScreen {"note-1", "note-2", "note-3", "note-4", "note-5"};
    for (const SortDirection direction : {SortDirection::ascending, SortDirection::descending}) {
        setViewOptions(GroupKey::none, SortKey::name, direction);
        QStringList expected = onScreen;
        if (direction == SortDirection::descending)
            std::reverse(expected.begin(), expected.end());
        ASSERT_EQ(namesOf(navigator->view().displayList().toList()), expected);
        for (const QString &name : onScreen)
            navigator->view().toggleMark(at(name.toUtf8().constData()));
        EXPECT_EQ(namesOf(navigator->view().markedItems()), expected);
        navigator->copyMarkedPaths();
        QStringList paths;
        for (const QString &name : expected)
            paths << at(name.toUtf8().constData());
        // The clipboard fake keeps every copy; the last one holds the marked paths joined by
        // newlines, in screen order.
        EXPECT_EQ(clipboard.copied.last(), paths.join("\n"));
        // Clearing here lets the second direction start with no marks.
        navigator->view().clearMarks();
    }
}

// Grouped, the screen shows the groups one after another, not the sort
// order: what acts on the marks in order (copied paths, batch-rename numbers,
// tags, moves) follows the groups too, as the cursor and the preview do.
struct MarkedOrderCase : LabeledRow {
    // Grouping applied before the order on screen is read.
    GroupKey group;
    // Names as the screen shows them under that grouping.
    QStringList onScreen;
};

class MarkedOrder
    : public Selection
    , public testing::WithParamInterface<MarkedOrderCase> { };

TEST_P(MarkedOrder, FollowsTheGroupsOnScreen)
{
    const MarkedOrderCase &c = GetParam();
    withStores = true;
    fileSystem.folders.insert("/f",
                              {item("/f", "b.txt", 1, {}, "Text"),
                               item("/f", "d.png", 1, {}, "Image"),
                               item("/f", "c.md", 1, {}, "Markdown")});
    auto navigator = makeNavigator("/f");
    navigator->reload();
    // ByKind puts Image, Markdown and Text in that order, matching the kinds given to d.png, c.md
    // and b.txt.
    setViewOptions(c.group, SortKey::name);
    // Tags: red on d.png, blue on b.txt, the palette red before blue.
    const ViewSelection::TagLookup tags = [](const QString &path) -> std::optional<QString> {
        if (path == "/f/d.png")
            return QString("red");
        if (path == "/f/b.txt")
            return QString("blue");
        return std::nullopt;
    };
    // The palette order red then blue puts d.png's group first and b.txt's second under ByTag,
    // with the untagged c.md last.
    useTags(*navigator, [&tags] { return tags; }, {"red", "blue"});
    ASSERT_EQ(namesOf(navigator->view().visibleItems()), c.onScreen);
    // Marks go on in an order matching none of the three rows, so any match comes from the screen
    // order.
    for (const char *name : {"c.md", "b.txt", "d.png"})
        navigator->view().toggleMark(at(name));

    EXPECT_EQ(namesOf(navigator->view().markedItems()), c.onScreen);
    navigator->copyMarkedPaths();
    QStringList paths;
    for (const QString &name : c.onScreen)
        paths << at(name.toUtf8().constData());
    EXPECT_EQ(clipboard.copied.last(), paths.join("\n"));
    const std::optional<QList<PathMapping>> renames
        = BatchRenameRule::sequential("n", 1, 2).plan(navigator->view().markedItems(), {});
    ASSERT_TRUE(renames);
    QStringList numbered;
    for (const PathMapping &rename : *renames)
        numbered << lastPathComponent(rename.from) + " " + lastPathComponent(rename.to);
    QStringList expected;
    for (qsizetype i = 0; i < c.onScreen.size(); ++i)
        expected << c.onScreen[i] + " n0" + QString::number(i + 1)
                + c.onScreen[i].mid(c.onScreen[i].indexOf('.'));
    EXPECT_EQ(numbered, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Groupings, MarkedOrder,
    testing::Values(MarkedOrderCase {"Flat", GroupKey::none, {"b.txt", "c.md", "d.png"}},
                    MarkedOrderCase {"ByKind", GroupKey::kind, {"d.png", "c.md", "b.txt"}},
                    MarkedOrderCase {"ByTag", GroupKey::tag, {"d.png", "b.txt", "c.md"}}),
    rowName);

TEST_F(Selection, MarkedItemsTheFilterHidesComeAfterTheShownOnes)
{
    auto navigator = loaded({"b-x", "a-y", "c-x"});
    for (const char *name : {"a-y", "b-x", "c-x"})
        navigator->view().toggleMark(at(name));
    navigator->setFilterQuery("x");
    // The filter shows only names with "x", so b-x and c-x keep their listed order and the hidden
    // a-y follows them.
    EXPECT_EQ(namesOf(navigator->view().markedItems()), (QStringList {"b-x", "c-x", "a-y"}));
}

}  // namespace
