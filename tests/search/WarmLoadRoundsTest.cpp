#include "search/database/WarmLoadRounds.h"

#include "support/LabeledRow.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int kRows = 23;
constexpr int kPageSize = 4;

QString pathOf(int i)
{
    return QStringLiteral("/p/%1").arg(i, 5, 10, QLatin1Char('0'));
}

// A table of 23 files "/p/00000" ... "/p/00022", read in pages of four as
// the warm load reads it, over up to four connections.
class WarmLoadRoundsTest : public testing::Test {
protected:
    void SetUp() override
    {
        QList<RawEntry> batch;
        for (int i = 0; i < kRows; ++i)
            batch.append({pathOf(i), pathOf(i).section(QLatin1Char('/'), -1), false});
        db.upsertEntries(batch);
        for (int i = 1; i < WarmLoadRounds::kMostConnections; ++i)
            others.push_back(db.openAnother());
    }

    // The paths in the order the index would take them.
    QStringList load(WarmLoadRounds &rounds)
    {
        QStringList paths;
        for (int round = 0; !rounds.isDone() && round < 100; ++round) {
            std::vector<PlannedRows> pages;
            for (const WarmLoadRounds::Read &read : rounds.reads()) {
                SearchIndexDatabase &connection
                    = read.connection == 0 ? db : *others[std::size_t(read.connection - 1)];
                pages.push_back(PlannedRows::of(
                    read.fromTheFront ? connection.loadRows(read.bound, kPageSize)
                                      : connection.loadRowsBefore(read.bound, kPageSize)));
            }
            for (const PlannedRows &page : rounds.take(std::move(pages))) {
                for (qsizetype i = 0; i < page.rows.size(); ++i)
                    paths.append(page.rows.row(i).path);
            }
        }
        return paths;
    }

    static QStringList everyPath()
    {
        QStringList paths;
        for (int i = 0; i < kRows; ++i)
            paths.append(pathOf(i));
        return paths;
    }

    TempTree tree;
    SearchIndexDatabase db {tree.path("search-index.sqlite")};
    std::vector<std::unique_ptr<SearchIndexDatabase>> others;
};

struct SplitCase : LabeledRow {
    int connections;
    std::optional<QString> split;
};

class WarmLoadRoundsSplits
    : public WarmLoadRoundsTest
    , public testing::WithParamInterface<SplitCase> { };

// Wherever the stored split lies, and whether it names a row or none, every
// row comes exactly once.
TEST_P(WarmLoadRoundsSplits, EveryRowOnce)
{
    WarmLoadRounds rounds(kPageSize, GetParam().connections, GetParam().split);
    QStringList paths = load(rounds);
    paths.sort();
    EXPECT_EQ(paths, everyPath());
}

INSTANTIATE_TEST_SUITE_P(
    Splits, WarmLoadRoundsSplits,
    testing::Values(SplitCase {"oneConnection", 1, std::nullopt},
                    SplitCase {"twoConnections", 2, std::nullopt},
                    SplitCase {"splitIgnoredWithTwo", 2, pathOf(11)},
                    SplitCase {"middleRow", 4, pathOf(11)}, SplitCase {"firstRow", 4, pathOf(0)},
                    SplitCase {"lastRow", 4, pathOf(kRows - 1)},
                    SplitCase {"beforeEveryRow", 4, QStringLiteral("/a")},
                    SplitCase {"afterEveryRow", 4, QStringLiteral("/q")},
                    SplitCase {"betweenRows", 4, pathOf(11) + QStringLiteral("x")},
                    SplitCase {"noSplit", 4, std::nullopt}),
    rowName);

// Reading from both ends finds the middle; a split that halves the table is
// kept; one far off is dropped, so that the next load finds the middle again.
TEST_F(WarmLoadRoundsTest, TheNextSplitIsTheMiddle)
{
    WarmLoadRounds bothEnds(kPageSize, 2, std::nullopt);
    load(bothEnds);
    ASSERT_TRUE(bothEnds.nextSplit());
    const qsizetype rank = everyPath().indexOf(*bothEnds.nextSplit());
    EXPECT_NEAR(double(rank), kRows / 2.0, kPageSize);

    WarmLoadRounds halves(kPageSize, 4, pathOf(11));
    load(halves);
    EXPECT_EQ(halves.nextSplit(), pathOf(11));

    WarmLoadRounds lopsided(kPageSize, 4, pathOf(2));
    load(lopsided);
    EXPECT_EQ(lopsided.nextSplit(), std::nullopt);

    WarmLoadRounds frontOnly(kPageSize, 1, std::nullopt);
    load(frontOnly);
    EXPECT_EQ(frontOnly.nextSplit(), std::nullopt);
}

}  // namespace
