#include "search/database/WarmLoadPaging.h"

#include "search/index/SearchIndex.h"

#include "support/LabeledRow.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A table of `rows` files "/p/00000", "/p/00001", ...
class WarmLoadPagingTest : public testing::Test {
protected:
    void fill(int rows)
    {
        QList<RawEntry> batch;
        for (int i = 0; i < rows; ++i) {
            const QString name = QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
            batch.append({QStringLiteral("/p/") + name, name, false});
        }
        db.upsertEntries(batch);
    }

    // Reads the table as the warm load does and returns the pages in the
    // order the index would take them; counts the rounds.
    std::vector<PlannedRows> load(int pageSize, bool twoEnded)
    {
        const std::unique_ptr<SearchIndexDatabase> other = db.openAnother();
        WarmLoadPaging paging(pageSize);
        std::vector<PlannedRows> pages;
        rounds = 0;
        while (!paging.isDone() && rounds < 1000) {
            ++rounds;
            PlannedRows front = PlannedRows::of(db.loadRows(paging.ascendingAfter(), pageSize));
            std::optional<PlannedRows> back;
            if (twoEnded)
                back = PlannedRows::of(other->loadRowsBefore(paging.descendingBefore(), pageSize));
            for (PlannedRows &page : paging.take(std::move(front), std::move(back)))
                pages.push_back(std::move(page));
        }
        return pages;
    }

    std::vector<QStringList> loadPaths(int pageSize, bool twoEnded)
    {
        std::vector<QStringList> pages;
        for (const PlannedRows &page : load(pageSize, twoEnded)) {
            QStringList paths;
            for (qsizetype i = 0; i < page.rows.size(); ++i)
                paths.append(page.rows.row(i).path);
            pages.push_back(paths);
        }
        return pages;
    }

    TempTree tree;
    SearchIndexDatabase db {tree.path("search-index.sqlite")};
    int rounds = 0;
};

struct PagingCase : LabeledRow {
    int rows;
    int pageSize;
    bool twoEnded;
    int rounds;  // the reads it takes
};

class WarmLoadPagingCases
    : public WarmLoadPagingTest
    , public testing::WithParamInterface<PagingCase> { };

// Whatever the table's size against the page size, every row comes exactly
// once, each page in ascending order; from both ends, in about half the
// rounds.
TEST_P(WarmLoadPagingCases, EveryRowOnceInAscendingPages)
{
    const PagingCase &c = GetParam();
    fill(c.rows);
    QStringList all;
    for (const QStringList &page : loadPaths(c.pageSize, c.twoEnded)) {
        QStringList sorted = page;
        sorted.sort();
        EXPECT_EQ(page, sorted);
        all += page;
    }
    all.sort();
    QStringList expected;
    for (int i = 0; i < c.rows; ++i)
        expected.append(QStringLiteral("/p/%1").arg(i, 5, 10, QLatin1Char('0')));
    EXPECT_EQ(all, expected);
    EXPECT_EQ(rounds, c.rounds);
}

INSTANTIATE_TEST_SUITE_P(Sizes, WarmLoadPagingCases,
                         testing::Values(PagingCase {"empty", 0, 4, true, 1},
                                         PagingCase {"oneRow", 1, 4, true, 1},
                                         PagingCase {"underAPage", 3, 4, true, 1},
                                         PagingCase {"onePage", 4, 4, true, 1},
                                         PagingCase {"twoPagesExactly", 8, 4, true, 2},
                                         PagingCase {"twoPagesAndOne", 9, 4, true, 2},
                                         PagingCase {"pagesOverlapInTheMiddle", 12, 4, true, 2},
                                         PagingCase {"manyPages", 43, 4, true, 6},
                                         PagingCase {"frontOnly", 43, 4, false, 11},
                                         PagingCase {"frontOnlyExactPages", 8, 4, false, 3}),
                         rowName);

// The index takes each round's ascending page, then its descending page
// turned around, whichever read finished first.
TEST_F(WarmLoadPagingTest, TakesEachRoundFrontPageFirst)
{
    fill(7);
    EXPECT_EQ(loadPaths(2, true),
              (std::vector<QStringList> {{"/p/00000", "/p/00001"},
                                         {"/p/00005", "/p/00006"},
                                         {"/p/00002", "/p/00003"},
                                         {"/p/00004"}}));
}

// The plans that come with the pages, also with pages cut short where the
// two ends met, build the index that inserting the same rows one by one
// builds.
TEST_F(WarmLoadPagingTest, PlansThatComeWithThePagesFitThem)
{
    fill(3000);
    SearchIndex planned;
    SearchIndex oneByOne;
    bool anyCut = false;
    for (const PlannedRows &page : load(1100, true)) {
        anyCut = anyCut || !page.plan;
        planned.insertRows(page.rows, page.plan ? &*page.plan : nullptr);
        for (qsizetype i = 0; i < page.rows.size(); ++i)
            oneByOne.insertUtf8(page.rows.path(i), page.rows.name(i), page.rows.isDirectory(i));
    }
    EXPECT_TRUE(anyCut);
    ASSERT_EQ(planned.entryCount(), 3002);  // with "/" and "/p"
    ASSERT_EQ(planned.entryCount(), oneByOne.entryCount());
    for (qint32 id = 0; id < planned.entryCount(); ++id)
        EXPECT_EQ(planned.path(id), oneByOne.path(id)) << id;
}

TEST(WarmLoadPagingOpening, AnInMemoryDatabaseHasNoSecondConnection)
{
    SearchIndexDatabase db(QStringLiteral(":memory:"));
    EXPECT_THROW(db.openAnother(), std::exception);
}

}  // namespace
