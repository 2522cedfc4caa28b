/*
 * Checks how SearchIndex ranks and returns hits for a query, over an index built either by insert
 * or by ingest of path rows. A table of cases fixes the expected order of urls for folding of case
 * and accents, match position after separators, name length, capitals, ties and the result limit.
 * The other tests probe the memo each search leaves (lastQuery, lastCandidateIDs, memoSpineCount):
 * which calls leave it alone, why typing on must give what a fresh index gives, and how a cancel
 * callback, polled during the scan, empties the result and keeps the older memo.
 */
#include "search/index/SearchIndex.h"
#include "support/LabeledRow.h"

#include <gtest/gtest.h>

// Lets gtest print a failing hit as its url, with a "/" appended when the hit is a folder.
void PrintTo(const SearchHit &hit, std::ostream *out)
{
    *out << hit.url.toStdString() << (hit.isDirectory ? "/" : "");
}

namespace {

// insert also creates the folders above, so {"/a/x"} yields ids 0 "/", 1 "/a", 2 "/a/x"; the memo
// ids expected below count on this order.
SearchIndex indexOf(const QStringList &paths)
{
    SearchIndex index;
    for (const QString &path : paths)
        index.insert(path, std::nullopt, /*isDirectory=*/path.endsWith("/"));
    return index;
}

QStringList urls(const QList<SearchHit> &hits)
{
    QStringList result;
    for (const SearchHit &hit : hits)
        result.append(hit.url);
    return result;
}

// One ranking case: the paths to index, the query, the limit, and the urls expected in exactly
// this order.
struct RankCase : LabeledRow {
    QStringList paths;  // a trailing "/" makes a folder
    QString query;
    int limit;
    QStringList expected;
};

class SearchRanking : public testing::TestWithParam<RankCase> { };

TEST_P(SearchRanking, GivesTheBestHitsInOrder)
{
    const RankCase &c = GetParam();
    SearchIndex index;
    // ingest reads the name from the path, so each row passes an empty name; a trailing "/" is
    // dropped, as "/src/" shows up as "/src".
    for (const QString &path : c.paths)
        index.ingest({{path, {}, path.endsWith("/")}});
    EXPECT_EQ(urls(index.search(c.query, c.limit)), c.expected);
}

// Worked example for "rep": "Repo" and "report.pdf" both match at the start of the name, and the
// shorter "Repo" wins; "my-report.txt" matches after a "-"; "prepare.md" matches only mid-word.
// For a query of a lone combining mark with limit 3, every name matches at its start, and the
// shortest names come first: "/" (id 0) and "f" before "de", leaving out "abc".
INSTANTIATE_TEST_SUITE_P(
    Queries, SearchRanking,
    testing::Values(
        RankCase {"workedExample",
                  {"/d/prepare.md", "/d/my-report.txt", "/d/report.pdf", "/d/Repo"},
                  "rep",
                  10,
                  {"/d/Repo", "/d/report.pdf", "/d/my-report.txt", "/d/prepare.md"}},
        RankCase {"caseAndAccentsFoldAway",
                  {"/d/caf\u00e9.txt", "/d/x"},
                  "CAF\u00c9",
                  10,
                  {"/d/caf\u00e9.txt"}},
        RankCase {"decomposedQueryFindsComposedName",
                  {"/d/caf\u00e9"},
                  "cafe\u0301",
                  10,
                  {"/d/caf\u00e9"}},
        RankCase {"accentlessQueryFindsAccentedName",
                  {"/d/\u00c5ngstr\u00f6m"},
                  "angstrom",
                  10,
                  {"/d/\u00c5ngstr\u00f6m"}},
        RankCase {"bothSpellingsAreFound",
                  {"/d/caf\u00e9", "/d/cafe\u0301"},
                  "caf\u00e9",
                  10,
                  {"/d/caf\u00e9", "/d/cafe\u0301"}},
        RankCase {
            "foldersMatchLikeFiles", {"/src/", "/lib/src.c"}, "src", 10, {"/src", "/lib/src.c"}},
        RankCase {"theTopEntryCanBeFound", {"/a/b"}, "/", 10, {"/"}},
        RankCase {"startBeatsSeparatorBeatsMiddle",
                  {"/d/xxxxxxxxxxxxxxxxxxxxab", "/d/x_ab", "/d/abxxxxxxxxxxxxxxxxxxxxxxxx"},
                  "ab",
                  10,
                  {"/d/abxxxxxxxxxxxxxxxxxxxxxxxx", "/d/x_ab", "/d/xxxxxxxxxxxxxxxxxxxxab"}},
        RankCase {"everySeparatorCounts",
                  {"/d/zab", "/d/z ab", "/d/z-ab", "/d/z.ab", "/d/z_ab"},
                  "ab",
                  10,
                  {"/d/z ab", "/d/z-ab", "/d/z.ab", "/d/z_ab", "/d/zab"}},
        RankCase {
            "earlierMatchFirst", {"/d/x-x-ab", "/d/x-ab"}, "ab", 10, {"/d/x-ab", "/d/x-x-ab"}},
        RankCase {"shorterNameFirst",
                  {"/d/notes.txt.bak", "/d/notes.txt"},
                  "notes",
                  10,
                  {"/d/notes.txt", "/d/notes.txt.bak"}},
        RankCase {"capitalBeforeSmall",
                  {"/d/notes.txt", "/d/Notes.txt"},
                  "notes",
                  10,
                  {"/d/Notes.txt", "/d/notes.txt"}},
        RankCase {"lengthCountsCharactersNotBytes",
                  {"/d/\u00e9\u00e9\u00e9ab", "/d/abcd"},
                  "ab",
                  10,
                  {"/d/abcd", "/d/\u00e9\u00e9\u00e9ab"}},
        RankCase {"equalHitsKeepTheLowestIds",
                  {"/a/x", "/b/x", "/c/x", "/d/x"},
                  "x",
                  2,
                  {"/a/x", "/b/x"}},
        RankCase {"onlyMarksMatchEverythingAtTheStart",
                  {"/abc/de", "/abc/f"},
                  "\u0301",
                  3,
                  {"/", "/abc/f", "/abc/de"}},
        RankCase {"limitCuts", {"/d/a1", "/d/a2", "/d/a3"}, "a", 2, {"/d/a1", "/d/a2"}},
        RankCase {"noMatch", {"/d/a"}, "zz", 5, {}}),
    rowName);

// A hit also carries the entry's name and folder flag; the query "NOTES" still matches both names
// once case is folded.
TEST(Search, HitsCarryNameAndFolderFlag)
{
    SearchIndex index;
    index.ingest({{"/d/Notes", "Notes", true}, {"/e/notes.md", "notes.md", false}});
    const QList<SearchHit> hits = index.search("NOTES", 10);
    EXPECT_EQ(hits,
              (QList<SearchHit> {{"/d/Notes", "Notes", true}, {"/e/notes.md", "notes.md", false}}));
}

// An empty query, a zero limit or a negative limit returns nothing without searching, so the memo
// from "x" must survive all three.
TEST(Search, NothingToDoLeavesTheMemo)
{
    SearchIndex index = indexOf({"/a/x"});
    index.search("x", 5);
    const std::vector<qint32> memo = index.lastCandidateIDs();
    EXPECT_TRUE(index.search("", 5).isEmpty());
    EXPECT_TRUE(index.search("x", 0).isEmpty());
    EXPECT_TRUE(index.search("x", -1).isEmpty());
    EXPECT_EQ(index.lastQuery(), QString("x"));
    EXPECT_EQ(index.lastCandidateIDs(), memo);
}

// Even with nothing to scan, the query is recorded, with no candidates and no spines.
TEST(Search, AnEmptyIndexRecordsAnEmptyMemo)
{
    SearchIndex index;
    EXPECT_TRUE(index.search("a", 5).isEmpty());
    EXPECT_EQ(index.lastQuery(), QString("a"));
    EXPECT_TRUE(index.lastCandidateIDs().empty());
    EXPECT_EQ(index.memoSpineCount(), 0);
}

// Ids: 0 "/", 1 "/a", 2 x1, 3 x2, 4 y, 5 x3; the memo keeps all three x matches although the limit
// returns one.
TEST(Search, TheMemoHoldsEveryMatchNotOnlyTheKeptOnes)
{
    SearchIndex index = indexOf({"/a/x1", "/a/x2", "/a/y", "/a/x3"});
    index.search("x", 1);
    EXPECT_EQ(index.lastCandidateIDs(), (std::vector<qint32> {2, 3, 5}));
    EXPECT_EQ(index.memoSpineCount(), 6);
}

TEST(Search, TombstonedEntriesNeverAppear)
{
    // "repo" extends "rep", so this search can refine the earlier memo, and the tombstone set
    // after that memo must still filter it.
    SearchIndex index = indexOf({"/a/report", "/b/report"});
    EXPECT_EQ(index.search("rep", 10).size(), 2);
    index.tombstoneSubtree("/a");
    EXPECT_EQ(urls(index.search("repo", 10)), QStringList {"/b/report"});
    // Even when the tombstone came after the memo was taken.
    index.search("r", 10);
    index.removeRoot("/b");
    EXPECT_TRUE(index.search("re", 10).isEmpty());
}

TEST(Search, TypingOnGivesWhatAFreshSearchGives)
{
    // The memo of "re" is taken before two entries arrive by two different routes; "rep" must
    // still find them.
    SearchIndex index = indexOf({"/p/prepare", "/p/report", "/p/red", "/p/area"});
    index.search("re", 100);
    index.insert("/q/repeat", std::nullopt, false);  // indexed between two keystrokes
    index.ingest({{"/q/rep2", "rep2", false}});
    const QList<SearchHit> typed = index.search("rep", 100);
    // "repeat" ranks before "report" although its id is higher, so equal-length names are not
    // ordered by id alone.
    EXPECT_EQ(urls(typed), (QStringList {"/q/rep2", "/q/repeat", "/p/report", "/p/prepare"}));
    SearchIndex fresh
        = indexOf({"/p/prepare", "/p/report", "/p/red", "/p/area", "/q/repeat", "/q/rep2"});
    EXPECT_EQ(typed, fresh.search("rep", 100));
    // Deleting a letter no longer refines: every entry is examined again.
    EXPECT_EQ(
        urls(index.search("re", 100)),
        (QStringList {"/p/red", "/q/rep2", "/q/repeat", "/p/report", "/p/area", "/p/prepare"}));
}

// 20,000 files give 20,002 entries with "/" and "/d", enough that the scan polls the callback more
// than once.
TEST(Search, ACancelledSearchReturnsNothingAndKeepsTheMemo)
{
    QStringList paths;
    for (int i = 0; i < 20000; ++i)
        paths.append(QString("/d/f%1").arg(i));
    SearchIndex index = indexOf(paths);
    index.search("f1", 5);
    const std::vector<qint32> memo = index.lastCandidateIDs();

    int polls = 0;
    // The callback turns true only on its fourth call, and a full scan polls just three times, so
    // the search is never cancelled.
    EXPECT_FALSE(index.search("f", 5, [&polls] { return ++polls > 3; }).isEmpty());
    EXPECT_EQ(polls, 3);  // before the ids 0, 8192 and 16384
    index.search("f1", 5);
    // polls carries over at 3, so the third poll of this search returns true and cancels it.
    EXPECT_TRUE(index.search("f", 5, [&polls] { return ++polls == 6; }).isEmpty());
    EXPECT_EQ(index.lastQuery(), QString("f1"));
    EXPECT_EQ(index.lastCandidateIDs(), memo);
    // A refinement polls by position among the 11,111 matches of "f1",
    // then by id among the entries added since.
    index.search("f1", 5);
    index.insert("/d/f19x", std::nullopt, false);
    polls = 0;
    // The callback cancels from the third poll on; exactly two polls let this refinement finish
    // with its one hit.
    EXPECT_EQ(index.search("f19", 1, [&polls] { return ++polls > 2; }).size(), 1);
    EXPECT_EQ(polls, 2);
}

}  // namespace
