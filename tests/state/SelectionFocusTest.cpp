/*
 * Tests SelectionFocus::resolve, which places the cursor and anchor after the selection changes
 * from one set of ids to another, given the focus before and the visible order. A table of named
 * rows pins each placement rule. A seeded random test checks that resolveEveryVisible, which
 * reaches ids only through place lookups and a count, agrees with resolve given the whole order
 * under Coverage::everyVisibleItem.
 */
#include "state/navigation/SelectionFocus.h"
#include "support/LabeledRow.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Ids are single letters here; "" stands for an absent cursor or anchor.
QSet<QString> ids(std::initializer_list<const char *> letters)
{
    QSet<QString> set;
    for (const char *letter : letters)
        set.insert(QString::fromLatin1(letter));
    return set;
}

// Only the first character is checked, so "" gives nullopt and any letter becomes its id.
std::optional<QString> id(const char *letter)
{
    if (*letter == '\0')
        return std::nullopt;
    return QString::fromLatin1(letter);
}

const QStringList abcde {"a", "b", "c", "d", "e"};

// The row gives the selection before and after, the cursor and anchor before, the visible order,
// and the expected cursor and anchor.
struct FocusCase : LabeledRow {
    QSet<QString> previous, next;
    const char *cursorBefore, *anchorBefore;
    QStringList visible;
    const char *cursor, *anchor;
};

class ResolveFocus : public testing::TestWithParam<FocusCase> { };

TEST_P(ResolveFocus, PlacesCursorAndAnchor)
{
    const FocusCase &c = GetParam();
    const SelectionFocus focus = SelectionFocus::resolve(
        c.previous, c.next, {id(c.cursorBefore), id(c.anchorBefore)}, c.visible);
    EXPECT_EQ(focus, (SelectionFocus {id(c.cursor), id(c.anchor)}));
}

// Worked rows: in deselectedCursorGoesToNearestTieDownwards, c at place 2 leaves a at 0 and e at
// 4, both two away, and the tie goes down to e. In repeatedIdUsesItsLastPosition, a counts at
// place 3, so of the added b (1) and c (2) the farther from the anchor is b. In
// nothingVisibleTakesSmallestId, neither x nor y is visible, so x is taken as the smaller id.
INSTANTIATE_TEST_SUITE_P(
    Rules, ResolveFocus,
    testing::Values(
        FocusCase {"emptySelectionClearsBoth", ids({"a"}), {}, "a", "a", abcde, "", ""},
        FocusCase {"singleItemTakesBoth", ids({"a"}), ids({"b"}), "a", "a", abcde, "b", "b"},
        FocusCase {"singleItemEvenWhenNotVisible", ids({"a"}), ids({"x"}), "a", "a", abcde, "x",
                   "x"},
        FocusCase {"rangeGrowingDownEndsAtFarEnd", ids({"b"}), ids({"b", "c", "d"}), "b", "b",
                   abcde, "d", "b"},
        FocusCase {"rangeGrowingUpEndsAtFarEnd", ids({"d"}), ids({"b", "c", "d"}), "d", "d", abcde,
                   "b", "d"},
        FocusCase {"deselectedCursorGoesToNearestTieDownwards", ids({"a", "c", "e"}),
                   ids({"a", "e"}), "c", "a", abcde, "e", "a"},
        FocusCase {"deselectedCursorGoesToNearest", ids({"a", "b", "d", "e"}), ids({"a", "b", "e"}),
                   "d", "a", abcde, "e", "a"},
        FocusCase {"shrinkToOneUsesTheOne", ids({"a", "b"}), ids({"a"}), "b", "a", abcde, "a", "a"},
        FocusCase {"invisibleAdditionKeepsFocus", ids({"a", "b"}), ids({"a", "b", "x"}), "b", "a",
                   abcde, "b", "a"},
        FocusCase {"nothingVisibleTakesSmallestId", ids({}), ids({"y", "x"}), "a", "a", abcde, "x",
                   "x"},
        FocusCase {"deselectedAnchorBecomesTheCursor", ids({"a", "b", "c"}), ids({"b", "c"}), "b",
                   "a", abcde, "b", "b"},
        FocusCase {"noFocusTwoAddedTakesTheFarther", ids({}), ids({"b", "d"}), "", "", abcde, "d",
                   "d"},
        FocusCase {"ctrlClickAddsOneKeepingAnchor", ids({"a", "b"}), ids({"a", "b", "d"}), "b", "a",
                   abcde, "d", "a"},
        FocusCase {"addedItemBeatsAKeptCursor", ids({"a", "b"}), ids({"a", "b", "c"}), "a", "",
                   abcde, "c", "c"},
        FocusCase {"invisibleCursorGoneTakesFirstVisible", ids({"a", "c", "x"}), ids({"a", "c"}),
                   "x", "x", abcde, "a", "a"},
        FocusCase {"refocusKeepsSelectedAnchor", ids({"c", "d", "z"}), ids({"c", "d"}), "z", "d",
                   QStringList {"a", "c", "d"}, "c", "d"},
        FocusCase {"repeatedIdUsesItsLastPosition", ids({"a"}), ids({"a", "b", "c"}), "a", "a",
                   QStringList {"a", "b", "c", "a"}, "b", "a"}),
    rowName);

// Select all resolved through the places of a few ids must agree with
// resolve reading the whole visible order, whatever was selected and
// focused before (visible, hidden or nothing).
TEST(SelectionFocus, EveryVisibleItemFromPlacesAgreesWithTheWholeOrder)
{
    // a–h can be visible, while x and y never are, so the old selection and focus can hold hidden
    // ids.
    const QStringList pool {"a", "b", "c", "d", "e", "f", "g", "h", "x", "y"};
    // The fixed seed makes all 3000 rounds repeat the same way.
    QRandomGenerator random(19);
    const auto someId = [&]() -> std::optional<QString> {
        // One pick in eleven yields nullopt, an absent cursor or anchor.
        const int pick = random.bounded(int(pool.size()) + 1);
        return pick == pool.size() ? std::nullopt : std::optional<QString>(pool.at(pick));
    };
    for (int round = 0; round < 3000; ++round) {
        QStringList visible = pool.mid(0, 8);
        std::shuffle(visible.begin(), visible.end(), random);
        // The length runs from 0 to 8, so an empty visible list is covered.
        visible.resize(random.bounded(9));
        QSet<QString> previous;
        for (const QString &id : pool) {
            // Each pool id joins the old selection with chance one in three.
            if (random.bounded(3) == 0)
                previous.insert(id);
        }
        // The new selection is every visible item, the result of select all.
        const QSet<QString> everything(visible.cbegin(), visible.cend());
        const SelectionFocus before {someId(), someId()};
        const SelectionFocus fromPlaces = SelectionFocus::resolveEveryVisible(
            previous, everything, before, visible.size(),
            [&](const QString &id) -> std::optional<qsizetype> {
                // The visible list is a shuffled slice of distinct ids, so indexOf finds the only
                // place; hidden ids give nullopt.
                const qsizetype place = visible.indexOf(id);
                return place < 0 ? std::nullopt : std::optional<qsizetype>(place);
            },
            [&](qsizetype place) -> const QString & { return visible.at(place); });
        ASSERT_EQ(fromPlaces,
                  SelectionFocus::resolve(previous, everything, before, visible,
                                          SelectionFocus::Coverage::everyVisibleItem))
            << round << ": " << visible.join(QLatin1Char(' ')).toStdString();
    }
}

TEST(SelectionFocus, EmptyIsBothAbsent)
{
    EXPECT_EQ(SelectionFocus::empty, (SelectionFocus {std::nullopt, std::nullopt}));
}

}  // namespace
