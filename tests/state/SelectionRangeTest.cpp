/*
 * Tests SelectionRange::extend, which moves the cursor by a step through the visible order and
 * selects everything from the anchor to the new cursor, and wrappedIndex, which steps an index
 * around a list with wrap-around. Table rows cover an absent, hidden or filtered-out cursor or
 * anchor, an empty list, and both ends. A sequence test feeds each outcome back in as the next
 * input.
 */
#include "state/navigation/SelectionRange.h"
#include "support/LabeledRow.h"

#include <gtest/gtest.h>

namespace {

std::optional<QString> id(const char *letter)
{
    if (*letter == '\0')
        return std::nullopt;
    return QString::fromLatin1(letter);
}

const QStringList abcde {"a", "b", "c", "d", "e"};

// The row gives the visible order, the cursor and anchor before, the step, whether an outcome
// exists, and the expected selection, cursor and anchor.
struct ExtendCase : LabeledRow {
    QStringList visible;
    const char *cursor, *anchor;
    int step;
    bool hasOutcome;
    QStringList selection;
    const char *newCursor, *newAnchor;
};

class ExtendRange : public testing::TestWithParam<ExtendCase> { };

TEST_P(ExtendRange, GivesTheNextRange)
{
    const ExtendCase &c = GetParam();
    const std::optional<SelectionRange::Outcome> outcome
        = SelectionRange::extend(c.visible, id(c.cursor), id(c.anchor), c.step);
    // Rows without an outcome are the empty list and a step past either end, since extend does not
    // wrap.
    ASSERT_EQ(outcome.has_value(), c.hasOutcome);
    if (!outcome)
        return;
    EXPECT_EQ(outcome->selection, QSet<QString>(c.selection.cbegin(), c.selection.cend()));
    EXPECT_EQ(outcome->cursor, QString::fromLatin1(c.newCursor));
    EXPECT_EQ(outcome->anchor, QString::fromLatin1(c.newAnchor));
}

// Worked rows: in growsDownFromAnchor, anchor b at 1 and cursor c at 2 step to d at 3, selecting b
// through d. In bigStepSpansTheRange, a plus 3 reaches d. In filteredAnchorRestartsAtCursor, the
// hidden anchor x is replaced by the cursor c, and c plus 1 gives {c, d}. In hiddenCursorRestarts,
// the hidden cursor x counts as none, so a step down starts at a.
INSTANTIATE_TEST_SUITE_P(
    Steps, ExtendRange,
    testing::Values(
        ExtendCase {"noCursorDownStartsAtFirst", abcde, "", "", 1, true, {"a"}, "a", "a"},
        ExtendCase {"noCursorUpStartsAtLast", abcde, "", "", -1, true, {"e"}, "e", "e"},
        ExtendCase {"hiddenCursorRestarts", abcde, "x", "b", 1, true, {"a"}, "a", "a"},
        ExtendCase {"emptyListHasNoOutcome", {}, "", "", 1, false, {}, "", ""},
        ExtendCase {"emptyListWithCursorHasNoOutcome", {}, "a", "a", -1, false, {}, "", ""},
        ExtendCase {"growsDownFromAnchor", abcde, "c", "b", 1, true, {"b", "c", "d"}, "d", "b"},
        ExtendCase {"shrinksBackTowardsAnchor", abcde, "d", "b", -1, true, {"b", "c"}, "c", "b"},
        ExtendCase {"crossesTheAnchor", abcde, "b", "b", -1, true, {"a", "b"}, "a", "b"},
        ExtendCase {"noWrapAtTheEnd", abcde, "e", "c", 1, false, {}, "", ""},
        ExtendCase {"noWrapAtTheStart", abcde, "a", "a", -1, false, {}, "", ""},
        ExtendCase {
            "filteredAnchorRestartsAtCursor", abcde, "c", "x", 1, true, {"c", "d"}, "d", "c"},
        ExtendCase {"noAnchorStartsAtCursor", abcde, "c", "", -1, true, {"b", "c"}, "b", "c"},
        ExtendCase {
            "bigStepSpansTheRange", abcde, "a", "a", 3, true, {"a", "b", "c", "d"}, "d", "a"}),
    rowName);

TEST(SelectionRange, ShiftDownThriceThenUpFourTimes)
{
    const QStringList items {"1", "2", "3", "4", "5", "6"};
    // The outcome lists the selection, then the cursor, then the anchor.
    SelectionRange::Outcome state {{"2"}, "2", "2"};  // item 2 alone
    const auto press = [&](int step, int times) {
        for (int i = 0; i < times; ++i) {
            const auto outcome = SelectionRange::extend(items, state.cursor, state.anchor, step);
            ASSERT_TRUE(outcome);
            state = *outcome;
        }
    };
    press(+1, 3);
    EXPECT_EQ(state, (SelectionRange::Outcome {{"2", "3", "4", "5"}, "5", "2"}));
    // From cursor 5 with anchor 2, four steps up pass the anchor and end at 1, leaving {1, 2}.
    press(-1, 4);
    EXPECT_EQ(state, (SelectionRange::Outcome {{"1", "2"}, "1", "2"}));
}

struct WrapCase : LabeledRow {
    std::optional<qsizetype> current;
    qsizetype step, count;
    std::optional<qsizetype> expected;
};

class WrappedIndex : public testing::TestWithParam<WrapCase> { };

TEST_P(WrappedIndex, StaysInsideTheList)
{
    const WrapCase &c = GetParam();
    EXPECT_EQ(wrappedIndex(c.current, c.step, c.count), c.expected);
}

// Worked rows: bigNegativeStep takes 1 − 9 = −8, which wraps to 0 in a list of 4; beforeTheStart
// takes 0 − 1 to 3. With no current index, a step down starts at 0 and a step up starts at the
// last index. A count of zero or less gives nullopt.
INSTANTIATE_TEST_SUITE_P(Rules, WrappedIndex,
                         testing::Values(WrapCase {"emptyList", 0, 1, 0, std::nullopt},
                                         WrapCase {"negativeCount", 0, 1, -3, std::nullopt},
                                         WrapCase {"singleEntry", 0, -5, 1, 0},
                                         WrapCase {"noCurrentDown", std::nullopt, 1, 4, 0},
                                         WrapCase {"noCurrentUp", std::nullopt, -1, 4, 3},
                                         WrapCase {"pastTheEnd", 3, 1, 4, 0},
                                         WrapCase {"beforeTheStart", 0, -1, 4, 3},
                                         WrapCase {"bigNegativeStep", 1, -9, 4, 0},
                                         WrapCase {"middle", 1, 1, 4, 2}),
                         rowName);

}  // namespace
