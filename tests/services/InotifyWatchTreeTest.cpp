/*
 * Tests InotifyWatchTree, which keeps inotify watches over the folders below a set of roots and
 * turns the records they produce into IndexChange lists. Tests build real temporary trees and act
 * on them with file system calls. They then pass the queued records from the InjectingInotify
 * wrapper to apply and compare the result with what changesAt builds from relative paths and
 * labels such as created, renamed dir and rescan. Other tests check that watches follow folders as
 * they are moved, recreated, moved out or lost with an overflowed queue. They also check that a
 * folder budget goes to shallow folders first, with the rest listed by their top unwatched folder,
 * and that only local file systems are entered. Names that are not UTF-8 are never reported.
 */
#include "services/watching/InotifyWatchTree.h"

#include "support/IndexChangePrinter.h"
#include "support/IndexChanges.h"
#include "support/InjectingInotify.h"
#include "support/LabeledRow.h"
#include "support/MountNamespace.h"
#include "support/TempTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Entries = std::vector<TempTree::Entry>;
using Expected = ChangeSpecs;

// A single rename system call, so a move reaches inotify as one paired away-and-arrive record set,
// and raw byte paths stay possible.
bool moveItem(const QString &from, const QString &to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// A tree of watches over `roots`, fed by hand: inotify queues a record while
// the system call that causes it runs, so once an operation has returned its
// records can be read without waiting.
class Watched {
public:
    // budget caps how many folders get a watch; reportBudget caps the entries listed for a folder
    // that appears whole. watchAll walks the roots right away, so tests act only after every
    // existing folder is watched.
    explicit Watched(const QStringList &roots, int budget = 10'000,
                     int reportBudget = InotifyWatchTree::kReportedPerCreatedFolder)
        : tree(inotify, roots, {budget, reportBudget})
    {
        tree.watchAll();
    }

    // Applies what has been queued since the last call; tests call it once to drain the records of
    // their setup before the step they check.
    QList<IndexChange> changes() { return tree.apply(inotify.read(std::chrono::milliseconds(0))); }

    // Declared before tree, so it is built first and is still alive while tree, which uses it, is
    // destroyed.
    InjectingInotify inotify;
    InotifyWatchTree tree;
};

// --- What each operation becomes ------------------------------------------

struct OperationCase : LabeledRow {
    Entries entries;
    // Acts on the watched tree; `outside` is a folder beside it.
    std::function<void(const TempTree &tree, const TempTree &outside)> act;
    Expected expected;  // relative to the watched root
};

class InotifyWatchTreeOperation : public testing::TestWithParam<OperationCase> { };

TEST_P(InotifyWatchTreeOperation, BecomesTheseChanges)
{
    const OperationCase &c = GetParam();
    TempTree tree;
    // away/inside.txt exists for the cases that move a folder in from beside the tree.
    TempTree outside {{"away/inside.txt", ""}};
    tree.add(c.entries);
    // Watching starts after the entries exist, so only the act produces records.
    Watched watched({tree.root()});

    c.act(tree, outside);

    EXPECT_EQ(watched.changes(), changesAt(tree.root(), c.expected));
}

// A folder that appears, whether created, moved in or renamed to, is reported followed by a rescan
// of the same path; a folder that leaves gets no rescan. Renames report both sides, a symbolic
// link counts as a file, and writing into an existing file reports nothing.
INSTANTIATE_TEST_SUITE_P(
    Operations, InotifyWatchTreeOperation,
    testing::Values(
        OperationCase {"FileCreated",
                       {},
                       [](const TempTree &t, const TempTree &) { t.addFile("new.txt"); },
                       {{"new.txt", "created"}}},
        OperationCase {"FileDeleted",
                       {{"a.txt", ""}},
                       [](const TempTree &t, const TempTree &) { QFile::remove(t.path("a.txt")); },
                       {{"a.txt", "removed"}}},
        OperationCase {
            "FileRenamed",
            {{"a.txt", ""}},
            [](const TempTree &t, const TempTree &) { moveItem(t.path("a.txt"), t.path("b.txt")); },
            {{"a.txt", "renamed"}, {"b.txt", "renamed"}}},
        OperationCase {"FileCreatedDeepDown",
                       {{"sub/deep/", ""}},
                       [](const TempTree &t, const TempTree &) { t.addFile("sub/deep/f"); },
                       {{"sub/deep/f", "created"}}},
        OperationCase {"FolderCreated",
                       {},
                       [](const TempTree &t, const TempTree &) { QDir().mkdir(t.path("d")); },
                       {{"d", "created dir"}, {"d", "rescan"}}},
        OperationCase {"FolderDeletedWithItsFile",
                       {{"d/x.txt", ""}},
                       [](const TempTree &t, const TempTree &) {
                           // The file goes first because rmdir only removes an empty folder; the
                           // expected list likewise has the file's removal before the folder's.
                           QFile::remove(t.path("d/x.txt"));
                           QDir().rmdir(t.path("d"));
                       },
                       {{"d/x.txt", "removed"}, {"d", "removed dir"}}},
        OperationCase {
            "FolderRenamed",
            {{"d/x.txt", ""}},
            [](const TempTree &t, const TempTree &) { moveItem(t.path("d"), t.path("e")); },
            {{"d", "renamed dir"}, {"e", "renamed dir"}, {"e", "rescan"}}},
        OperationCase {
            "FolderMovedIn",
            {},
            [](const TempTree &t, const TempTree &o) { moveItem(o.path("away"), t.path("in")); },
            {{"in", "renamed dir"}, {"in", "rescan"}}},
        OperationCase {
            "FolderMovedOut",
            {{"d/x.txt", ""}},
            [](const TempTree &t, const TempTree &o) { moveItem(t.path("d"), o.path("d")); },
            {{"d", "renamed dir"}}},
        OperationCase {
            "SymbolicLinkToAFolderIsNotAFolder",
            {{"d/", ""}},
            [](const TempTree &t, const TempTree &) { QFile::link(t.path("d"), t.path("link")); },
            {{"link", "created"}}},
        // The crawl leaves out names that are not UTF-8 and all below them:
        // so do the changes, or the index would hold places that do not exist.
        OperationCase {"FileNamedNotUtf8MadeAndRemoved",
                       {},
                       [](const TempTree &t, const TempTree &) {
                           // The file is made and removed before anything is read, and neither
                           // half may be reported.
                           t.addRawFile("a\xfe\xff.txt");
                           ::unlink(t.rawPath("a\xfe\xff.txt").constData());
                       },
                       {}},
        OperationCase {"FolderNamedNotUtf8AndWhatIsMadeInIt",
                       {},
                       [](const TempTree &t, const TempTree &) {
                           // None of the three levels is reported, although the bad-named branch
                           // is watched, as the test on such folders below shows.
                           t.addRawFolder("d\xff");
                           t.addRawFolder("d\xff/sub");
                           t.addRawFile("d\xff/sub/x.txt");
                       },
                       {}},
        OperationCase {"FolderMovedInUnderANameNotUtf8",
                       {},
                       [](const TempTree &t, const TempTree &o) {
                           // A folder arriving under a bad name gives nothing, not even a rescan.
                           ASSERT_EQ(::rename(QFile::encodeName(o.path("away")).constData(),
                                              t.rawPath("in\xff").constData()),
                                     0);
                       },
                       {}},
        OperationCase {"FolderRenamedToANameNotUtf8",
                       {{"d/x.txt", ""}},
                       [](const TempTree &t, const TempTree &) {
                           // Only the old name is reported, as if the folder had moved out.
                           ASSERT_EQ(::rename(QFile::encodeName(t.path("d")).constData(),
                                              t.rawPath("d\xff").constData()),
                                     0);
                       },
                       {{"d", "renamed dir"}}},
        OperationCase {"FolderNamedNotUtf8RenamedToAValidName",
                       {},
                       [](const TempTree &t, const TempTree &) {
                           // The bad name gives nothing when made; renaming it to e reports e as
                           // moved in, with its rescan.
                           t.addRawFolder("d\xff");
                           ASSERT_EQ(::rename(t.rawPath("d\xff").constData(),
                                              QFile::encodeName(t.path("e")).constData()),
                                     0);
                       },
                       {{"e", "renamed dir"}, {"e", "rescan"}}},
        OperationCase {"FileContentWrittenIsNoChange",
                       {{"a.txt", ""}},
                       [](const TempTree &t, const TempTree &) { t.addFile("a.txt", "more"); },
                       {}}),
    rowName);

// --- Keeping the watches in step ------------------------------------------

TEST(InotifyWatchTree, AFolderMovedWithinTheTreeReportsUnderItsNewPath)
{
    TempTree tree {{"d/sub/", ""}, {"other/", ""}};
    Watched watched({tree.root()});
    ASSERT_TRUE(moveItem(tree.path("d"), tree.path("other/e")));
    // Draining the move's records also moves the watches of d and d/sub to other/e.
    watched.changes();

    tree.addFile("other/e/a.txt");
    tree.addFile("other/e/sub/b.txt");

    EXPECT_EQ(
        watched.changes(),
        changesAt(tree.root(), {{"other/e/a.txt", "created"}, {"other/e/sub/b.txt", "created"}}));
    // Four watches, with the moved folders under their new paths, in sorted order.
    EXPECT_EQ(watched.tree.watchedFolders(),
              QStringList({tree.root(), tree.path("other"), tree.path("other/e"),
                           tree.path("other/e/sub")}));
}

TEST(InotifyWatchTree, AFolderMovedOutGoesSilent)
{
    TempTree tree {{"d/sub/", ""}};
    TempTree outside;
    Watched watched({tree.root()});
    ASSERT_TRUE(moveItem(tree.path("d"), outside.path("d")));
    // Once the move out is applied, the watches on d and d/sub are gone, so files made at the new
    // place send nothing.
    watched.changes();

    outside.addFile("d/a.txt");
    outside.addFile("d/sub/b.txt");

    EXPECT_EQ(watched.changes(), QList<IndexChange>());
    EXPECT_EQ(watched.tree.watchedFolders(), QStringList {tree.root()});
}

TEST(InotifyWatchTree, AFolderCreatedOrMovedInIsWatchedThroughout)
{
    TempTree tree;
    TempTree outside {{"away/deep/", ""}};
    Watched watched({tree.root()});
    // mkpath makes new, new/a and new/a/b before any record is read, so the walk of new on apply
    // has to reach b itself.
    QDir().mkpath(tree.path("new/a/b"));
    // The folder moves in with its subfolder deep, which gets its watch from the same walk.
    ASSERT_TRUE(moveItem(outside.path("away"), tree.path("in")));
    watched.changes();

    tree.addFile("new/a/b/x");
    tree.addFile("in/deep/y");

    EXPECT_EQ(watched.changes(),
              changesAt(tree.root(), {{"new/a/b/x", "created"}, {"in/deep/y", "created"}}));
}

// A folder whose name is not UTF-8 is watched, so that it is followed once
// renamed to a valid name, but neither it nor anything below it is named.
TEST(InotifyWatchTree, AFolderNamedNotUtf8IsFollowedButNeverNamed)
{
    TempTree tree;
    // Budget 3 covers the root, the bad-named folder and its sub; beyond is the fourth folder and
    // gets no watch.
    Watched watched({tree.root()}, /*budget=*/3);
    tree.addRawFolder("d\xff");
    tree.addRawFolder("d\xff/sub");
    tree.addRawFolder("d\xff/sub/beyond");  // past the budget: unwatched
    EXPECT_EQ(watched.changes(), QList<IndexChange>());
    // The bad-named folders are watched, yet neither list names them, not even beyond as
    // unwatched.
    EXPECT_EQ(watched.tree.watchedFolders(), QStringList {tree.root()});
    EXPECT_EQ(watched.tree.unwatchedFolders(), QStringList());

    tree.addRawFile("d\xff/sub/x.txt");
    // x.txt lies in a watched folder, but its path runs through a bad name, so it is dropped.
    EXPECT_EQ(watched.changes(), QList<IndexChange>());

    ASSERT_EQ(
        ::rename(tree.rawPath("d\xff").constData(), QFile::encodeName(tree.path("e")).constData()),
        0);
    // Applying the rename brings the branch under e: sub's existing watch now reports, and beyond
    // appears as unwatched under its new path.
    watched.changes();
    tree.addFile("e/sub/y.txt");
    EXPECT_EQ(watched.changes(), changesAt(tree.root(), {{"e/sub/y.txt", "created"}}));
    EXPECT_EQ(watched.tree.unwatchedFolders(), QStringList {tree.path("e/sub/beyond")});
}

// What a new folder held before its watches were in place sends no events of
// its own: it is reported from the listing, between the folder and its rescan,
// but for the names that are not UTF-8 and everything below them.
TEST(InotifyWatchTree, AFolderCreatedReportsWhatItAlreadyHolds)
{
    TempTree tree;
    Watched watched({tree.root()});
    QDir().mkpath(tree.path("new/sub/deep"));
    tree.addFile("new/a.txt");
    tree.addFile("new/sub/b.txt");
    // A folder, a file in it and a file beside it, all with names that are not UTF-8, made through
    // raw byte paths.
    const QByteArray bad = QFile::encodeName(tree.path("new")) + "/bad\xff";
    const QByteArray inBad = bad + "/c";
    const QByteArray badFile = bad + ".txt";
    ASSERT_EQ(::mkdir(bad.constData(), 0755), 0);
    ::close(::open(inBad.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
    ::close(::open(badFile.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));

    // Read while the bad names still exist, so the listing meets them and has to skip them.
    QList<IndexChange> changes = watched.changes();
    // Gone again: the temporary folder cannot remove such names.
    ::unlink(inBad.constData());
    ::rmdir(bad.constData());
    ::unlink(badFile.constData());
    // Drains their removal records so they cannot reach the final check.
    watched.changes();  // their removals

    // At least the folder and its rescan, which bracket every entry taken from the listing.
    ASSERT_GE(changes.size(), 2);
    EXPECT_EQ(changes.takeFirst(), changeAt(tree.root(), "new", "created dir"));
    EXPECT_EQ(changes.takeLast(), changeAt(tree.root(), "new", "rescan"));
    // In the order the file system lists them, a folder before what it holds.
    EXPECT_LT(changes.indexOf(changeAt(tree.root(), "new/sub", "created dir")),
              changes.indexOf(changeAt(tree.root(), "new/sub/b.txt", "created")));
    // Sorted by path for a full comparison, since the listing order beyond parent-before-child is
    // the file system's own.
    std::sort(changes.begin(), changes.end(),
              [](const IndexChange &a, const IndexChange &b) { return a.path < b.path; });
    EXPECT_EQ(changes,
              changesAt(tree.root(),
                        {{"new/a.txt", "created"},
                         {"new/sub", "created dir"},
                         {"new/sub/b.txt", "created"},
                         {"new/sub/deep", "created dir"}}));

    tree.addFile("new/sub/deep/x");
    // new/sub/deep got its watch during the listing, so a file made there is reported from its own
    // record.
    EXPECT_EQ(watched.changes(), changesAt(tree.root(), {{"new/sub/deep/x", "created"}}));
}

// A folder that arrives whole with more entries than are reported: the first
// ones found are, the rest are left to its rescan, and every folder in it is
// watched all the same.
TEST(InotifyWatchTree, AFolderCreatedReportsNoMoreEntriesThanItsBudget)
{
    TempTree tree;
    // Budget 100 watches every folder; reportBudget 3 lists only three of the eight entries in new
    // (1, 2, 3, a, a/4, a/b, a/b/5, a/b/c).
    Watched watched({tree.root()}, /*budget=*/100, /*reportBudget=*/3);
    QDir().mkpath(tree.path("new/a/b/c"));
    for (const char *file : {"new/1", "new/2", "new/3", "new/a/4", "new/a/b/5"})
        tree.addFile(QString::fromLatin1(file));

    QList<IndexChange> changes = watched.changes();

    // 5 = the folder, three entries and the rescan. Which three depends on listing order, so only
    // their kind, place and existence are checked.
    ASSERT_EQ(changes.size(), 5);
    EXPECT_EQ(changes.takeFirst(), changeAt(tree.root(), "new", "created dir"));
    EXPECT_EQ(changes.takeLast(), changeAt(tree.root(), "new", "rescan"));
    for (const IndexChange &change : std::as_const(changes)) {
        EXPECT_TRUE(change.created) << testing::PrintToString(change);
        EXPECT_TRUE(change.path.startsWith(tree.path("new") + u'/'))
            << testing::PrintToString(change);
        EXPECT_TRUE(QFileInfo::exists(change.path)) << testing::PrintToString(change);
    }
    // All five folders are watched, though most of their entries were not reported.
    EXPECT_EQ(watched.tree.watchedFolders(),
              QStringList({tree.root(), tree.path("new"), tree.path("new/a"), tree.path("new/a/b"),
                           tree.path("new/a/b/c")}));
    tree.addFile("new/a/b/c/x");
    EXPECT_EQ(watched.changes(), changesAt(tree.root(), {{"new/a/b/c/x", "created"}}));
}

TEST(InotifyWatchTree, ARenameWhoseHalvesAreReadApartEndsWatchedUnderTheNewPath)
{
    TempTree tree {{"d/sub/", ""}};
    Watched watched({tree.root()});
    ASSERT_TRUE(moveItem(tree.path("d"), tree.path("e")));
    // The records are read by hand so they can be split between two apply calls.
    QList<InotifyRecord> records = watched.inotify.read(std::chrono::milliseconds(0));
    ASSERT_EQ(records.first().mask, uint32_t(IN_MOVED_FROM | IN_ISDIR));

    // Taken for a move out, then for a move in.
    EXPECT_EQ(watched.tree.apply({records.takeFirst()}),
              changesAt(tree.root(), {{"d", "renamed dir"}}));
    // The remaining records, with the arriving half of the move, are applied on their own.
    EXPECT_EQ(watched.tree.apply(records),
              changesAt(tree.root(), {{"e", "renamed dir"}, {"e", "rescan"}}));

    tree.addFile("e/sub/x");
    // The folder's subtree ends up watched under e, so a file made in e/sub is reported.
    EXPECT_EQ(watched.changes(), changesAt(tree.root(), {{"e/sub/x", "created"}}));
}

// A watched folder moved into a folder whose watch is not yet in place: its
// arrival sends no record, and the walk of its new parent meets it by the
// watch it already has, under its old path.
struct UnseenMoveCase : LabeledRow {
    // Ends with the watched `old` at `new/old`; `outside` is a folder beside the tree.
    std::function<void(const TempTree &tree, const TempTree &outside)> act;
};

class InotifyWatchTreeUnseenMove : public testing::TestWithParam<UnseenMoveCase> { };

TEST_P(InotifyWatchTreeUnseenMove, KeepsTheFolderWatchedUnderItsNewPath)
{
    TempTree tree {{"old/sub/", ""}};
    TempTree outside;
    Watched watched({tree.root()});
    GetParam().act(tree, outside);
    // Applying must find old's watch when new is walked, because adding a watch to a folder
    // inotify already watches returns the existing descriptor, and move it under new/old.
    watched.changes();

    tree.addFile("new/old/a");
    tree.addFile("new/old/sub/b");

    EXPECT_EQ(watched.changes(),
              changesAt(tree.root(), {{"new/old/a", "created"}, {"new/old/sub/b", "created"}}));
    EXPECT_EQ(watched.tree.watchedFolders(),
              QStringList(
                  {tree.root(), tree.path("new"), tree.path("new/old"), tree.path("new/old/sub")}));
}

INSTANTIATE_TEST_SUITE_P(
    Moves, InotifyWatchTreeUnseenMove,
    testing::Values(
        // Its move away is read after the new folder's creation.
        UnseenMoveCase {"IntoAFolderJustCreated",
                        [](const TempTree &t, const TempTree &) {
                            // new is made and old moved into it before any record is read, so old
                            // is already inside new when new is walked.
                            ASSERT_TRUE(QDir().mkdir(t.path("new")));
                            ASSERT_TRUE(moveItem(t.path("old"), t.path("new/old")));
                        }},
        // Its move away is read first, and waits for its other half.
        UnseenMoveCase {"WithAFolderMovedIn",
                        [](const TempTree &t, const TempTree &o) {
                            // old leaves the tree for a folder outside, which is then moved in.
                            // old's move-away record has no partner in the tree and is read before
                            // new's arrival.
                            ASSERT_TRUE(QDir().mkdir(o.path("new")));
                            ASSERT_TRUE(moveItem(t.path("old"), o.path("new/old")));
                            ASSERT_TRUE(moveItem(o.path("new"), t.path("new")));
                        }}),
    rowName);

TEST(InotifyWatchTree, AFolderRecreatedUnderAnOldNameIsWatchedAgain)
{
    TempTree tree {{"d/", ""}};
    Watched watched({tree.root()});
    // Removing the folder ends the old watch; the folder made under the same name is a new one and
    // needs a watch of its own.
    QDir().rmdir(tree.path("d"));
    QDir().mkdir(tree.path("d"));
    watched.changes();

    tree.addFile("d/x");

    EXPECT_EQ(watched.changes(), changesAt(tree.root(), {{"d/x", "created"}}));
}

TEST(InotifyWatchTree, ARootDeletedOrMovedAwayIsReportedOnceThenSilent)
{
    TempTree parent {{"deleted/", ""}, {"moved/", ""}};
    Watched watched({parent.path("deleted"), parent.path("moved")});

    QDir().rmdir(parent.path("deleted"));
    ASSERT_TRUE(moveItem(parent.path("moved"), parent.path("elsewhere")));
    // A root's own removal or move is reported on the root itself, with an empty relative path.
    EXPECT_EQ(watched.changes(),
              QList<IndexChange>({changeAt(parent.path("deleted"), "", "removed dir"),
                                  changeAt(parent.path("moved"), "", "renamed dir")}));

    parent.addFile("elsewhere/x");
    // Neither root is watched any more, so a file made in the moved root goes unreported.
    EXPECT_EQ(watched.changes(), QList<IndexChange>());
    EXPECT_EQ(watched.tree.watchedFolders(), QStringList());
}

TEST(InotifyWatchTree, ARootGivenWithATrailingSlashKeepsItsSpelling)
{
    TempTree tree;
    // The root is given with a trailing slash; the expected path is built from the root without
    // it.
    Watched watched({tree.root() + '/'});
    tree.addFile("a");
    EXPECT_EQ(watched.changes(), QList<IndexChange>({changeAt(tree.root(), "a", "created")}));
}

TEST(InotifyWatchTree, MissingRootsWatchNothing)
{
    TempTree tree {{"file", ""}};
    // A root that does not exist and a root that is a file each give no watch and no unwatched
    // entry.
    Watched watched({tree.path("missing"), tree.path("file")});
    EXPECT_EQ(watched.tree.watchedFolders(), QStringList());
    EXPECT_EQ(watched.tree.unwatchedFolders(), QStringList());
}

// --- A lost queue -------------------------------------------------------------

TEST(InotifyWatchTree, ALostQueueAsksForEveryRootAndWatchesWhatWasMissed)
{
    TempTree first {{"d/", ""}};
    TempTree second;
    Watched watched({first.root(), second.root()});
    // Changes whose records are lost: a folder renamed, another created.
    ASSERT_TRUE(moveItem(first.path("d"), first.path("e")));
    QDir().mkdir(second.path("unseen"));
    // Reads and discards the records, so neither the rename nor the creation is ever applied.
    watched.inotify.read(std::chrono::milliseconds(0));

    // A record with watch descriptor -1 and IN_Q_OVERFLOW, the shape of the kernel's overflow
    // record, makes every root report a rescan, in root order.
    EXPECT_EQ(watched.tree.apply({{-1, IN_Q_OVERFLOW, 0, {}}}),
              QList<IndexChange>(
                  {changeAt(first.root(), "", "rescan"), changeAt(second.root(), "", "rescan")}));

    // The rescan's walk added watches for e and unseen, so files made in them are reported.
    first.addFile("e/x");
    second.addFile("unseen/y");
    EXPECT_EQ(watched.changes(),
              QList<IndexChange>({changeAt(first.root(), "e/x", "created"),
                                  changeAt(second.root(), "unseen/y", "created")}));
    QStringList expected {first.root(), first.path("e"), second.root(), second.path("unseen")};
    expected.sort();
    EXPECT_EQ(watched.tree.watchedFolders(), expected);
}

TEST(InotifyWatchTree, RecordsAfterALostQueueInTheSameReadStillCount)
{
    TempTree tree;
    Watched watched({tree.root()});
    tree.addFile("after");
    // The overflow comes first in the same batch as a real record, and must not swallow what
    // follows it.
    QList<InotifyRecord> records {{-1, IN_Q_OVERFLOW, 0, {}}};
    records.append(watched.inotify.read(std::chrono::milliseconds(0)));

    EXPECT_EQ(watched.tree.apply(records),
              changesAt(tree.root(), {{"", "rescan"}, {"after", "created"}}));
}

// --- The budget ---------------------------------------------------------------

TEST(InotifyWatchTree, FoldersBeyondTheBudgetAreListedByTheirTopFolder)
{
    // With budget 2, root and a are watched; a/b is listed as the top of the unwatched branch, and
    // a/b/c below it is not listed separately.
    TempTree tree {{"a/b/c/", ""}};
    Watched watched({tree.root()}, /*budget=*/2);
    EXPECT_EQ(watched.tree.watchedFolders(), QStringList({tree.root(), tree.path("a")}));
    EXPECT_EQ(watched.tree.unwatchedFolders(), QStringList {tree.path("a/b")});
}

TEST(InotifyWatchTree, TheBudgetGoesToTheShallowFoldersFirst)
{
    TempTree tree {{"a/deep/deeper/", ""}, {"b/", ""}, {"c/", ""}};
    // Budget 4 is spent level by level on root, a, b and c; a/deep is the first folder left over,
    // and a/deep/deeper is covered by it.
    Watched watched({tree.root()}, /*budget=*/4);
    EXPECT_EQ(watched.tree.watchedFolders(),
              QStringList({tree.root(), tree.path("a"), tree.path("b"), tree.path("c")}));
    EXPECT_EQ(watched.tree.unwatchedFolders(), QStringList {tree.path("a/deep")});
}

TEST(InotifyWatchTree, UnwatchedFoldersFollowTheirMovesAndRemovals)
{
    TempTree tree {{"a/", ""}, {"b/", ""}};
    // With budget 1 only the root is watched, so a and b start on the unwatched list.
    Watched watched({tree.root()}, /*budget=*/1);
    ASSERT_EQ(watched.tree.unwatchedFolders(), QStringList({tree.path("a"), tree.path("b")}));

    // The root is watched, so these three changes among unwatched folders still arrive: a new
    // folder, a rename and a removal.
    QDir().mkdir(tree.path("new"));
    ASSERT_TRUE(moveItem(tree.path("a"), tree.path("renamed")));
    QDir().rmdir(tree.path("b"));
    // The new folder is reported even without a watch of its own.
    EXPECT_EQ(watched.changes(),
              changesAt(tree.root(),
                        {{"new", "created dir"},
                         {"new", "rescan"},
                         {"a", "renamed dir"},
                         {"renamed", "renamed dir"},
                         {"renamed", "rescan"},
                         {"b", "removed dir"}}));
    // The list follows the changes: a appears under its new name, b is dropped, and new is added
    // because no budget was left.
    EXPECT_EQ(watched.tree.unwatchedFolders(),
              QStringList({tree.path("new"), tree.path("renamed")}));
}

// A folder the system will not watch: out of watches, it is listed for a
// sweep; unreadable (or gone), there is nothing to sweep.
struct RefusalCase : LabeledRow {
    int error;
    QStringList unwatched;  // relative
};

class InotifyWatchTreeRefusal : public testing::TestWithParam<RefusalCase> { };

TEST_P(InotifyWatchTreeRefusal, LeavesTheFolderUnwatched)
{
    TempTree tree {{"a/", ""}, {"b/", ""}};
    const QByteArray refused = QFile::encodeName(tree.path("b"));
    InjectingInotify inotify;
    // Only b is refused, with the row's errno; every other path is watched.
    inotify.refuse = [&](const QByteArray &path) { return path == refused ? GetParam().error : 0; };
    // Budget 10 is ample for three folders, so only the refusal keeps b unwatched.
    InotifyWatchTree watchTree(inotify, {tree.root()}, {10});
    watchTree.watchAll();

    QStringList unwatched;
    for (const QString &relative : GetParam().unwatched)
        unwatched.append(tree.path(relative));
    // Either way a stays watched: a refusal affects only the refused folder.
    EXPECT_EQ(watchTree.watchedFolders(), QStringList({tree.root(), tree.path("a")}));
    EXPECT_EQ(watchTree.unwatchedFolders(), unwatched);
}

INSTANTIATE_TEST_SUITE_P(Errors, InotifyWatchTreeRefusal,
                         testing::Values(RefusalCase {"OutOfWatches", ENOSPC, {"b"}},
                                         RefusalCase {"NotPermitted", EACCES, {}}),
                         rowName);

TEST(InotifyWatchTree, AWalkThatIsCancelledStops)
{
    TempTree tree {{"a/b/", ""}};
    InjectingInotify inotify;
    int asked = 0;
    InotifyWatchTree::Options options {10};
    // The first query answers false and every later one true, so the walk stops after the root.
    options.cancelled = [&] { return ++asked > 1; };
    InotifyWatchTree watchTree(inotify, {tree.root()}, options);
    watchTree.watchAll();
    EXPECT_EQ(watchTree.watchedFolders(), QStringList {tree.root()});
}

// --- Other file systems ------------------------------------------------------

// In a private mount namespace: a tmpfs (watched), the kernel's proc (not
// entered) and a bind mount of the root inside itself (already watched).
TEST(InotifyWatchTreeOnRealMounts, EntersLocalFileSystemsOnly)
{
    TempTree tree {{"tmpvol/", ""}, {"kernel/", ""}, {"loop/", ""}};
    // The mount commands take the tree root as $1; the tests that match the filter then check the
    // result inside that namespace.
    expectPassesInMountNamespace("mount -t tmpfs vol \"$1/tmpvol\"\n"
                                 "mkdir \"$1/tmpvol/inside\"\n"
                                 "mount --rbind /proc \"$1/kernel\"\n"
                                 "mount --bind \"$1\" \"$1/loop\"",
                                 {tree.root()}, "InotifyWatchTreeInNamespace.*");
}

TEST(InotifyWatchTreeInNamespace, WatchesTheMountedTree)
{
    // The test only means something inside the namespace set up above; run directly, it skips.
    if (!insideMountNamespace())
        GTEST_SKIP() << "runs inside InotifyWatchTreeOnRealMounts";
    const QString root = mountNamespaceArguments().value(0);
    Watched watched({root});
    // Neither kernel nor loop is listed, not even as a mount point, while the tmpfs and the folder
    // in it are.
    EXPECT_EQ(watched.tree.watchedFolders(),
              QStringList({root, root + "/tmpvol", root + "/tmpvol/inside"}));

    // A folder made on the tmpfs is reported like any other, with its rescan.
    QDir().mkdir(root + "/tmpvol/inside/new");
    EXPECT_EQ(
        watched.changes(),
        changesAt(root, {{"tmpvol/inside/new", "created dir"}, {"tmpvol/inside/new", "rescan"}}));
}

// A folder bound a second time deeper down (a bind mount, same file system):
// watched once, under the path met first, which still leads to it.
TEST(InotifyWatchTreeOnRealMounts, AFolderBoundTwiceKeepsItsFirstPath)
{
    TempTree tree {{"a/inside/", ""}, {"b/c/again/", ""}};
    // The bind makes b/c/again a second path to a/inside.
    expectPassesInMountNamespace("mount --bind \"$1/a/inside\" \"$1/b/c/again\"", {tree.root()},
                                 "InotifyWatchTreeBoundInNamespace.*");
}

TEST(InotifyWatchTreeBoundInNamespace, WatchesTheFolderOnce)
{
    if (!insideMountNamespace())
        GTEST_SKIP() << "runs inside InotifyWatchTreeOnRealMounts";
    const QString root = mountNamespaceArguments().value(0);
    Watched watched({root});
    // b/c/again is not listed: the folder keeps its one watch under a/inside, the path met first,
    // and a file made there is reported under that path.
    EXPECT_EQ(watched.tree.watchedFolders(),
              QStringList({root, root + "/a", root + "/a/inside", root + "/b", root + "/b/c"}));

    ASSERT_TRUE(QFile(root + "/a/inside/x").open(QIODevice::WriteOnly));
    EXPECT_EQ(watched.changes(), changesAt(root, {{"a/inside/x", "created"}}));
}

}  // namespace
