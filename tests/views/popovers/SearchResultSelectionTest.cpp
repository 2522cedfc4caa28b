/*
 * Checks three helpers of the search popover. The first steps the selected hit up or down through
 * the hits, wrapping at both ends. The second finds the hit whose path is selected. The third
 * formats one trace line of render latencies. Each takes plain values, so no widgets or event loop
 * are needed.
 */
#include "views/popovers/SearchResultSelection.h"
#include "views/popovers/SearchRenderTrace.h"

#include "support/LabeledRow.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Makes one hit per path, named by the part after the last slash ("/b" gives "b"). Equal paths
// give equal hits, which the lookup test relies on when it compares against hits({"/b"}).first().
QList<SearchHit> hits(const QStringList &paths)
{
    QList<SearchHit> result;
    for (const QString &path : paths)
        result.append({path, path.section(QLatin1Char('/'), -1), false});
    return result;
}

struct StepCase : LabeledRow {
    QStringList hits;
    std::optional<QString> selected;
    int step;
    std::optional<QString> expected;
};

class SearchSelectionStep : public testing::TestWithParam<StepCase> { };

TEST_P(SearchSelectionStep, WrapsAtBothEnds)
{
    const StepCase &c = GetParam();
    EXPECT_EQ(steppedSearchSelection(c.selected, c.step, hits(c.hits)), c.expected);
}

// A selection that is absent or not among the hits acts as no selection: down lands on the first
// hit and up on the last. With no hits the result is empty even when something was selected.
INSTANTIATE_TEST_SUITE_P(
    UpAndDown, SearchSelectionStep,
    testing::Values(StepCase {{"downFromNothing"}, {"/a", "/b", "/c"}, std::nullopt, 1, "/a"},
                    StepCase {{"upFromNothing"}, {"/a", "/b", "/c"}, std::nullopt, -1, "/c"},
                    StepCase {{"downFromLastWraps"}, {"/a", "/b", "/c"}, "/c", 1, "/a"},
                    StepCase {{"upFromFirstWraps"}, {"/a", "/b", "/c"}, "/a", -1, "/c"},
                    StepCase {{"down"}, {"/a", "/b", "/c"}, "/a", 1, "/b"},
                    StepCase {{"unlistedSelectionActsAsNothing"}, {"/a", "/b"}, "/x", -1, "/b"},
                    StepCase {{"singleHitStays"}, {"/a"}, "/a", 1, "/a"},
                    StepCase {{"noHitsNoSelection"}, {}, "/a", 1, std::nullopt}),
    rowName);

TEST(SelectedSearchHit, IsTheHitWithTheSelectedPath)
{
    EXPECT_EQ(selectedSearchHit(QStringLiteral("/b"), hits({"/a", "/b"})), hits({"/b"}).first());
    EXPECT_EQ(selectedSearchHit(QStringLiteral("/x"), hits({"/a"})), std::nullopt);
    EXPECT_EQ(selectedSearchHit(std::nullopt, hits({"/a"})), std::nullopt);
}

TEST(SearchRenderTrace, FormatsBothLatencies)
{
    // The first latency shows six decimals (412us reads 0.412000ms) and the second three
    // (33'118'400ns reads 33.118ms). A missing second latency prints "-", and quotes inside the
    // query are left unescaped.
    EXPECT_EQ(
        searchRenderTraceLine(3, QStringLiteral("rép \"x\""), "rows", 412us, 33'118'400ns),
        QStringLiteral("displayed=3 q=\"rép \"x\"\" state=rows prop=0.412000ms e2e=33.118ms"));
    EXPECT_EQ(searchRenderTraceLine(0, QString(), "no-match", 0ns, std::nullopt),
              "displayed=0 q=\"\" state=no-match prop=0.000000ms e2e=-");
}

}  // namespace
