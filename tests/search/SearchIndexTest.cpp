/*
 * Checks how SearchIndex stores paths as a tree of entries, each holding a shared name id, a
 * parent id and flags, and how entries are added, found, hidden and revived. insert and ingest
 * create the folders above a path, lookup resolves a path without creating anything, and
 * tombstones hide entries until upsert or restoreRoot bring them back. apply turns a change
 * record's flags into inserts or tombstones after looking at the file system. The last tests pin
 * which calls clear the search memo and how the build state moves from empty through building to
 * ready.
 */
#include "search/index/SearchIndex.h"

#include "support/LabeledRow.h"
#include "support/TempTree.h"

#include <QFile>

#include <gtest/gtest.h>

// Printers so that gtest shows entries and build states readably when a comparison fails.
void PrintTo(const IndexEntry &e, std::ostream *out)
{
    *out << "{name " << e.nameID << ", parent " << e.parentID << ", flags " << int(e.flags) << "}";
}

void PrintTo(const SearchIndex::BuildState &s, std::ostream *out)
{
    *out << "state " << int(s.kind) << " indexed " << s.indexed;
}

namespace {

using BuildState = SearchIndex::BuildState;

// One name in two spellings: a precomposed é, and e followed by a combining acute; the index keeps
// them as distinct entries.
const QString composed = QStringLiteral("/d/caf\u00e9");
const QString decomposed = QStringLiteral("/d/cafe\u0301");

// Every path of the index whose entry is not tombstoned, in id order.
QStringList livePaths(const SearchIndex &index)
{
    QStringList paths;
    // Tombstoned entries keep their ids, so every id below entryCount is visited and hidden ones
    // are filtered out.
    for (qint32 id = 0; id < index.entryCount(); ++id) {
        if (!index.isTombstoned(id))
            paths.append(index.path(id));
    }
    return paths;
}

// Unlike the helper in the search tests, every path here becomes a file, whatever it ends with.
SearchIndex indexOf(const QStringList &paths)
{
    SearchIndex index;
    for (const QString &path : paths)
        index.insert(path, std::nullopt, /*isDirectory=*/false);
    return index;
}

TEST(SearchIndexTree, InsertCreatesTheFoldersAbove)
{
    SearchIndex index;
    // The three folders above take ids 0 to 2 with the directory flag, so the file gets id 3; the
    // root's parent is -1.
    EXPECT_EQ(index.insert("/Users/me/a.txt", std::nullopt, /*isDirectory=*/false), 3);
    ASSERT_EQ(index.entryCount(), 4);
    const qint32 root = index.names().find(u"/");
    const qint32 users = index.names().find(u"Users");
    const qint32 me = index.names().find(u"me");
    const qint32 a = index.names().find(u"a.txt");
    EXPECT_EQ(index.entry(0), (IndexEntry {root, -1, IndexEntry::kDirectoryFlag}));
    EXPECT_EQ(index.entry(1), (IndexEntry {users, 0, IndexEntry::kDirectoryFlag}));
    EXPECT_EQ(index.entry(2), (IndexEntry {me, 1, IndexEntry::kDirectoryFlag}));
    EXPECT_EQ(index.entry(3), (IndexEntry {a, 2, 0}));
    EXPECT_EQ(index.path(3), QString("/Users/me/a.txt"));
    EXPECT_EQ(index.path(0), QString("/"));
    // A parent id of -1 also resolves to "/".
    EXPECT_EQ(index.path(-1), QString("/"));
}

// A repeated insert returns the existing id and ignores the new folder flag.
TEST(SearchIndexTree, InsertingAgainChangesNothing)
{
    SearchIndex index;
    const qint32 id = index.insert("/a/b", std::nullopt, /*isDirectory=*/false);
    EXPECT_EQ(index.insert("/a/b", std::nullopt, /*isDirectory=*/true), id);
    EXPECT_EQ(index.entryCount(), 3);
    EXPECT_FALSE(index.entry(id).isDirectory());
    // A folder inserted above first keeps its folder flag too.
    EXPECT_TRUE(index.entry(*index.lookup("/a")).isDirectory());
}

// insert remembers the last parent folder, so a sibling's parent resolves from that cache; a
// folder resolved after the cache moved on must be the same entry.
TEST(SearchIndexTree, SiblingsResolveTheirParentThroughTheCache)
{
    SearchIndex index;
    index.insert("/Users/me/a.txt", std::nullopt, false);
    EXPECT_EQ(index.lastParentKey(), QString("/Users/me"));
    // a.txt took id 3, so b.txt gets 4, under "/Users/me" (id 2).
    EXPECT_EQ(index.insert("/Users/me/b.txt", std::nullopt, false), 4);
    EXPECT_EQ(index.entry(4).parentID, 2);
    // Another folder refills the cache; going back still finds the same folder.
    index.insert("/Users/you/c", std::nullopt, false);
    EXPECT_EQ(index.lastParentKey(), QString("/Users/you"));
    EXPECT_EQ(index.entry(index.insert("/Users/me/d", std::nullopt, false)).parentID, 2);
}

// Names are shared: "x.txt" is stored once for both folders, giving four names in all.
TEST(SearchIndexTree, OneNameInTwoFoldersIsOneNameAndTwoEntries)
{
    const SearchIndex index = indexOf({"/a/x.txt", "/b/x.txt"});
    const qint32 first = *index.lookup("/a/x.txt");
    const qint32 second = *index.lookup("/b/x.txt");
    EXPECT_NE(first, second);
    EXPECT_EQ(index.entry(first).nameID, index.entry(second).nameID);
    EXPECT_EQ(index.names().count(), 4);  // "/", a, x.txt, b
}

// On an empty index even "/" is not found, and none of these lookups adds an entry, so the count
// stays 3.
TEST(SearchIndexTree, LookupCreatesNothing)
{
    SearchIndex index;
    EXPECT_EQ(index.lookup("/"), std::nullopt);
    index.insert("/a/b", std::nullopt, false);
    EXPECT_EQ(index.lookup("/"), 0);
    EXPECT_EQ(index.lookup("/a/b"), 2);
    EXPECT_EQ(index.lookup("/c/b"), std::nullopt);
    EXPECT_EQ(index.lookup("/a/b/c"), std::nullopt);
    EXPECT_EQ(index.lookup("/b"), std::nullopt);  // the name exists, not under "/"
    EXPECT_EQ(index.entryCount(), 3);
}

TEST(SearchIndexTree, TwoSpellingsOfANameAreTwoEntries)
{
    const SearchIndex index = indexOf({composed, decomposed});
    const std::optional<qint32> first = index.lookup(composed);
    const std::optional<qint32> second = index.lookup(decomposed);
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(index.path(*first), composed);
    EXPECT_EQ(index.path(*second), decomposed);
}

// A given name replaces the path's last part, so the entry is reachable only as "/a/other".
TEST(SearchIndexTree, AGivenNameIsUsedAsItStands)
{
    SearchIndex index;
    const qint32 id = index.insert("/a/b", QString("other"), false);
    EXPECT_EQ(index.path(id), QString("/a/other"));
    EXPECT_EQ(index.lookup("/a/b"), std::nullopt);
}

// Ingest collapses "//", "." and a trailing "/", takes the name from the path and ignores the
// given one; "/" adds nothing new. The building count follows the entries now held: 4 here, and
// still 4 after a row that is already present.
TEST(SearchIndexTree, IngestStandardizesAndReadsTheNameFromThePath)
{
    SearchIndex index;
    index.ingest({{"/a//b/./c/", "ignored", true}, {"/", "", true}});
    EXPECT_EQ(livePaths(index), (QStringList {"/", "/a", "/a/b", "/a/b/c"}));
    EXPECT_EQ(index.state(), BuildState::building(4));
    index.ingest({{"/a/b/c", "c", true}});  // nothing new
    EXPECT_EQ(index.state(), BuildState::building(4));
    EXPECT_EQ(index.lookup("/a/b/ignored"), std::nullopt);
}

// Tombstoning "/a/b" hides b, c, d, e.txt and f (5 entries) but not "/a/bc", which only shares the
// prefix; repeating it or naming an unknown path keeps the count at 5.
TEST(SearchIndexTombstones, ASubtreeGoesWithoutItsLookalikes)
{
    SearchIndex index = indexOf({"/a/b/c/d/e.txt", "/a/b/f", "/a/bc/g", "/a/x"});
    index.tombstoneSubtree("/a/b");
    EXPECT_EQ(livePaths(index), (QStringList {"/", "/a", "/a/bc", "/a/bc/g", "/a/x"}));
    EXPECT_EQ(index.tombstoneCount(), 5);
    index.tombstoneSubtree("/a/b");  // again: the count holds
    index.tombstoneSubtree("/nowhere");
    EXPECT_EQ(index.tombstoneCount(), 5);
}

// A tombstoned path that arrives again through ingest stays hidden; upsert revives the path and
// the folders above it, and restoreRoot revives the whole subtree, so no tombstones remain.
TEST(SearchIndexTombstones, OnlyUpsertAndRestoreBringEntriesBack)
{
    SearchIndex index = indexOf({"/r/d/a", "/r/d/b"});
    index.tombstoneSubtree("/r/d");
    index.ingest({{"/r/d/a", "a", false}});  // a rescan brings the path again
    EXPECT_EQ(livePaths(index), (QStringList {"/", "/r"}));
    index.upsert("/r/d/a", false);
    // The file and the folders above it; its former sibling stays gone.
    EXPECT_EQ(livePaths(index), (QStringList {"/", "/r", "/r/d", "/r/d/a"}));
    index.restoreRoot("/r/d");
    EXPECT_EQ(livePaths(index), (QStringList {"/", "/r", "/r/d", "/r/d/a", "/r/d/b"}));
    EXPECT_EQ(index.tombstoneCount(), 0);
}

TEST(SearchIndexTombstones, EntriesCreatedLaterBelowATombstoneStayLive)
{
    // Tombstones mark entries, not paths: a child created under a removed
    // folder (by a later crawl) is not hidden by its parent's tombstone.
    SearchIndex index = indexOf({"/a/b"});
    index.tombstoneSubtree("/a");
    index.ingest({{"/a/c", "c", false}});
    EXPECT_EQ(livePaths(index), (QStringList {"/", "/a/c"}));
}

// One change case: the change to apply, and the live paths below the temporary tree expected
// afterwards, in id order.
struct ChangeCase : LabeledRow {
    IndexChange change;  // "@" in the path stands for the temporary tree
    QStringList expected;
};

class SearchIndexApply : public testing::TestWithParam<ChangeCase> { };

TEST_P(SearchIndexApply, FollowsTheFlagsInOrder)
{
    const ChangeCase &c = GetParam();
    // The disk holds a folder "exists" and a link "dangling" to a missing target, so apply finds
    // "exists" and "dangling" but not "gone" or "nope".
    TempTree tree {{"exists/", ""}};
    ASSERT_TRUE(QFile::link(tree.path("nowhere"), tree.path("dangling")));
    const auto real = [&tree](QString path) { return path.replace("@", tree.root()); };
    // Gives "@/gone" (a folder with a child) and "@/kept"; the folders above the temporary root
    // get entries too and are filtered out below.
    SearchIndex index = indexOf({real("@/gone/child"), real("@/kept")});
    index.search("k", 10);  // a memo to clear
    IndexChange change = c.change;
    change.path = real(change.path);
    index.apply({change});
    QStringList expected;
    for (const QString &path : c.expected)
        expected.append(real(path));
    QStringList paths = livePaths(index);
    // Keeps only paths strictly below the temporary root, dropping it and the folders above it.
    paths.removeIf([&tree](const QString &p) { return !p.startsWith(tree.root() + "/"); });
    EXPECT_EQ(paths, expected);
    EXPECT_TRUE(index.lastQuery().isEmpty());
}

// Worked rows: a rename of a path missing on disk removes it even if a creation flag is set too, a
// creation flag keeps the child live despite a removal flag, and "@//gone/" is standardized before
// it is resolved.
INSTANTIATE_TEST_SUITE_P(
    Changes, SearchIndexApply,
    testing::Values(
        ChangeCase {"createdInserts",
                    {"@/new", false, true},
                    {"@/gone", "@/gone/child", "@/kept", "@/new"}},
        ChangeCase {"removedTombstonesTheSubtree", {"@/gone", true, false, true}, {"@/kept"}},
        ChangeCase {"removedUnknownDoesNothing",
                    {"@/nope", true, false, true},
                    {"@/gone", "@/gone/child", "@/kept"}},
        ChangeCase {"renamedExistingInserts",
                    {"@/exists", true, false, false, true},
                    {"@/gone", "@/gone/child", "@/kept", "@/exists"}},
        ChangeCase {"renamedMissingRemoves", {"@/gone", true, false, false, true}, {"@/kept"}},
        // The link is an item of its folder, as the database's side counts it.
        ChangeCase {"renamedDanglingLinkInserts",
                    {"@/dangling", false, false, false, true},
                    {"@/gone", "@/gone/child", "@/kept", "@/dangling"}},
        ChangeCase {"renameBeatsCreation", {"@/gone", true, true, false, true}, {"@/kept"}},
        ChangeCase {"creationBeatsRemoval",
                    {"@/gone/child", false, true, true},
                    {"@/gone", "@/gone/child", "@/kept"}},
        ChangeCase {"rescanTouchesNothing",
                    {"@/gone", true, false, true, true, true},
                    {"@/gone", "@/gone/child", "@/kept"}},
        ChangeCase {"modifiedOnly", {"@/kept", false}, {"@/gone", "@/gone/child", "@/kept"}},
        ChangeCase {"pathIsStandardized", {"@//gone/", true, false, true}, {"@/kept"}}),
    rowName);

// The creation revives "/r/d/a" and the folders above it, while the sibling "/r/d/b" removed with
// the folder stays hidden.
TEST(SearchIndexApply, CreationBelowARemovedFolderRevivesOnlyItsOwnLine)
{
    SearchIndex index = indexOf({"/r/d/a", "/r/d/b"});
    index.apply({{"/r/d", true, false, true}});
    index.apply({{"/r/d/a", false, true}});
    EXPECT_EQ(livePaths(index), (QStringList {"/", "/r", "/r/d", "/r/d/a"}));
}

// apply clears the memo even with no changes; restoreRoot of an unknown path, insert and ingest
// leave it, restoreRoot of a known root clears it, and removeRoot clears it even for an unknown
// path.
TEST(SearchIndexMemo, WhoClearsIt)
{
    SearchIndex index = indexOf({"/a/x"});
    const auto searched = [&index] {
        index.search("x", 5);
        return !index.lastQuery().isEmpty();
    };
    ASSERT_TRUE(searched());
    index.apply({});
    EXPECT_TRUE(index.lastQuery().isEmpty());
    EXPECT_TRUE(index.lastCandidateIDs().empty());
    EXPECT_EQ(index.memoSpineCount(), 0);

    ASSERT_TRUE(searched());
    index.restoreRoot("/nowhere");
    EXPECT_EQ(index.lastQuery(), QString("x"));
    index.insert("/a/y", std::nullopt, false);
    index.ingest({{"/a/z", "z", false}});
    EXPECT_EQ(index.lastQuery(), QString("x"));
    index.restoreRoot("/a");
    EXPECT_TRUE(index.lastQuery().isEmpty());

    ASSERT_TRUE(searched());
    index.removeRoot("/nowhere");
    EXPECT_TRUE(index.lastQuery().isEmpty());
}

// Any ingest, even an empty one and even after ready, moves the state to building with the number
// of entries held: "/" and "/a" make 2.
TEST(SearchIndexState, MovesThroughBuildingToReady)
{
    SearchIndex index;
    EXPECT_EQ(index.state(), BuildState::empty());
    index.ingest({});
    EXPECT_EQ(index.state(), BuildState::building(0));
    index.setState(BuildState::ready());
    index.ingest({{"/a", "a", false}});
    EXPECT_EQ(index.state(), BuildState::building(2));
    EXPECT_NE(BuildState::building(2), BuildState::building(3));
}

}  // namespace
