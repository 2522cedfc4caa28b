/*
 * Tests the pure functions over a list of bookmarks. They filter by a query, drop bookmarks of an
 * already listed standardized folder, remap paths after a folder move, pick a bookmark id out of a
 * list of strings, reorder by a keyboard step or a drag-and-drop gap, and keep or step a
 * selection. Each function takes a list and returns a new list or an id. The tests compare results
 * by the small integer each id was built from.
 */
#include "model/lists/BookmarkListOperations.h"
#include "support/LabeledRow.h"

#include <gtest/gtest.h>

namespace {

QUuid idOf(int n)
{
    // The first field is n and every other field is zero, so order can read n back from data1.
    return QUuid(n, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

Bookmark bookmark(int n, const QString &path)
{
    // Each bookmark gets its own addedAt, 1000+n seconds after the epoch in UTC.
    return {idOf(n), path, QDateTime::fromSecsSinceEpoch(1000 + n, Qt::UTC)};
}

QList<int> order(const QList<Bookmark> &bookmarks)
{
    QList<int> ids;
    for (const Bookmark &b : bookmarks)
        ids.append(static_cast<int>(b.id.data1));
    return ids;
}

const QList<Bookmark> kFour {bookmark(1, "/a"), bookmark(2, "/b"), bookmark(3, "/c"),
                             bookmark(4, "/d")};

TEST(FilteredBookmarks, KeepsTheMatchesBestFirstAndEverythingForNoQuery)
{
    const QList<Bookmark> list {bookmark(1, "/work/zeta"), bookmark(2, "/music"),
                                bookmark(3, "/zz/alpha"), bookmark(4, "/zeta")};
    // An empty query keeps every bookmark in stored order, and a query with a leading space
    // matches none of these names.
    EXPECT_EQ(order(filteredBookmarks(list, "")), (QList<int> {1, 2, 3, 4}));
    // "/work/zeta" and "/zeta" tie on their names; the name order and then the
    // stored order break it. "/zz/alpha" matches only through its path.
    EXPECT_EQ(order(filteredBookmarks(list, "z")), (QList<int> {1, 4, 3}));
    EXPECT_EQ(order(filteredBookmarks(list, " z")), QList<int> {});
}

TEST(DeduplicatedBookmarks, KeepsTheFirstOfEachStandardizedFolder)
{
    const QList<Bookmark> list {bookmark(1, "/a/"), bookmark(2, "/b"), bookmark(3, "/a/./"),
                                bookmark(4, "/caf\u00e9"), bookmark(5, "/cafe\u0301")};
    // /a/ and /a/./ standardize to the same folder, and so do the composed and decomposed
    // spellings of café, so only the first of each pair stays.
    EXPECT_EQ(order(deduplicatedBookmarks(list)), (QList<int> {1, 2, 4}));
}

TEST(RemappedBookmarks, FollowsTheMovedFolderAndItsInsides)
{
    const QList<Bookmark> list {bookmark(1, "/a"), bookmark(2, "/a/b/"), bookmark(3, "/ab")};
    // Only whole path components move: /a and everything below it map under /z and the trailing
    // slash is dropped, while /ab, which merely starts with the same letter, is left alone; ids
    // and addedAt are kept.
    const QList<Bookmark> result = remappedBookmarks(list, {{"/a", "/z"}});
    ASSERT_EQ(result.size(), 3);
    EXPECT_EQ(result[0], (Bookmark {idOf(1), "/z", list[0].addedAt}));
    EXPECT_EQ(result[1], (Bookmark {idOf(2), "/z/b", list[1].addedAt}));
    EXPECT_EQ(result[2], list[2]);
}

TEST(RemappedBookmarks, DropsTheRemappedDuplicateOfAnEarlierBookmark)
{
    const QList<Bookmark> list {bookmark(1, "/z/b"), bookmark(2, "/a/b")};
    // Bookmark 2 becomes /z/b, which bookmark 1 already holds, so the later one is dropped.
    EXPECT_EQ(order(remappedBookmarks(list, {{"/a", "/z"}})), (QList<int> {1}));
}

TEST(RemappedBookmarks, ChangingNothingKeepsExistingDuplicates)
{
    const QList<Bookmark> list {bookmark(1, "/x"), bookmark(2, "/x")};
    // With no path changed, the list comes back equal, duplicates included.
    EXPECT_EQ(remappedBookmarks(list, {{"/a", "/z"}}), list);
    EXPECT_EQ(remappedBookmarks(list, {}), list);
}

TEST(BookmarkID, TakesTheFirstCanonicalUuidOfAnExistingBookmark)
{
    const QString gone = "00000009-0000-0000-0000-000000000000";
    const QString second = idOf(2).toString(QUuid::WithoutBraces).toLower();
    // hello is no UUID, gone names no bookmark in kFour, and the braced forms of ids 2 and 3 are
    // passed over, so the plain lowercase second string decides.
    EXPECT_EQ(bookmarkID({"hello", gone, "{" + second + "}", second, idOf(3).toString()}, kFour),
              idOf(2));
    EXPECT_EQ(bookmarkID({"hello", gone}, kFour), std::nullopt);
    EXPECT_EQ(bookmarkID({}, kFour), std::nullopt);
}

struct MoveCase : LabeledRow {
    std::optional<int> id;
    qint64 offset;
    QList<int> expected;
};

class MoveBookmark : public testing::TestWithParam<MoveCase> { };

TEST_P(MoveBookmark, SwapsWithANeighbourInsideTheList)
{
    const MoveCase &c = GetParam();
    const std::optional<QUuid> id = c.id ? std::optional(idOf(*c.id)) : std::nullopt;
    EXPECT_EQ(order(moveBookmark(kFour, id, c.offset)), c.expected);
}

// The bookmark swaps with the one offset places away, so 3 from the first gives 4, 2, 3, 1. An
// offset that leads outside the list, an unknown id or no id leaves the order unchanged.
INSTANTIATE_TEST_SUITE_P(Keyboard, MoveBookmark,
                         testing::Values(MoveCase {"up", 2, -1, {2, 1, 3, 4}},
                                         MoveCase {"down", 2, 1, {1, 3, 2, 4}},
                                         MoveCase {"upFromFirst", 1, -1, {1, 2, 3, 4}},
                                         MoveCase {"downFromLast", 4, 1, {1, 2, 3, 4}},
                                         MoveCase {"farJump", 1, 3, {4, 2, 3, 1}},
                                         MoveCase {"unknownId", 9, 1, {1, 2, 3, 4}},
                                         MoveCase {"noId", std::nullopt, 1, {1, 2, 3, 4}}),
                         rowName);

struct DropCase : LabeledRow {
    int id;
    qint64 dropIndex;
    QList<int> expected;
};

class MoveBookmarkToIndex : public testing::TestWithParam<DropCase> { };

TEST_P(MoveBookmarkToIndex, InsertsAtTheGap)
{
    const DropCase &c = GetParam();
    EXPECT_EQ(order(moveBookmarkToIndex(kFour, idOf(c.id), c.dropIndex)), c.expected);
}

// dropIndex is a gap in the original list, from 0 before the first bookmark to 4 after the last,
// so moving 1 to gap 3 puts it between 3 and 4. The gaps on either side of the bookmark itself,
// gaps outside 0 to 4 and an unknown id change nothing.
INSTANTIATE_TEST_SUITE_P(DragAndDrop, MoveBookmarkToIndex,
                         testing::Values(DropCase {"firstToGap3", 1, 3, {2, 3, 1, 4}},
                                         DropCase {"firstToEnd", 1, 4, {2, 3, 4, 1}},
                                         DropCase {"lastToStart", 4, 0, {4, 1, 2, 3}},
                                         DropCase {"gapJustBefore", 2, 1, {1, 2, 3, 4}},
                                         DropCase {"gapJustAfter", 2, 2, {1, 2, 3, 4}},
                                         DropCase {"pastTheEnd", 1, 5, {1, 2, 3, 4}},
                                         DropCase {"negative", 1, -1, {1, 2, 3, 4}},
                                         DropCase {"unknownId", 9, 0, {1, 2, 3, 4}}),
                         rowName);

TEST(BookmarkSelection, StaysValidAndWrapsAtTheEnds)
{
    // A selection that names no bookmark falls back to the first, and an empty list has no
    // selection.
    EXPECT_EQ(validBookmarkSelection(idOf(3), kFour), idOf(3));
    EXPECT_EQ(validBookmarkSelection(idOf(9), kFour), idOf(1));
    EXPECT_EQ(validBookmarkSelection(std::nullopt, kFour), idOf(1));
    EXPECT_EQ(validBookmarkSelection(idOf(1), {}), std::nullopt);

    // Stepping wraps around both ends: from the second bookmark, -9 gives the first. With no
    // selection, -1 gives the last; an unknown id with +1 gives the first; a single bookmark stays
    // selected whatever the step.
    EXPECT_EQ(steppedBookmarkSelection(idOf(4), 1, kFour), idOf(1));
    EXPECT_EQ(steppedBookmarkSelection(idOf(1), -1, kFour), idOf(4));
    EXPECT_EQ(steppedBookmarkSelection(idOf(2), 1, kFour), idOf(3));
    EXPECT_EQ(steppedBookmarkSelection(idOf(2), -9, kFour), idOf(1));
    EXPECT_EQ(steppedBookmarkSelection(std::nullopt, -1, kFour), idOf(4));
    EXPECT_EQ(steppedBookmarkSelection(idOf(9), 1, kFour), idOf(1));
    EXPECT_EQ(steppedBookmarkSelection(idOf(1), 1, {}), std::nullopt);
    const QList<Bookmark> one {bookmark(7, "/x")};
    EXPECT_EQ(steppedBookmarkSelection(idOf(7), 5, one), idOf(7));
    EXPECT_EQ(steppedBookmarkSelection(idOf(7), -1, one), idOf(7));
}

}  // namespace
