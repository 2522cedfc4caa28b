#include "views/popovers/GraphemeHighlight.h"

#include "support/LabeledRow.h"

#include <gtest/gtest.h>

namespace {

struct HighlightCase : LabeledRow {
    QString text;
    QList<qint64> positions;
    QList<TextRange> expected;
};

class GraphemeHighlight : public testing::TestWithParam<HighlightCase> { };

TEST_P(GraphemeHighlight, LightsWholeCharacters)
{
    const HighlightCase &c = GetParam();
    EXPECT_EQ(graphemeHighlightRanges(c.text, c.positions), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, GraphemeHighlight,
    testing::Values(
        HighlightCase {{"plainLetters"}, "Go Back", {0, 3}, {{0, 1}, {3, 1}}},
        HighlightCase {{"noPositions"}, "Go Back", {}, {}},
        HighlightCase {{"pastTheEndSkipped"}, "abc", {1, 3, 7}, {{1, 1}}},
        HighlightCase {{"negativeSkipped"}, "abc", {-1, 0}, {{0, 1}}},
        HighlightCase {{"emptyText"}, "", {0}, {}},
        // A decomposed accent is one character: the mark goes with its base,
        // and the next character is found after both code units.
        HighlightCase {
            "combiningMarkStaysWithBase", QStringLiteral("cafe\u0301s"), {3, 4}, {{3, 2}, {5, 1}}},
        // A character outside the basic plane is two code units.
        HighlightCase {{"surrogatePair"}, QStringLiteral("a\U0001F600b"), {1, 2}, {{1, 2}, {3, 1}}},
        // A family emoji joins several scalars into one character.
        HighlightCase {{"zeroWidthJoinerSequence"},
                       QStringLiteral("x\U0001F468\u200D\U0001F469\u200D\U0001F467y"),
                       {1, 2},
                       {{1, 8}, {9, 1}}},
        HighlightCase {{"japanese"}, QStringLiteral("書類フォルダ"), {0, 5}, {{0, 1}, {5, 1}}}),
    rowName);

}  // namespace
