#include "search/WarmLoadPaging.h"

#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using RowPage = SearchIndexDatabase::RowPage;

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

    // Reads the table as the warm load does and returns the paths in the
    // order the index would take them, one list per page; also counts rounds.
    std::vector<QStringList> load(int pageSize, bool twoEnded)
    {
        const std::unique_ptr<SearchIndexDatabase> other = db.openAnother();
        WarmLoadPaging paging(pageSize);
        std::vector<QStringList> pages;
        rounds = 0;
        while (!paging.isDone() && rounds < 1000) {
            ++rounds;
            RowPage ascending = db.loadRows(paging.ascendingAfter(), pageSize);
            std::optional<RowPage> descending;
            if (twoEnded)
                descending = other->loadRowsBefore(paging.descendingBefore(), pageSize);
            for (const RowPage &page : paging.take(std::move(ascending), std::move(descending))) {
                QStringList paths;
                for (qsizetype i = 0; i < page.size(); ++i)
                    paths.append(page.row(i).path);
                pages.push_back(paths);
            }
        }
        return pages;
    }

    TempTree tree;
    SearchIndexDatabase db {tree.path("search-index.sqlite")};
    int rounds = 0;
};

struct PagingCase {
    const char *name;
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
    for (const QStringList &page : load(c.pageSize, c.twoEnded)) {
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

INSTANTIATE_TEST_SUITE_P(
    Sizes, WarmLoadPagingCases,
    testing::Values(PagingCase {"empty", 0, 4, true, 1}, PagingCase {"oneRow", 1, 4, true, 1},
                    PagingCase {"underAPage", 3, 4, true, 1}, PagingCase {"onePage", 4, 4, true, 1},
                    PagingCase {"twoPagesExactly", 8, 4, true, 2},
                    PagingCase {"twoPagesAndOne", 9, 4, true, 2},
                    PagingCase {"pagesOverlapInTheMiddle", 12, 4, true, 2},
                    PagingCase {"manyPages", 43, 4, true, 6},
                    PagingCase {"frontOnly", 43, 4, false, 11},
                    PagingCase {"frontOnlyExactPages", 8, 4, false, 3}),
    [](const testing::TestParamInfo<PagingCase> &info) { return std::string(info.param.name); });

// The index takes each round's ascending page, then its descending page
// turned around, whichever read finished first.
TEST_F(WarmLoadPagingTest, TakesEachRoundFrontPageFirst)
{
    fill(7);
    EXPECT_EQ(load(2, true),
              (std::vector<QStringList> {{"/p/00000", "/p/00001"},
                                         {"/p/00005", "/p/00006"},
                                         {"/p/00002", "/p/00003"},
                                         {"/p/00004"}}));
}

TEST(WarmLoadPagingOpening, AnInMemoryDatabaseHasNoSecondConnection)
{
    SearchIndexDatabase db(QStringLiteral(":memory:"));
    EXPECT_THROW(db.openAnother(), std::exception);
}

}  // namespace
