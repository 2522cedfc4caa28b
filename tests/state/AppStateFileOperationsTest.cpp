/*
 * Tests the file operations an AppState runs on the active tab's marked items: move, copy, delete,
 * batch rename and creating a file or folder. Each case works on a temporary tree through a file
 * system with fault injection, then checks the files, every store (folder settings, tags, visit
 * history, bookmarks) and every tab. The FileOperations fixture builds one shared starting point,
 * and AwaitedFileOperations runs an operation and hands back its OperationOutcome. Models takes a
 * snapshot of all stores and tabs, so one comparison shows that a failure changed nothing.
 * dataFile and unwrittenDataFiles check that the stores write only once the manual scheduler has
 * run out their half-second debounce.
 */
#include "AppStateFixture.h"
#include "AwaitedFileOperations.h"

#include "support/LabeledRow.h"
#include "support/TreeSnapshot.h"

#include <QFileInfo>

#include <functional>

namespace {

using TagMap = QMap<QString, QString>;
using FolderMap = QMap<QString, FolderSettings>;

// Two different settings, so that after a move the test can tell which path's settings went where;
// the JSON expectations below spell them out as sortKey, sortDirection and dotFilesVisible.
const FolderSettings kBySize {std::nullopt, SortKey::size, SortDirection::descending, false};
const FolderSettings kByKind {std::nullopt, SortKey::kind, SortDirection::ascending, true};
// Bookmark ids that appear as they are in the expected bookmark JSON; X points into the moved
// folder, Src at a folder that stays.
const QUuid kBookmarkX = QUuid::fromString(QStringLiteral("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"));
const QUuid kBookmarkSrc
    = QUuid::fromString(QStringLiteral("0E9B5D6A-1B5C-4C0F-9A41-3D2E6F7A8B9C"));
// 2001-01-01 00:01:40 UTC: 100 seconds into the file format's epoch.
const QDateTime kAdded = QDateTime(QDate(2001, 1, 1), QTime(0, 1, 40), Qt::UTC);

// The tree every case starts from: /src with a nested folder x, a file whose
// name clashes in /dest, and a file that stays; two tabs, the active one at
// /src with x and clash.txt marked, the other inside x. Every store holds
// paths in and around what moves; none has written its file yet.
class FileOperations : public AppStateTest {
protected:
    // The stores are filled before makeState, so the state is built over stores that already hold
    // paths. The marks come after it because they are toggled in the active tab.
    FileOperations()
    {
        tree.addFile("src/x/sub/deep.txt", "deep");
        tree.addFile("src/x/top.txt", "top");
        // The two clash.txt files hold "new" and "old", so a check of the content shows which one
        // survived a conflict.
        tree.addFile("src/clash.txt", "new");
        tree.addFile("src/stay.txt", "stay");
        tree.addFile("dest/clash.txt", "old");
        folderSettings.setAll(
            {{p("src/x"), kBySize}, {p("src/x/sub"), kByKind}, {p("src/stay.txt"), kBySize}});
        tags.setAll({{p("src/x"), "red"},
                     {p("src/x/sub/deep.txt"), "blue"},
                     {p("src/clash.txt"), "green"},
                     {p("src/stay.txt"), "red"},
                     {p("dest/clash.txt"), "blue"}});
        // The expected visit JSON checks these three entries in this order, with only the first
        // one lying under the moved folder.
        visits.setEntries({{p("src/x/sub")}, {p("src")}, {p("dest")}});
        bookmarks.setBookmarks(
            {{kBookmarkX, p("src/x"), kAdded}, {kBookmarkSrc, p("src"), kAdded}});
        // Tab 0, the default active tab, sits at /src; tab 1 sits inside x, which the move and
        // delete cases take away from under it.
        makeState({"src", "src/x/sub"});
        // x and clash.txt are marked and stay.txt is not, so stay.txt is the control item that
        // must never be touched.
        markInActive({"src/x", "src/clash.txt"});
    }

    // Turns a path relative to the temporary tree into the absolute path that the stores and
    // navigators hold.
    QString p(const QString &relative) const { return tree.path(relative); }

    // A fresh wrapper over the state's FileOperations on every call; the tests read the success or
    // failure of each operation from its OperationOutcome.
    AwaitedFileOperations operations() const
    {
        return AwaitedFileOperations(state->fileOperations());
    }

    // Everything a failed operation must leave alone.
    struct Models {
        FolderMap folderSettings;
        TagMap tags;
        QList<VisitHistoryEntry> visits;
        QList<Bookmark> bookmarks;
        QStringList tabFolders;
        // One entry per tab, in tab order, filled in by models().
        QList<QStringList> histories;
        QList<QSet<QString>> marks;
        // The defaulted equality compares member by member, so a single EXPECT_EQ covers every
        // store and tab.
        bool operator==(const Models &) const = default;
    };
    Models models() const
    {
        Models m {folderSettings.all(),
                  tags.all(),
                  visits.entries(),
                  bookmarks.bookmarks(),
                  tabFolders(),
                  {},
                  {}};
        // The histories and marks start empty in the initializer and get one element per tab here.
        for (qsizetype i = 0; i < state->tabCount(); ++i) {
            m.histories << navigatorOf(i).history();
            m.marks << navigatorOf(i).view().markedItemIDs();
        }
        return m;
    }

    // Names the data files that dataFile reports as "missing", in a fixed alphabetical order. A
    // size of 6 therefore means that no store has saved anything yet.
    QStringList unwrittenDataFiles() const
    {
        QStringList missing;
        for (const char *name : {"app-settings.json", "bookmark.json", "folder-settings.json",
                                 "session.json", "tags.json", "visit-history.json"}) {
            if (dataFile(name) == "missing")
                missing << name;
        }
        return missing;
    }
};

// ---- Moving the marked items ----

struct MoveCase : LabeledRow {
    // The single answer given for the one clash; x has no counterpart in /dest, so it needs no
    // answer.
    ConflictResolution answer;
    QString clashLandsAt;  // relative path; empty when skipped
    // The exact bytes expected in each data file, with the tree's root written as ROOT.
    QByteArray tags, folderSettings, visits, bookmarks;  // the files after the debounce
};

class MoveMarked
    : public FileOperations
    , public testing::WithParamInterface<MoveCase> { };

TEST_P(MoveMarked, CarriesEveryPathIntoEveryStoreAndTab)
{
    const MoveCase &c = GetParam();
    // The answer list holds one entry, and the only clash is clash.txt.
    ASSERT_TRUE(operations().move(p("dest"), {c.answer}).succeeded());

    // The files.
    EXPECT_EQ(tree.read("dest/x/sub/deep.txt"), "deep");
    EXPECT_FALSE(tree.exists("src/x"));
    // An empty clashLandsAt is the skip row: both clash.txt files keep their content.
    if (c.clashLandsAt.isEmpty()) {
        EXPECT_EQ(tree.read("src/clash.txt"), "new");
        EXPECT_EQ(tree.read("dest/clash.txt"), "old");
    } else {
        EXPECT_FALSE(tree.exists("src/clash.txt"));
        EXPECT_EQ(tree.read(c.clashLandsAt), "new");
    }

    // The tab inside the moved folder follows it; the active one is listed
    // again and keeps only the marks of what stayed.
    EXPECT_EQ(navigatorOf(1).currentPath(), p("dest/x/sub"));
    // Tab 1's history held only its own folder, so after the move it holds the new path alone.
    EXPECT_EQ(navigatorOf(1).history(), QStringList {p("dest/x/sub")});
    // The active tab relists /src on its navigator's worker, so the listing has to be awaited
    // before it is checked.
    awaitListings();
    EXPECT_EQ(namesOf(active().view().displayItems()),
              c.clashLandsAt.isEmpty() ? QStringList({"clash.txt", "stay.txt"})
                                       : QStringList {"stay.txt"});
    // A skipped clash.txt is still at its old path, so it keeps its mark; the moved x loses its
    // mark along with its place.
    EXPECT_EQ(active().view().markedItemIDs(),
              c.clashLandsAt.isEmpty() ? QSet<QString> {p("src/clash.txt")} : QSet<QString> {});

    // Nothing is written before the half second is over; then each store
    // that changed writes its file once.
    scheduler.advance(std::chrono::milliseconds(499));
    EXPECT_EQ(unwrittenDataFiles().size(), 6);
    scheduler.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(dataFile("tags.json"), c.tags);
    EXPECT_EQ(dataFile("folder-settings.json"), c.folderSettings);
    EXPECT_EQ(dataFile("visit-history.json"), c.visits);
    EXPECT_EQ(dataFile("bookmark.json"), c.bookmarks);
    // The move changes neither app settings nor the session, so those two files stay unwritten.
    EXPECT_EQ(unwrittenDataFiles(), (QStringList {"app-settings.json", "session.json"}));
}

// The folder settings are the same for every answer, because clash.txt has none: both x paths move
// under /dest and stay.txt keeps its own.
const QByteArray kMovedFolderSettings
    = R"({"schemaVersion":1,"folders":{"ROOT\/dest\/x":{"sortKey":"size","sortDirection":"descending","dotFilesVisible":false},"ROOT\/dest\/x\/sub":{"sortKey":"kind","sortDirection":"ascending","dotFilesVisible":true},"ROOT\/src\/stay.txt":{"sortKey":"size","sortDirection":"descending","dotFilesVisible":false}}})";
// Only the first visit entry lay under src/x, so only that one is rewritten.
const QByteArray kMovedVisits
    = R"({"schemaVersion":1,"entries":[{"url":"file:\/\/ROOT\/dest\/x\/sub"},{"url":"file:\/\/ROOT\/src"},{"url":"file:\/\/ROOT\/dest"}]})";
// Bookmark X follows the folder and Src is kept; addedAt is the 100 seconds of kAdded.
const QByteArray kMovedBookmarks
    = R"({"schemaVersion":1,"bookmarks":[{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","url":"file:\/\/ROOT\/dest\/x","addedAt":100},{"id":"0E9B5D6A-1B5C-4C0F-9A41-3D2E6F7A8B9C","url":"file:\/\/ROOT\/src","addedAt":100}]})";

// In the skip row both clash.txt tags stay where they were: green at /src, blue at /dest.
INSTANTIATE_TEST_SUITE_P(
    EachAnswerToTheClash, MoveMarked,
    testing::Values(
        MoveCase {
            "skip", ConflictResolution::skip(), "",
            R"({"schemaVersion":1,"tags":{"ROOT\/dest\/clash.txt":"blue","ROOT\/dest\/x":"red","ROOT\/dest\/x\/sub\/deep.txt":"blue","ROOT\/src\/clash.txt":"green","ROOT\/src\/stay.txt":"red"}})",
            kMovedFolderSettings, kMovedVisits, kMovedBookmarks},
        // The moved item's tag wins over the tag of the item it replaced.
        MoveCase {
            "overwrite", ConflictResolution::overwrite(), "dest/clash.txt",
            R"({"schemaVersion":1,"tags":{"ROOT\/dest\/clash.txt":"green","ROOT\/dest\/x":"red","ROOT\/dest\/x\/sub\/deep.txt":"blue","ROOT\/src\/stay.txt":"red"}})",
            kMovedFolderSettings, kMovedVisits, kMovedBookmarks},
        MoveCase {
            "renameTo", ConflictResolution::rename("clash-2.txt"), "dest/clash-2.txt",
            R"({"schemaVersion":1,"tags":{"ROOT\/dest\/clash-2.txt":"green","ROOT\/dest\/clash.txt":"blue","ROOT\/dest\/x":"red","ROOT\/dest\/x\/sub\/deep.txt":"blue","ROOT\/src\/stay.txt":"red"}})",
            kMovedFolderSettings, kMovedVisits, kMovedBookmarks}),
    rowName);

TEST_F(FileOperations, AClashWithoutAnAnswerIsLeftWhereItIs)
{
    // With no answer at all, the unanswered clash is left where it is while x still moves, so a
    // missing answer acts like skip for that item.
    ASSERT_TRUE(operations().move(p("dest"), {}).succeeded());
    EXPECT_TRUE(tree.exists("dest/x"));
    EXPECT_EQ(tree.read("src/clash.txt"), "new");
    EXPECT_EQ(tags.tagID(p("src/clash.txt")), "green");
}

TEST_F(FileOperations, AnUnlistableDestinationHasNoNames)
{
    // A folder that cannot be listed gives an empty set, not a failure.
    EXPECT_EQ(operations().existingNames(p("nowhere")), QSet<QString> {});
    tree.addFile("dest/.hidden");
    // The names cover hidden entries too; x is absent because /dest has no x yet.
    EXPECT_EQ(operations().existingNames(p("dest")), (QSet<QString> {"clash.txt", ".hidden"}));
}

TEST_F(FileOperations, AClashTheListingMissedIsRefusedByTheMove)
{
    // While every listing fails, no clash is seen up front and so none is answered. The move
    // itself must still refuse to replace dest/clash.txt.
    fs.ops.listingError = EACCES;
    const Models before = models();
    const OperationOutcome outcome = operations().move(p("dest"), {});
    ASSERT_TRUE(outcome.failure);
    EXPECT_EQ(outcome.failure->text, "transfer.failure.failedBecause");
    EXPECT_EQ(tree.read("dest/clash.txt"), "old");
    // x is not moved either, so the refusal stops the whole operation, not just the clashing item.
    EXPECT_TRUE(tree.exists("src/x"));
    EXPECT_EQ(models(), before);
}

// ---- The order in which the new paths are carried ----

struct OrderCase : LabeledRow {
    // Runs one operation through the wrapper; the second argument is the destination folder for
    // the operations that take one.
    std::function<OperationOutcome(const AwaitedFileOperations &, const QString &dest)> run;
    QStringList expected;
};

class PropagationOrder
    : public FileOperations
    , public testing::WithParamInterface<OrderCase> {
protected:
    // Which copy of the paths changed, in the order the changes arrive; a run
    // of signals from one place counts once.
    QStringList arrivals;

    // Drops a repeat of the place just recorded, so a tab that sends its path, history and mark
    // signals back to back counts once.
    void record(const QString &place)
    {
        if (arrivals.isEmpty() || arrivals.last() != place)
            arrivals << place;
    }

    // `listed`: whether its listings count; a tab not shown lists a folder
    // that moved on its own worker, in no fixed order with the active tab.
    void follow(Navigator &navigator, const QString &tab, bool listed = true)
    {
        const auto changed = [this, tab] { record(tab); };
        QObject::connect(&navigator, &Navigator::currentPathChanged, changed);
        QObject::connect(&navigator, &Navigator::historyChanged, changed);
        // Selection and mark changes count as the tab's own arrivals, because remapping a tab
        // touches its view as well as its path.
        QObject::connect(&navigator.view(), &ViewSelection::selectionIDsChanged, changed);
        QObject::connect(&navigator.view(), &ViewSelection::markedItemIDsChanged, changed);
        if (listed) {
            QObject::connect(&navigator, &Navigator::itemsChanged,
                             [this, tab] { record(tab + " listed"); });
        }
    }
};

TEST_P(PropagationOrder, EveryStoreAndTabBeforeTheActiveTabIsListed)
{
    QObject::connect(&folderSettings, &FolderSettingsStore::allChanged,
                     [this] { record("folder settings"); });
    follow(navigatorOf(0), "tab 0");
    follow(navigatorOf(1), "tab 1", /*listed=*/false);
    QObject::connect(&visits, &VisitHistoryStore::entriesChanged,
                     [this] { record("visit history"); });
    QObject::connect(&tags, &TagStore::allChanged, [this] { record("tags"); });
    QObject::connect(&bookmarks, &BookmarkStore::bookmarksChanged, [this] { record("bookmarks"); });

    // All connections are made before the run, so each update the operation causes is recorded.
    ASSERT_TRUE(GetParam().run(operations(), p("dest")).succeeded());
    awaitListings();
    EXPECT_EQ(arrivals, GetParam().expected);
}

// Folder settings arrive first, then both tabs, visit history, tags and bookmarks; the active
// tab's new listing comes only after all of them.
const QStringList kRemapOrder {"folder settings", "tab 0",       "tab 1", "visit history", "tags",
                               "bookmarks",       "tab 0 listed"};

INSTANTIATE_TEST_SUITE_P(
    Cases, PropagationOrder,
    testing::Values(
        OrderCase {"move",
                   [](const AwaitedFileOperations &o, const QString &dest) {
                       return o.move(dest, {ConflictResolution::rename("clash-2.txt")});
                   },
                   kRemapOrder},
        OrderCase {"batchRename",
                   [](const AwaitedFileOperations &o, const QString &) {
                       // Prefixes "old-" to each marked name, giving old-x and old-clash.txt.
                       return o.batchRename(BatchRenameRule::affix("old-", ""));
                   },
                   kRemapOrder},
        // Bookmarks and folder settings keep a deleted path.
        OrderCase {"delete",
                   [](const AwaitedFileOperations &o, const QString &) { return o.deleteMarked(); },
                   QStringList {"tab 0", "tab 1", "visit history", "tags", "tab 0 listed"}}),
    rowName);

// ---- Failures change nothing ----

// One operation on the marked items, run on the state with /dest as the
// destination where it needs one.
struct OperationCase : LabeledRow {
    std::function<OperationOutcome(const AwaitedFileOperations &, const QString &dest)> run;
};

struct FailureCase : OperationCase {
    // The message of the error its operation passes on.
    QString failureKey;
};

class FailedOperation
    : public FileOperations
    , public testing::WithParamInterface<FailureCase> { };

TEST_P(FailedOperation, LeavesTheFilesEveryStoreAndEveryTabAsTheyWere)
{
    const TreeSnapshot files = snapshotTree(tree.root());
    const Models before = models();
    // The failing step is counted from the steps already taken, so the failure comes partway
    // through the operation rather than on its first step.
    fs.ops.failStep(fs.ops.steps() + 2);
    const OperationOutcome outcome = GetParam().run(operations(), p("dest"));
    ASSERT_TRUE(outcome.failure);
    EXPECT_EQ(outcome.failure->text, GetParam().failureKey);
    // The whole tree must match its earlier snapshot, including anything the operation did before
    // the failing step.
    EXPECT_EQ(snapshotTree(tree.root()), files);
    EXPECT_EQ(models(), before);
    // Even after the debounce nothing is written, which shows that no store saw a change at all.
    afterTheDebounce();
    EXPECT_EQ(unwrittenDataFiles().size(), 6);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedOperation,
    testing::Values(FailureCase {{"move",
                                  [](const AwaitedFileOperations &o, const QString &d) {
                                      // Overwrite makes the move act on dest/clash.txt as well, so
                                      // the injected fault meets a real replacement.
                                      return o.move(d, {ConflictResolution::overwrite()});
                                  }},
                                 "transfer.failure.permissionDenied"},
                    FailureCase {{"copy",
                                  [](const AwaitedFileOperations &o, const QString &d) {
                                      return o.copy(d, {ConflictResolution::rename("c2.txt")});
                                  }},
                                 "transfer.failure.permissionDenied"},
                    FailureCase {{"delete",
                                  [](const AwaitedFileOperations &o, const QString &) {
                                      return o.deleteMarked();
                                  }},
                                 "delete.failure.permissionDenied"},
                    FailureCase {{"batchRename",
                                  [](const AwaitedFileOperations &o, const QString &) {
                                      return o.batchRename(BatchRenameRule::affix("old-", ""));
                                  }},
                                 "batchRename.failure.permissionDenied"}),
    rowName);

// ---- Nothing marked ----

class NothingMarked
    : public FileOperations
    , public testing::WithParamInterface<OperationCase> { };

TEST_P(NothingMarked, TouchesNoFileEvenWithACursor)
{
    // With every mark cleared, the cursor on stay.txt is the only candidate target left.
    active().view().clearMarks();
    active().view().select(p("src/stay.txt"));
    // The operation still reports success, yet the file system is never called: the cursor alone
    // is never a target.
    EXPECT_TRUE(GetParam().run(operations(), p("dest")).succeeded());
    EXPECT_TRUE(fs.ops.calls.isEmpty());
    EXPECT_TRUE(tree.exists("src/stay.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NothingMarked,
    testing::Values(
        OperationCase {
            "move", [](const AwaitedFileOperations &o, const QString &d) { return o.move(d, {}); }},
        OperationCase {
            "copy", [](const AwaitedFileOperations &o, const QString &d) { return o.copy(d, {}); }},
        OperationCase {
            "delete",
            [](const AwaitedFileOperations &o, const QString &) { return o.deleteMarked(); }},
        OperationCase {"batchRename",
                       [](const AwaitedFileOperations &o, const QString &) {
                           return o.batchRename(BatchRenameRule::affix("old-", ""));
                       }}),
    rowName);

TEST_F(FileOperations, MarksHiddenByTheFilterAreTargetsToo)
{
    // The filter hides x and clash.txt from the listing but leaves their marks in place.
    active().setFilterQuery("stay");
    ASSERT_EQ(namesOf(active().view().displayItems()), QStringList {"stay.txt"});
    ASSERT_TRUE(operations().move(p("dest"), {ConflictResolution::skip()}).succeeded());
    // x was hidden from the listing and still moved, so the targets come from the marks, not from
    // what is displayed.
    EXPECT_TRUE(tree.exists("dest/x"));
}

// ---- Deleting ----

TEST_F(FileOperations, DeletingMovesTabsAndHistoryOutAndDropsTagsButKeepsBookmarks)
{
    // There is no conflict or destination here; both marked items go.
    ASSERT_TRUE(operations().deleteMarked().succeeded());
    EXPECT_FALSE(tree.exists("src/x"));
    EXPECT_FALSE(tree.exists("src/clash.txt"));

    // Tab 1 sat inside the deleted folder and ends at /src, the folder that held it.
    EXPECT_EQ(navigatorOf(1).currentPath(), p("src"));
    awaitListings();
    EXPECT_EQ(namesOf(active().view().displayItems()), QStringList {"stay.txt"});
    EXPECT_TRUE(active().view().markedItemIDs().isEmpty());

    afterTheDebounce();
    // Tags under deleted paths are dropped, while the tags of stay.txt and the untouched
    // dest/clash.txt remain.
    EXPECT_EQ(
        dataFile("tags.json"),
        R"({"schemaVersion":1,"tags":{"ROOT\/dest\/clash.txt":"blue","ROOT\/src\/stay.txt":"red"}})");
    // The src/x/sub visit entry is removed, not rewritten.
    EXPECT_EQ(
        dataFile("visit-history.json"),
        R"({"schemaVersion":1,"entries":[{"url":"file:\/\/ROOT\/src"},{"url":"file:\/\/ROOT\/dest"}]})");
    // The folder may come back from the Trash: its bookmark and settings stay.
    EXPECT_EQ(unwrittenDataFiles(),
              (QStringList {"app-settings.json", "bookmark.json", "folder-settings.json",
                            "session.json"}));
    EXPECT_EQ(bookmarks.bookmarks().value(0).url, p("src/x"));
    EXPECT_EQ(folderSettings.settingsForFolder(p("src/x")), kBySize);
}

// ---- Replacing an item ----

struct ReplaceCase : LabeledRow {
    std::function<OperationOutcome(const AwaitedFileOperations &, const QString &dest)> run;
    // For a move the green tag travels with deep.txt into /dest; for a copy it stays on the
    // source, because copies carry no tags.
    QString ownTagAt;  // relative; where the tag from inside the incoming folder is found
};

class ReplacedItem
    : public FileOperations
    , public testing::WithParamInterface<ReplaceCase> { };

// The replaced items and everything in them went to the Trash; a tag left
// under their paths would label the untagged items that took their place.
TEST_P(ReplacedItem, TakesItsTagsAlongButTheNewcomerKeepsItsOwn)
{
    // Giving /dest an x of its own makes both marked items clash, and each of the two overwrite
    // answers covers one of them.
    tree.addFile("dest/x/old.txt", "old");
    tags.setAll({{p("dest/clash.txt"), "blue"},
                 {p("dest/x"), "red"},
                 {p("dest/x/old.txt"), "red"},
                 {p("src/x/sub/deep.txt"), "green"}});
    ASSERT_TRUE(GetParam().run(operations(), p("dest")).succeeded());
    EXPECT_EQ(tree.read("dest/clash.txt"), "new");
    EXPECT_FALSE(tree.exists("dest/x/old.txt"));
    // Every tag on a replaced path is gone, including the tag inside the replaced folder, and only
    // the green one survives.
    EXPECT_EQ(tags.all(), (TagMap {{p(GetParam().ownTagAt), "green"}}));
}

const QList<ConflictResolution> kReplaceBoth {ConflictResolution::overwrite(),
                                              ConflictResolution::overwrite()};

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplacedItem,
    testing::Values(ReplaceCase {"move",
                                 [](const AwaitedFileOperations &o, const QString &d) {
                                     return o.move(d, kReplaceBoth);
                                 },
                                 "dest/x/sub/deep.txt"},
                    ReplaceCase {"copy",
                                 [](const AwaitedFileOperations &o, const QString &d) {
                                     return o.copy(d, kReplaceBoth);
                                 },
                                 "src/x/sub/deep.txt"}),
    rowName);

// ---- Copying, renaming, creating ----

TEST_F(FileOperations, CopiesAreUntaggedAndNoStoredPathChanges)
{
    // A copy creates new items but moves no existing one, so no stored path may differ.
    const Models before = models();
    ASSERT_TRUE(operations().copy(p("dest"), {ConflictResolution::rename("copy.txt")}).succeeded());
    EXPECT_EQ(tree.read("dest/copy.txt"), "new");
    EXPECT_EQ(tree.read("dest/x/sub/deep.txt"), "deep");
    EXPECT_EQ(tree.read("src/clash.txt"), "new");
    EXPECT_EQ(models(), before);
    // The copy of the green-tagged clash.txt carries no tag.
    EXPECT_EQ(tags.tagID(p("dest/copy.txt")), std::nullopt);
    afterTheDebounce();
    EXPECT_EQ(unwrittenDataFiles().size(), 6);
}

TEST_F(FileOperations, ACopyIntoTheShownFolderIsListedAtOnce)
{
    // x was marked, so this toggle unmarks it and leaves clash.txt as the only item to copy.
    active().view().toggleMark(p("src/x"));
    ASSERT_TRUE(
        operations().copy(p("src"), {ConflictResolution::rename("clash copy.txt")}).succeeded());
    awaitListings();
    // The copy lands in the folder the active tab shows and appears in its listing with the rest;
    // "clash copy.txt" sorts before "clash.txt".
    EXPECT_EQ(namesOf(active().view().displayItems()),
              (QStringList {"clash copy.txt", "clash.txt", "stay.txt", "x"}));
}

TEST_F(FileOperations, BatchRenameCarriesTheNewNamesEverywhere)
{
    ASSERT_TRUE(operations().batchRename(BatchRenameRule::affix("old-", "")).succeeded());
    EXPECT_TRUE(tree.exists("src/old-x/sub/deep.txt"));
    EXPECT_EQ(navigatorOf(1).currentPath(), p("src/old-x/sub"));
    // Tags under the renamed folder follow the new prefix, like tab 1 and the folder settings.
    EXPECT_EQ(tags.tagID(p("src/old-x/sub/deep.txt")), "blue");
    EXPECT_EQ(tags.tagID(p("src/old-clash.txt")), "green");
    EXPECT_EQ(folderSettings.settingsForFolder(p("src/old-x")), kBySize);
    EXPECT_EQ(bookmarks.bookmarks().value(0).url, p("src/old-x"));
    awaitListings();
    EXPECT_EQ(namesOf(active().view().displayItems()),
              (QStringList {"old-clash.txt", "old-x", "stay.txt"}));
}

TEST_F(FileOperations, ABatchRenameWithAnUnacceptableNameTouchesNothing)
{
    const Models before = models();
    // Each rule produces a name that cannot be used: a name that is already taken, the same name
    // twice in one batch, or an empty name.
    const BatchRenameRule unacceptable[] {
        BatchRenameRule::replace("clash.txt", "stay.txt"),  // taken
        BatchRenameRule::regex("^.*$", "same"),  // twice in the batch
        BatchRenameRule::regex("^.*$", ""),  // empty
    };
    for (const BatchRenameRule &rule : unacceptable)
        ASSERT_TRUE(operations().batchRename(rule).succeeded());
    EXPECT_TRUE(tree.exists("src/clash.txt"));
    EXPECT_EQ(models(), before);
}

TEST_F(FileOperations, ARenameCarriesTheItemAndWhatIsInside)
{
    // The folder is renamed behind the state's back, and applyRename then tells the state about
    // it.
    ASSERT_TRUE(QFile::rename(p("src/x"), p("src/y")));
    // A trailing slash and a "./" component must not stop either path from matching the stored
    // ones.
    state->fileOperations().applyRename(p("src/x/"), p("src/./y"));
    EXPECT_EQ(tags.all().value(p("src/y")), "red");
    EXPECT_EQ(tags.all().value(p("src/y/sub/deep.txt")), "blue");
    EXPECT_EQ(folderSettings.settingsForFolder(p("src/y/sub")), kByKind);
    EXPECT_EQ(navigatorOf(1).currentPath(), p("src/y/sub"));
    EXPECT_EQ(visits.entries().value(0).url, p("src/y/sub"));
}

TEST_F(FileOperations, ANewFolderIsListedWithTheCursorOnIt)
{
    // The new item is created in the active tab's folder, /src.
    EXPECT_TRUE(state->fileOperations().createFolder("New").succeeded());
    EXPECT_TRUE(QFileInfo(p("src/New")).isDir());
    awaitListings();
    EXPECT_TRUE(namesOf(active().view().displayItems()).contains("New"));
    EXPECT_EQ(active().view().storedSelectedItemID(), p("src/New"));

    EXPECT_TRUE(state->fileOperations().createFile("note.txt").succeeded());
    EXPECT_TRUE(QFileInfo(p("src/note.txt")).isFile());
    // The cursor moves to the new file without awaiting the listing, because the selection is
    // stored as soon as the file is created.
    EXPECT_EQ(active().view().storedSelectedItemID(), p("src/note.txt"));
}

// The system's reason for the item, not the generic text of a creation.
bool failsForTheItem(const OperationOutcome &outcome)
{
    return outcome.failure && outcome.failure->text != "create.error.failed";
}

TEST_F(FileOperations, CreatingAnExistingNameFailsAndListsNothing)
{
    // The listing generation is read before the attempts, so an unchanged value proves that no
    // relisting happened.
    const quint64 listings = active().itemsGeneration();
    EXPECT_TRUE(failsForTheItem(state->fileOperations().createFile("stay.txt")));
    EXPECT_TRUE(failsForTheItem(state->fileOperations().createFolder("x")));
    EXPECT_EQ(tree.read("src/stay.txt"), "stay");
    EXPECT_EQ(active().itemsGeneration(), listings);
}

TEST_F(FileOperations, ANameOfMoreThanOneComponentCreatesNothingElsewhere)
{
    // Names that escape the folder, reach into a subfolder, are empty, are only dot or dot-dot, or
    // hold a NUL character.
    const QStringList names {"../outside", "x/inside", "",
                             ".",          "..",       QString("a") + QChar(0) + "b"};
    for (const QString &name : names) {
        EXPECT_TRUE(failsForTheItem(state->fileOperations().createFile(name)))
            << name.toStdString();
        EXPECT_TRUE(failsForTheItem(state->fileOperations().createFolder(name)))
            << name.toStdString();
    }
    EXPECT_FALSE(tree.exists("outside"));
    EXPECT_FALSE(tree.exists("src/x/inside"));
    // Every one of these names is turned down before any call reaches the file system.
    EXPECT_TRUE(fs.ops.calls.isEmpty());
}

}  // namespace
