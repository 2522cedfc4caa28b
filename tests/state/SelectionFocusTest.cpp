#include "state/navigation/SelectionFocus.h"
#include "support/LabeledRow.h"

#include <gtest/gtest.h>

namespace {

// Ids are single letters here; "" stands for an absent cursor or anchor.
QSet<QString> ids(std::initializer_list<const char *> letters)
{
    QSet<QString> set;
    for (const char *letter : letters)
        set.insert(QString::fromLatin1(letter));
    return set;
}

std::optional<QString> id(const char *letter)
{
    if (*letter == '\0')
        return std::nullopt;
    return QString::fromLatin1(letter);
}

const QStringList abcde {"a", "b", "c", "d", "e"};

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

TEST(SelectionFocus, EmptyIsBothAbsent)
{
    EXPECT_EQ(SelectionFocus::empty, (SelectionFocus {std::nullopt, std::nullopt}));
}

}  // namespace
