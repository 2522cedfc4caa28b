/*
 * Checks the pure list functions behind a visit history. Recording a visit puts it first once,
 * matching folders however their paths are spelled, and keeps at most 1000 entries. Remapping
 * follows moved folders, and relocating sends entries under removed folders to their nearest
 * surviving parent. The selection helpers keep a selection valid, step with wrap-around and choose
 * a neighbour after a removal. visits() and urls() convert between url strings and entries, so
 * every expectation reads as a plain list of strings.
 */
#include "model/lists/VisitListOperations.h"

#include <gtest/gtest.h>

namespace {

QList<VisitHistoryEntry> visits(const QStringList &urls)
{
    QList<VisitHistoryEntry> entries;
    for (const QString &url : urls)
        entries.append({url});
    return entries;
}

QStringList urls(const QList<VisitHistoryEntry> &entries)
{
    QStringList result;
    for (const VisitHistoryEntry &entry : entries)
        result.append(entry.url);
    return result;
}

TEST(RecordVisit, PutsTheFolderFirstOnce)
{
    EXPECT_EQ(urls(recordVisit(visits({"/b", "/a", "/c"}), "/a")),
              (QStringList {"/a", "/b", "/c"}));
    // "/a/" and "/x/../a" name the same folder as "/a/./", so both earlier spellings go and only
    // the new spelling stays, first.
    EXPECT_EQ(urls(recordVisit(visits({"/b", "/a/", "/x/../a"}), "/a/./")),
              (QStringList {"/a/./", "/b"}));
    EXPECT_EQ(urls(recordVisit({}, "/a")), QStringList {"/a"});
}

TEST(RecordVisit, KeepsTheNewestThousand)
{
    QStringList many;
    for (int i = 0; i < 1005; ++i)
        many.append(QString("/f%1").arg(i));
    // 1005 old entries plus "/new" make 1006, so 6 fall off the end: "/new", then "/f0" to
    // "/f998".
    const QList<VisitHistoryEntry> result = recordVisit(visits(many), "/new");
    ASSERT_EQ(result.size(), 1000);
    EXPECT_EQ(result.first().url, QString("/new"));
    EXPECT_EQ(result.last().url, QString("/f998"));
}

TEST(RemappedVisits, FollowsMovesAndAlwaysDeduplicates)
{
    // "/ab" is not under "/a", so matching is by whole path components; "/z/b" already ends the
    // list and that duplicate goes.
    EXPECT_EQ(urls(remappedVisits(visits({"/a/b", "/ab", "/z/b"}), {{"/a", "/z"}})),
              (QStringList {"/z/b", "/ab"}));
    // Deduplication runs even when no mapping applies, yet an empty mapping returns the list
    // untouched.
    EXPECT_EQ(urls(remappedVisits(visits({"/x", "/x/"}), {{"/a", "/z"}})), QStringList {"/x"});
    EXPECT_EQ(urls(remappedVisits(visits({"/x", "/x/"}), {})), (QStringList {"/x", "/x/"}));
}

TEST(RelocatedVisits, MovesEntriesToTheNearestSurvivingParent)
{
    // "/a/b/c" becomes "/a" in first place, so the old "/a" later on is the duplicate dropped.
    EXPECT_EQ(urls(relocatedVisits(visits({"/a/b/c", "/a/bc", "/a"}), {"/a/b"})),
              (QStringList {"/a", "/a/bc"}));
    EXPECT_EQ(urls(relocatedVisits(visits({"/a/b/c"}), {"/a/b", "/a"})), QStringList {"/"});
    EXPECT_EQ(urls(relocatedVisits(visits({"/x", "/x/"}), {"/q"})), QStringList {"/x"});
    EXPECT_EQ(urls(relocatedVisits(visits({"/x", "/x/"}), {})), (QStringList {"/x", "/x/"}));
}

TEST(VisitSelection, StaysValidWrapsAndFollowsARemoval)
{
    const QList<VisitHistoryEntry> three = visits({"/a/", "/b", "/c"});
    EXPECT_EQ(validVisitSelection(QString("/b"), three), QString("/b"));
    EXPECT_EQ(validVisitSelection(QString("/a"), three), QString("/a"));
    EXPECT_EQ(validVisitSelection(QString("/gone"), three), QString("/a"));
    EXPECT_EQ(validVisitSelection(std::nullopt, {}), std::nullopt);

    EXPECT_EQ(steppedVisitSelection(QString("/c"), 1, three), QString("/a"));
    EXPECT_EQ(steppedVisitSelection(std::nullopt, -1, three), QString("/c"));
    EXPECT_EQ(steppedVisitSelection(QString("/a"), 1, three), QString("/b"));

    // The last entry removed selects the one before it, the first selects the one after, and an
    // unknown url selects the first.
    EXPECT_EQ(visitSelectionAfterRemoving(three, "/c"), QString("/b"));
    EXPECT_EQ(visitSelectionAfterRemoving(three, "/a"), QString("/b"));
    EXPECT_EQ(visitSelectionAfterRemoving(three, "/gone"), QString("/a"));
    EXPECT_EQ(visitSelectionAfterRemoving(visits({"/only"}), "/only"), std::nullopt);
    EXPECT_EQ(visitSelectionAfterRemoving({}, "/a"), std::nullopt);
}

}  // namespace
