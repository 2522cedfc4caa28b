/*
 * Tests resolveSearchSelection and the equality of the search value types. Selection rows build
 * hits from URLs and check that a selected URL still present is kept. Otherwise the result falls
 * back to the first hit, or to nullopt when there are no hits. The equality test changes one field
 * at a time and expects each change to break equality.
 */
#include "model/search/IndexChange.h"
#include "model/search/IndexEntry.h"
#include "model/search/RawEntry.h"
#include "model/search/SearchHit.h"
#include "support/LabeledRow.h"

#include <gtest/gtest.h>

namespace {

SearchHit hit(const QString &url)
{
    // The name is the text after the last slash and the third field is false, so "/x/y" gives a
    // hit named "y".
    return {url, url.section(QLatin1Char('/'), -1), false};
}

struct SelectionCase : LabeledRow {
    std::optional<QString> selected;
    QStringList hits;
    std::optional<QString> expected;
};

class ResolveSearchSelection : public testing::TestWithParam<SelectionCase> { };

TEST_P(ResolveSearchSelection, KeepsTheRowOrFallsBackToTheTop)
{
    const SelectionCase &c = GetParam();
    QList<SearchHit> hits;
    for (const QString &url : c.hits)
        hits.append(hit(url));
    EXPECT_EQ(resolveSearchSelection(c.selected, hits), c.expected);
}

// Without any hits, even a selected URL resolves to nullopt. Matching is exact, so the decomposed
// selection is not found and the result falls back to "/a".
INSTANTIATE_TEST_SUITE_P(
    Selections, ResolveSearchSelection,
    testing::Values(
        SelectionCase {"noHitsNoSelection", QString("/a"), {}, std::nullopt},
        SelectionCase {"nothingSelectedTakesFirst", std::nullopt, {"/a", "/b"}, QString("/a")},
        SelectionCase {"presentStaysEvenWhenNotFirst", QString("/b"), {"/a", "/b"}, QString("/b")},
        SelectionCase {"vanishedMovesToFirst", QString("/c"), {"/a", "/b"}, QString("/a")},
        // Another spelling of the name is another file on Linux.
        SelectionCase {"otherSpellingIsAnotherItem",
                       QStringLiteral("/cafe\u0301"),
                       {"/a", QStringLiteral("/caf\u00e9")},
                       QString("/a")}),
    rowName);

TEST(SearchValueTypes, EveryFieldTakesPartInEquality)
{
    const IndexChange change {"/a", false, true, false, false, false};
    // A pointer to member flips each flag in turn on a fresh copy, so every flag on its own must
    // change equality. The URL is not varied here.
    for (bool IndexChange::*flag :
         {&IndexChange::isDirectory, &IndexChange::created, &IndexChange::removed,
          &IndexChange::renamed, &IndexChange::mustRescanSubtree}) {
        IndexChange other = change;
        other.*flag = !(other.*flag);
        EXPECT_NE(change, other);
    }
    EXPECT_NE((IndexEntry {1, 0, 0}), (IndexEntry {1, 0, IndexEntry::kDirectoryFlag}));
    EXPECT_NE((RawEntry {"/a", "a", false}), (RawEntry {"/a", "a", true}));
    EXPECT_EQ(hit("/x/y").id(), QString("/x/y"));
    // id() returns the URL. The two hits share URL and name and differ only in their third field,
    // yet still compare unequal.
    EXPECT_NE(hit("/x/y"), (SearchHit {"/x/y", "y", true}));
}

}  // namespace
