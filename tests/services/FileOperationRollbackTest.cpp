/*
 * Tests that trash, move, copy and batch rename through DefaultFileSystemService either finish or
 * leave things as they were. A World builds a tree, an optional folder on a second file system and
 * a private Trash, and its snapshot is what each test compares. The Rollback suite runs each
 * scenario once to count its changing steps. It then reruns the scenario with each step failed
 * through InjectedFileSystem's fault-injecting ops. Single cases check error kinds, the order of
 * undo calls, refusals before any change, odd and long names, and journal failures that must stop
 * a transfer before anything reaches the Trash.
 */
#include "services/files/DefaultFileSystemService.h"

#include "model/basics/UuidSource.h"
#include "model/operations/ErrorReason.h"
#include "platform/files/LinuxFileOps.h"
#include "platform/files/LinuxTrash.h"
#include "services/files/FileOperationJournal.h"
#include "support/AttributeSnapshot.h"
#include "support/DataHomeOverride.h"
#include "support/InjectedFileSystem.h"
#include "support/LabeledRow.h"
#include "support/OtherFileSystem.h"
#include "support/RecordingSystemLog.h"
#include "support/TempTree.h"
#include "support/TreeSnapshot.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Read from the data location at each call rather than kept, so it follows whatever data home is
// in force when a snapshot or check is taken.
QString trashFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Trash");
}

// A Trash of its own, on the same file system as the tree, for one World.
class PrivateTrash {
    // Declared before m_dataHome on purpose: members are built in declaration order, so the folder
    // exists before the override is given its path.
    QTemporaryDir m_home;
    DataHomeOverride m_dataHome {m_home.path()};
};

// Everything a file operation can touch: the tree, the other file system and
// the Trash (what is in it, not the records' times).
struct World {
    // First member, so the data-home override is in force before the tree is made, and it is
    // destroyed last, after the other members.
    PrivateTrash privateTrash;
    TempTree tree {{"a.txt", "alpha"},         {"b.txt", "beta"},       {"c.txt", "gamma"},
                   {"dir/inner.txt", "inner"}, {"dir/deep/x.txt", "x"}, {"dest/a.txt", "old a"},
                   {"dest/keep.txt", "keep"}};
    // May be null when no second file system is available; every use of `other` or `away` is
    // guarded by a check or a skip.
    std::unique_ptr<QTemporaryDir> other = otherFileSystemFolder();

    QString path(const QString &relative) const { return tree.path(relative); }
    // Only valid while `other` is non-null. cleanPath collapses a doubled or trailing slash in the
    // joined path.
    QString away(const QString &relative) const
    {
        return QDir::cleanPath(other->path() + QLatin1Char('/') + relative);
    }

    // Each area gets its own key prefix, so the same relative name in the tree, the other file
    // system and the Trash never collides.
    TreeSnapshot snapshot() const
    {
        TreeSnapshot all;
        for (const auto &[path, what] : snapshotTree(tree.root()))
            all["tree/" + path] = what;
        if (other) {
            for (const auto &[path, what] : snapshotTree(other->path()))
                all["other/" + path] = what;
        }
        // Only the Trash's files and info folders are read; items there are compared in full, like
        // tree items.
        for (const auto &[path, what] : snapshotTree(trashFolder() + "/files"))
            all["trash/" + path] = what;
        // Info entries are reduced to the word "record", so two snapshots agree on which records
        // exist even though their recorded times differ.
        for (const auto &[path, what] : snapshotTree(trashFolder() + "/info"))
            all["trashinfo/" + path] = "record";
        return all;
    }

    // Every file's content found anywhere, counted: what must never shrink.
    static std::multiset<std::string> contents(const TreeSnapshot &snapshot)
    {
        // A multiset, so two files holding the same text count twice and losing either one shows.
        std::multiset<std::string> found;
        for (const auto &[path, what] : snapshot) {
            // Values look like "file 420 old a": find(' ', 5) finds the space after the mode
            // (index 8), and the rest, "old a", is the content. Trash info records are skipped
            // because they are not user data.
            if (what.rfind("file ", 0) == 0 && path.rfind("trashinfo/", 0) != 0)
                found.insert(what.substr(what.find(' ', 5) + 1));
        }
        return found;
    }
};

// needsOtherFileSystem decides whether SetUp skips the row; run performs the whole operation
// against the given service and world.
struct Scenario : LabeledRow {
    bool needsOtherFileSystem;
    std::function<void(FileSystemService &, const World &)> run;
};

class Rollback : public testing::TestWithParam<Scenario> {
protected:
    void SetUp() override
    {
        // A throwaway World is built only to learn whether a second file system can be had.
        if (GetParam().needsOtherFileSystem && !World().other)
            GTEST_SKIP() << "no second file system at /dev/shm";
    }

    // The number of changing steps of a run without faults.
    int stepsOfACleanRun()
    {
        World world;
        InjectedFileSystem fs;
        GetParam().run(fs.service, world);
        // The count of the clean run sets the upper bound of the fault loops below.
        return fs.ops.steps();
    }
};

// Failing any one step leaves everything exactly as it was.
TEST_P(Rollback, EveryFailingStepRestoresEverything)
{
    // Needs at least two steps, or failing one step could never leave an earlier step to undo.
    const int steps = stepsOfACleanRun();
    ASSERT_GT(steps, 1);
    for (int failing = 1; failing <= steps; ++failing) {
        // A fresh World and InjectedFileSystem each round, so no fault or leftover state carries
        // into the next failing step.
        World world;
        const TreeSnapshot before = world.snapshot();
        InjectedFileSystem fs;
        // Only this step fails, so the undo steps succeed and the error must carry the step's own
        // EACCES rather than a rollback failure.
        fs.ops.failStep(failing, EACCES);
        try {
            GetParam().run(fs.service, world);
            ADD_FAILURE() << "step " << failing << " failed but the operation succeeded";
        } catch (const ItemOperationError &error) {
            EXPECT_EQ(error.kind(), ItemOperationError::Case::permissionDenied)
                << "step " << failing << ": " << error.what();
        }
        // On failure, the call log of the fault ops is printed to show which steps ran and which
        // were undone.
        EXPECT_EQ(world.snapshot(), before) << "step " << failing << " of " << steps << ":\n"
                                            << fs.ops.calls.join("\n").toStdString();
    }
}

// When the undo fails too, nothing is lost: every file is still somewhere
// (in place, at the destination, in the Trash or under a temporary name), and
// the error lists what stayed behind.
TEST_P(Rollback, FailingUndoLosesNothingAndNamesTheStranded)
{
    const int steps = stepsOfACleanRun();
    // Begins at 2, so at least one step has succeeded before faults start and there is always
    // something for the undo to handle.
    for (int failing = 2; failing <= steps; ++failing) {
        World world;
        const auto before = World::contents(world.snapshot());
        InjectedFileSystem fs;
        // Every step from `failing` on fails, the undo's steps included.
        fs.ops.failFromStep(failing, EIO);
        try {
            GetParam().run(fs.service, world);
            ADD_FAILURE() << "the operation succeeded";
        } catch (const ItemOperationError &error) {
            // The faults are EIO, so a permission-denied error here would mean a reason was
            // reported wrongly.
            EXPECT_NE(error.kind(), ItemOperationError::Case::permissionDenied);
            // Only a rollback failure must list what it stranded; other error kinds may arise when
            // the undo has nothing left to do.
            if (error.kind() == ItemOperationError::Case::rollbackFailed) {
                EXPECT_FALSE(error.stranded().isEmpty()) << "step " << failing;
            }
        }
        const auto after = World::contents(world.snapshot());
        // std::includes works on the sorted multisets: each content must appear after at least as
        // many times as before. Extra copies may remain.
        EXPECT_TRUE(std::includes(after.begin(), after.end(), before.begin(), before.end()))
            << "step " << failing << ":\n"
            << fs.ops.calls.join("\n").toStdString();
    }
}

// rowName gives each row its label as the test name. The swap-and-cycle rename exchanges a.txt and
// b.txt while c.txt moves to a free name.
INSTANTIATE_TEST_SUITE_P(
    Operations, Rollback,
    testing::Values(Scenario {"trashThree", false,
                              [](FileSystemService &s, const World &w) {
                                  s.moveToTrash({w.path("a.txt"), w.path("dir"), w.path("b.txt")});
                              }},
                    Scenario {"moveWithOverwrite", false,
                              [](FileSystemService &s, const World &w) {
                                  s.move({{w.path("b.txt"), w.path("dest/b.txt"), false},
                                          {w.path("a.txt"), w.path("dest/a.txt"), true},
                                          {w.path("dir"), w.path("dest/dir"), false}});
                              }},
                    Scenario {"copyWithOverwrite", false,
                              [](FileSystemService &s, const World &w) {
                                  s.copy({{w.path("dir"), w.path("dest/dir"), false},
                                          {w.path("a.txt"), w.path("dest/a.txt"), true},
                                          {w.path("b.txt"), w.path("dest/b2.txt"), false}});
                              }},
                    Scenario {"moveAcrossFileSystems", true,
                              [](FileSystemService &s, const World &w) {
                                  s.move({{w.path("dir"), w.away("dir"), false},
                                          {w.path("a.txt"), w.away("a.txt"), false}});
                              }},
                    Scenario {"copyAcrossFileSystems", true,
                              [](FileSystemService &s, const World &w) {
                                  s.copy({{w.path("dir"), w.away("dir"), false},
                                          {w.path("a.txt"), w.away("a.txt"), false}});
                              }},
                    Scenario {"batchRenameSwapAndCycle", false,
                              [](FileSystemService &s, const World &w) {
                                  // a and b swap; c takes a new name.
                                  s.batchRename({{w.path("a.txt"), w.path("b.txt")},
                                                 {w.path("b.txt"), w.path("a.txt")},
                                                 {w.path("c.txt"), w.path("d.txt")}});
                              }}),
    rowName);

// ---- Single cases ----

class FileOperations : public testing::Test {
protected:
    World world;
    InjectedFileSystem fs;
    // References into `fs`, which is declared just above, so both are bound after it is built.
    FaultInjectingFileOps &ops = fs.ops;
    DefaultFileSystemService &service = fs.service;

    // Returns the first error of type Error that the call throws. If nothing is thrown, the test
    // is marked failed and a placeholder rollback error is returned so the caller's checks can
    // still run.
    template<typename Error>
    Error errorOf(const std::function<void()> &call)
    {
        try {
            call();
        } catch (const Error &error) {
            return error;
        }
        ADD_FAILURE() << "no error";
        return Error::rollbackFailed({"<none>"});
    }
};

TEST_F(FileOperations, EmptyRequestsDoNothing)
{
    // Each of the four operations is given an empty list and must reach no file operation at all.
    const TreeSnapshot before = world.snapshot();
    service.moveToTrash({});
    EXPECT_TRUE(service.move({}).isEmpty());
    service.copy({});
    service.batchRename({});
    EXPECT_EQ(world.snapshot(), before);
    EXPECT_TRUE(ops.calls.isEmpty());
}

TEST_F(FileOperations, TrashThenUntrashWhenTheSecondFails)
{
    // Step 2 is trashing b.txt; a.txt, already trashed, is brought back and c.txt is never
    // reached.
    ops.failStep(2, EIO);
    const auto error = errorOf<DeleteError>([&] {
        service.moveToTrash({world.path("a.txt"), world.path("b.txt"), world.path("c.txt")});
    });
    // The error names the failing item with its own EIO reason, not a rollback failure, because
    // the single undo succeeded.
    EXPECT_EQ(error, DeleteError::failed(world.path("b.txt"), ErrorReason::of(EIO)));
    EXPECT_EQ(world.tree.read("a.txt"), "alpha");
    EXPECT_TRUE(world.tree.exists("c.txt"));
}

TEST_F(FileOperations, TrashWhoseFirstItemCannotComeBackIsRollbackFailed)
{
    ops.failStep(2, EACCES);  // trashing b.txt
    ops.failStep(3, EIO);  // restoring a.txt
    const auto error = errorOf<DeleteError>([&] {
        service.moveToTrash({world.path("a.txt"), world.path("b.txt")});
    });
    EXPECT_EQ(error, DeleteError::rollbackFailed({"a.txt"}));
}

TEST_F(FileOperations, TrashThatGivesNoLocationIsStrandedNeverRestored)
{
    // Without a reported Trash location there is nothing to restore from, so a.txt counts as
    // stranded even though no undo step fails.
    ops.trashReportsNoLocation = true;
    ops.failStep(2, EACCES);
    const auto error = errorOf<DeleteError>([&] {
        service.moveToTrash({world.path("a.txt"), world.path("b.txt")});
    });
    EXPECT_EQ(error, DeleteError::rollbackFailed({"a.txt"}));
}

TEST_F(FileOperations, MoveReturnsTheMappingsInOrder)
{
    const QList<PathMapping> mappings
        = service.move({{world.path("b.txt"), world.path("dest/b.txt"), false},
                        {world.path("a.txt"), world.path("dest/renamed.txt"), false}});
    // Mappings come back in request order, with each source paired to the destination it was
    // given.
    EXPECT_EQ(mappings,
              (QList<PathMapping> {{world.path("b.txt"), world.path("dest/b.txt")},
                                   {world.path("a.txt"), world.path("dest/renamed.txt")}}));
    EXPECT_EQ(world.tree.read("dest/renamed.txt"), "alpha");
    // The existing dest/a.txt is untouched because a.txt was moved to a different name.
    EXPECT_EQ(world.tree.read("dest/a.txt"), "old a");
}

TEST_F(FileOperations, MoveOverwriteTrashesWhatStoodThere)
{
    service.move({{world.path("a.txt"), world.path("dest/a.txt"), true}});
    EXPECT_EQ(world.tree.read("dest/a.txt"), "alpha");
    EXPECT_FALSE(world.tree.exists("a.txt"));
    // The replaced item is in the Trash under its own name; 420 is the snapshot's mode, 0644
    // written in decimal.
    EXPECT_EQ(snapshotTree(trashFolder() + "/files").at("a.txt"), "file 420 old a");
}

TEST_F(FileOperations, MoveOverwriteOfNothingFailsAtTheTrashStepNamingTheSource)
{
    const auto error = errorOf<TransferError>([&] {
        // Overwrite is asked for but dest/b.txt does not exist, so the trash step fails first; the
        // error still names the item being moved.
        service.move({{world.path("b.txt"), world.path("dest/b.txt"), true}});
    });
    EXPECT_EQ(error.kind(), TransferError::Case::failed);
    EXPECT_EQ(error.item(), "b.txt");
    EXPECT_TRUE(world.tree.exists("b.txt"));
}

TEST_F(FileOperations, FailedMoveUndoesTheMoveBeforeTakingBackTheReplacedItem)
{
    // The step numbers in the comment show that trashing the replaced item is counted as the first
    // step.
    ops.failStep(3, EACCES);  // 1: trash dest/a.txt, 2: move a.txt, 3: move b.txt
    const auto error = errorOf<TransferError>([&] {
        service.move({{world.path("a.txt"), world.path("dest/a.txt"), true},
                      {world.path("b.txt"), world.path("dest/b.txt"), false}});
    });
    EXPECT_EQ(error, TransferError::permissionDenied("b.txt"));
    // Five calls: the three steps, then two undo calls.
    ASSERT_EQ(ops.calls.size(), 5);
    // The moved a.txt is renamed out of dest/a.txt before the restore, so the restored item finds
    // its old place empty.
    EXPECT_TRUE(ops.calls.at(3).startsWith("rename " + world.path("dest/a.txt") + " -> "));
    EXPECT_TRUE(ops.calls.at(4).startsWith("restore "));
    EXPECT_EQ(world.tree.read("a.txt"), "alpha");
    EXPECT_EQ(world.tree.read("dest/a.txt"), "old a");
}

TEST_F(FileOperations, FailedCopyRemovesTheCopiesMade)
{
    // Step 2 is the second copy; the first copy, dest/a2.txt, must be removed so the snapshot
    // matches.
    ops.failStep(2, EACCES);
    const TreeSnapshot before = world.snapshot();
    const auto error = errorOf<TransferError>([&] {
        service.copy({{world.path("a.txt"), world.path("dest/a2.txt"), false},
                      {world.path("b.txt"), world.path("dest/b.txt"), false}});
    });
    EXPECT_EQ(error, TransferError::permissionDenied("b.txt"));
    EXPECT_EQ(world.snapshot(), before);
}

// Both items leave the tree and arrive whole on the other file system.
TEST_F(FileOperations, MoveAcrossFileSystemsMovesForReal)
{
    if (!world.other)
        GTEST_SKIP() << "no second file system at /dev/shm";
    const TreeSnapshot dir = snapshotTree(world.path("dir"));
    service.move({{world.path("dir"), world.away("dir"), false},
                  {world.path("a.txt"), world.away("a.txt"), false}});
    EXPECT_FALSE(world.tree.exists("dir"));
    EXPECT_FALSE(world.tree.exists("a.txt"));
    EXPECT_EQ(snapshotTree(world.away("dir")), dir);
    // Nothing hidden left behind on either side.
    EXPECT_EQ(
        QDir(world.tree.root()).entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot),
        (QStringList {"b.txt", "c.txt", "dest"}));
    EXPECT_EQ(
        QDir(world.other->path()).entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot),
        (QStringList {"a.txt", "dir"}));
}

// `mv` on a twin tree is the judge of what a move across file systems keeps.
TEST_F(FileOperations, MoveAcrossFileSystemsKeepsWhatMvKeeps)
{
    if (!world.other)
        GTEST_SKIP() << "no second file system at /dev/shm";
    // Two identical attribute-rich trees: one for the service and one for mv. The message covers
    // the case where the temporary folder keeps no extended attributes.
    ASSERT_TRUE(makeAttributeRichTree(world.path("ours"))
                && makeAttributeRichTree(world.path("byMv")))
        << "the temporary folder keeps no extended attributes";
    const TreeSnapshot content = snapshotTree(world.path("ours"));
    const AttributeSnapshot attributes = snapshotAttributes(world.path("ours"));

    service.move({{world.path("ours"), world.away("ours"), false}});
    QProcess mv;
    mv.start(QStringLiteral("mv"), {world.path("byMv"), world.away("byMv")});
    // Waits up to 60 seconds for mv and requires a zero exit code.
    ASSERT_TRUE(mv.waitForFinished(60'000) && mv.exitCode() == 0);

    EXPECT_EQ(snapshotTree(world.away("ours")), content);
    // The service's result must match mv's twin and also the attributes read before the move.
    EXPECT_EQ(snapshotAttributes(world.away("ours")), snapshotAttributes(world.away("byMv")));
    EXPECT_EQ(snapshotAttributes(world.away("ours")), attributes);
}

TEST_F(FileOperations, MovingOrCopyingAFolderIntoItselfIsRefusedBeforeAnyChange)
{
    world.tree.addFolder("link-target");
    // The alias link points at dir/deep, so a destination under alias/ lies inside dir although
    // its path does not start with it.
    ASSERT_EQ(::symlink(world.path("dir/deep").toUtf8().constData(),
                        world.path("alias").toUtf8().constData()),
              0);
    const TreeSnapshot before = world.snapshot();
    // The last request is checked as a whole, so its valid first operation must not run either.
    const QList<QList<TransferOperation>> requests {
        {{world.path("dir"), world.path("dir/dir"), false}},
        {{world.path("dir"), world.path("dir/deep/dir"), false}},
        // Through a link that leads inside.
        {{world.path("dir"), world.path("alias/dir"), false}},
        // The first operation is fine, the second is not: nothing at all happens.
        {{world.path("a.txt"), world.path("dest/a1.txt"), false},
         {world.path("dir"), world.path("dir/deep/dir"), false}},
    };
    for (const auto &request : requests) {
        const auto moveError = errorOf<TransferError>([&] { service.move(request); });
        EXPECT_EQ(moveError.kind(), TransferError::Case::refused);
        EXPECT_EQ(moveError.item(), "dir");
        const auto copyError = errorOf<TransferError>([&] { service.copy(request); });
        // Only the item is checked for copy; the move check also pins the error kind to refused.
        EXPECT_EQ(copyError.item(), "dir");
    }
    // No file operation was called at all: every refusal happens before the first step.
    EXPECT_TRUE(ops.calls.isEmpty()) << ops.calls.join("\n").toStdString();
    EXPECT_EQ(world.snapshot(), before);
}

TEST_F(FileOperations, AFolderWhoseNameOnlyStartsAlikeIsNoParent)
{
    // dir2 starts with "dir" but is not inside it, so the move must be allowed.
    world.tree.addFolder("dir2");
    service.move({{world.path("dir"), world.path("dir2/dir"), false}});
    EXPECT_TRUE(world.tree.exists("dir2/dir/inner.txt"));
}

TEST_F(FileOperations, OverwritingAnItemWithItselfIsRefused)
{
    const TreeSnapshot before = world.snapshot();
    // The second case moves or copies an item onto its own parent folder with overwrite.
    for (const auto &operation :
         {TransferOperation {world.path("a.txt"), world.path("a.txt"), true},
          // dest/a.txt lies inside dest: replacing dest would trash the source.
          TransferOperation {world.path("dest/a.txt"), world.path("dest"), true}}) {
        EXPECT_EQ(errorOf<TransferError>([&] { service.move({operation}); }).kind(),
                  TransferError::Case::refused);
        EXPECT_EQ(errorOf<TransferError>([&] { service.copy({operation}); }).kind(),
                  TransferError::Case::refused);
    }
    // Both refusals come before any step, like the into-itself case.
    EXPECT_TRUE(ops.calls.isEmpty());
    EXPECT_EQ(world.snapshot(), before);
}

// `name` is a file name put directly in the tree root.
struct NameCase : LabeledRow {
    QString name;
};

class OddNames
    : public FileOperations
    , public testing::WithParamInterface<NameCase> { };

TEST_P(OddNames, SurviveMoveCopyAndBatchRename)
{
    const QString name = GetParam().name;
    world.tree.addFile(name, "odd");
    // Copy, move and batch rename run in turn on the same name, each one starting from where the
    // last left it.
    service.copy({{world.path(name), world.path("dest/" + name), false}});
    service.move({{world.path(name), world.path("dir/" + name), false}});
    service.batchRename({{world.path("dir/" + name), world.path("dir/" + name + ".bak")}});
    EXPECT_EQ(world.tree.read("dest/" + name), "odd");
    EXPECT_EQ(world.tree.read("dir/" + name + ".bak"), "odd");
}

// Rows cover spaces, quotes and shell-like text, a newline, and the same accented word in composed
// and decomposed form.
INSTANTIATE_TEST_SUITE_P(
    Names, OddNames,
    testing::Values(NameCase {"spaces", " two  spaces "}, NameCase {"quotes", "it's \"q\" $(x)"},
                    NameCase {"newline", "line\nbreak"},
                    NameCase {"composed", QStringLiteral("r\u00e9sum\u00e9")},
                    NameCase {"decomposed", QStringLiteral("re\u0301sume\u0301")}),
    rowName);

TEST_F(FileOperations, ComposedAndDecomposedNamesStayTwoItems)
{
    // The two names differ only in Unicode normalization, so they are two separate files on disk.
    const QString composed = QStringLiteral("caf\u00e9");
    const QString decomposed = QStringLiteral("cafe\u0301");
    world.tree.addFile(composed, "nfc");
    world.tree.addFile(decomposed, "nfd");
    service.move({{world.path(decomposed), world.path("dest/" + decomposed), false}});
    EXPECT_EQ(world.tree.read(composed), "nfc");
    EXPECT_EQ(world.tree.read("dest/" + decomposed), "nfd");
    // The move takes only the decomposed file; nothing may fold the two names into one.
    EXPECT_FALSE(world.tree.exists("dest/" + composed));
}

TEST_F(FileOperations, BatchRenameRunsACycleThroughTemporaryNames)
{
    service.batchRename({{world.path("a.txt"), world.path("b.txt")},
                         {world.path("b.txt"), world.path("c.txt")},
                         {world.path("c.txt"), world.path("a.txt")}});
    EXPECT_EQ(world.tree.read("b.txt"), "alpha");
    EXPECT_EQ(world.tree.read("c.txt"), "beta");
    EXPECT_EQ(world.tree.read("a.txt"), "gamma");
    // Six renames: three to temporary names, then three to the final names, since each target in
    // the cycle is taken until its holder has moved away.
    EXPECT_EQ(ops.calls.size(), 6);
}

TEST_F(FileOperations, BatchRenameNamesTheOldNameInPhaseOneAndTheNewInPhaseTwo)
{
    const QList<PathMapping> plan {{world.path("a.txt"), world.path("A1.txt")},
                                   {world.path("b.txt"), world.path("B1.txt")}};
    // Step 2 is b.txt going to its temporary name, so the error names the old name.
    ops.failStep(2, EACCES);
    EXPECT_EQ(errorOf<BatchRenameError>([&] { service.batchRename(plan); }),
              BatchRenameError::permissionDenied("b.txt"));

    // A second InjectedFileSystem with its own fault plan runs on the same world after the first
    // rename was undone.
    InjectedFileSystem later;
    // Step 4 is b's temporary name going to B1.txt, so the error names the new name with its EIO
    // reason.
    later.ops.failStep(4, EIO);
    EXPECT_EQ(errorOf<BatchRenameError>([&] { later.service.batchRename(plan); }),
              BatchRenameError::failed("B1.txt", ErrorReason::of(EIO)));
    EXPECT_EQ(world.tree.read("a.txt"), "alpha");
    EXPECT_EQ(world.tree.read("b.txt"), "beta");
}

// c.txt exists but is not part of the plan, so renaming b.txt onto it fails.
TEST_F(FileOperations, BatchRenameOntoAnOutsideItemFailsAndRestores)
{
    const TreeSnapshot before = world.snapshot();
    const auto error = errorOf<BatchRenameError>([&] {
        service.batchRename({{world.path("a.txt"), world.path("x.txt")},
                             {world.path("b.txt"), world.path("c.txt")}});
    });
    EXPECT_EQ(error.kind(), BatchRenameError::Case::failed);
    EXPECT_EQ(error.item(), "c.txt");
    // The rename of a.txt to x.txt that may have run first is undone too.
    EXPECT_EQ(world.snapshot(), before);
}

TEST_F(FileOperations, BatchRenameStrandedItemsAreNamedInUndoOrder)
{
    // 1-2: to temporary names, 3: a to its new name, 4: b fails; undo 5, 6, 7 fail.
    ops.failFromStep(4, EIO);
    const auto error = errorOf<BatchRenameError>([&] {
        service.batchRename({{world.path("a.txt"), world.path("A1.txt")},
                             {world.path("b.txt"), world.path("B1.txt")}});
    });
    // Each stranded item is named at the place it was left, in the order the undo reached it.
    EXPECT_EQ(error, BatchRenameError::rollbackFailed({"A1.txt", "b.txt", "a.txt"}));
}

// The reason a transfer gives when the journal in `folder` failed with `code`.
LocalizedText journalReason(const QString &folder, int code)
{
    // The folder goes in verbatim, and the errno becomes the second argument through ErrorReason.
    return LocalizedText::fromKey("error.reason.journalUnwritable",
                                  {LocalizedText::verbatimText(folder), ErrorReason::of(code)});
}

// Nothing goes to the Trash before the journal holds its note that it goes:
// were it sent there unnoted, a kill would leave it there unsaid, the next
// start reading it as never reached. When the state disk fails a note, the
// next item in the way stays, the transfer fails as at any failing step, and
// what it did is undone, the first replaced item back in its place.
struct UnnotedTrashCase : LabeledRow {
    // Chooses copy or move for the same pair of replacing transfers.
    bool copying;
    // The journal's writes that reach the disk: the record, then the notes.
    int writesThatLast;
};

class UnnotedTrash : public testing::TestWithParam<UnnotedTrashCase> { };

TEST_P(UnnotedTrash, StopsTheTransferBeforeTheItemGoes)
{
    World world;
    // With dest/b.txt present, both transfers replace something, so each sends an item to the
    // Trash.
    world.tree.addFile("dest/b.txt", "old b");
    RecordingSystemLog log;
    LogDestinationOverride route {log};
    bool started = false;
    int writes = 0;
    JournalFileCalls failing = JournalFileCalls::real();
    // Flushes made during prepare are not counted because `started` is still false. After that,
    // flush number writesThatLast + 1 and every later flush fail with EIO.
    failing.flushData = [&](int fd) {
        if (started && ++writes > GetParam().writesThatLast) {
            errno = EIO;
            return -1;
        }
        return ::fdatasync(fd);
    };
    RandomUuidSource uuids;
    FileOperationJournal journal(world.path("state"), uuids, failing);
    journal.prepare();
    started = true;
    LinuxTrash trash;
    // Real file operations and Trash with no fault injection, so only the journal's flushes fail.
    LinuxFileOps ops(trash);
    DefaultFileSystemService service(ops, uuids, journal);
    const QList<TransferOperation> both {{world.path("a.txt"), world.path("dest/a.txt"), true},
                                         {world.path("b.txt"), world.path("dest/b.txt"), true}};

    try {
        if (GetParam().copying)
            service.copy(both);
        else
            service.move(both);
        ADD_FAILURE() << "the transfer went on without its notes";
    } catch (const TransferError &error) {
        // The state folder's disk failed, not the items': the user is sent there.
        EXPECT_EQ(error, TransferError::failed("b.txt", journalReason(world.path("state"), EIO)));
    }
    // The first replaced item is back in place, and the second was never sent to the Trash.
    EXPECT_EQ(world.tree.read("dest/a.txt"), "old a");
    EXPECT_EQ(world.tree.read("dest/b.txt"), "old b");
    EXPECT_EQ(world.tree.read("a.txt"), "alpha");
    EXPECT_EQ(world.tree.read("b.txt"), "beta");
    EXPECT_TRUE(snapshotTree(trashFolder() + "/files").empty());
    EXPECT_TRUE(snapshotTree(trashFolder() + "/info").empty());
    // The failed journal's file is not left behind in the state folder.
    EXPECT_TRUE(QDir(world.path("state")).isEmpty()) << "a failed journal is kept";
    // Exactly one "Cannot note" message: the transfer stops at the first note that fails.
    EXPECT_EQ(log.messages("FileSystem").filter("Cannot note").size(), 1);
}

// With 3 lasting writes, the record and both notes about a.txt reach the disk and the note that
// b.txt is about to go fails. With 2, the note of where a.txt went fails.
INSTANTIATE_TEST_SUITE_P(Transfers, UnnotedTrash,
                         testing::Values(
                             // The note that the second item is about to go fails.
                             UnnotedTrashCase {"copyWhoseSecondNoteOfTrashingFails", true, 3},
                             UnnotedTrashCase {"moveWhoseSecondNoteOfTrashingFails", false, 3},
                             // The note of where the first item went fails: the file is not
                             // trusted for the second's.
                             UnnotedTrashCase {"copyWhoseFirstNoteOfWhereFails", true, 2},
                             UnnotedTrashCase {"moveWhoseFirstNoteOfWhereFails", false, 2}),
                         rowName);

// A transfer that would send an item to the Trash does not start without
// its record: killed, it would leave the item's name empty and nothing for
// the next start to settle. Refused before its first step, it changes
// nothing and names the state folder; a transfer with nothing to send there
// goes on without a record, as before journals existed.
struct UnrecordedTransferCase : LabeledRow {
    // `copying` selects copy over move; `replacing` makes the first operation overwrite an
    // existing item, which needs a trash step.
    bool copying;
    bool replacing;
    // The journal's file cannot be made (a file stands where its folder
    // should be), else its record cannot be written (its flush fails).
    bool fileCannotBeMade;
};

class UnrecordedTransfer : public testing::TestWithParam<UnrecordedTransferCase> { };

TEST_P(UnrecordedTransfer, StartsOnlyWithoutATrashStep)
{
    const UnrecordedTransferCase &row = GetParam();
    World world;
    RecordingSystemLog log;
    LogDestinationOverride route {log};
    // Out of the tree, which must come out of a refused transfer unchanged.
    const TempTree stateHome;
    const QString state = stateHome.path("state");
    // A file where the state folder should be makes creating the journal's file fail with ENOTDIR.
    if (row.fileCannotBeMade)
        stateHome.addFile("state", "not a folder");
    bool started = false;
    JournalFileCalls failing = JournalFileCalls::real();
    // Every flush after prepare fails, so no record can be written once the transfer starts.
    failing.flushData = [&](int fd) {
        if (started) {
            errno = EIO;
            return -1;
        }
        return ::fdatasync(fd);
    };
    RandomUuidSource uuids;
    FileOperationJournal journal(state, uuids, failing);
    // prepare is called only when the folder can exist, so the record-writing rows have a file
    // whose flush fails.
    if (!row.fileCannotBeMade)
        journal.prepare();  // the file is made; only its record fails
    started = true;
    LinuxTrash trash;
    LinuxFileOps ops(trash);
    DefaultFileSystemService service(ops, uuids, journal);
    // dest/a.txt exists in the world, while dest/new.txt does not.
    const QString destination = world.path(row.replacing ? "dest/a.txt" : "dest/new.txt");
    // The second operation leaves out the overwrite flag, so b.txt goes to a free name with
    // whatever default TransferOperation has.
    const QList<TransferOperation> transfer {{world.path("a.txt"), destination, row.replacing},
                                             {world.path("b.txt"), world.path("dest/b.txt")}};
    const TreeSnapshot before = world.snapshot();

    const auto run = [&] {
        if (row.copying)
            service.copy(transfer);
        else
            service.move(transfer);
    };
    // Without a trash step the transfer runs to its end despite the broken journal, logging
    // exactly one line that it goes on without its record.
    if (!row.replacing) {
        run();
        EXPECT_EQ(world.tree.read("dest/new.txt"), "alpha");
        EXPECT_EQ(world.tree.read("dest/b.txt"), "beta");
        // The source remains only when copying.
        EXPECT_EQ(world.tree.exists("a.txt"), row.copying);
        EXPECT_EQ(log.messages("FileSystem").filter("goes on without its record").size(), 1);
        return;
    }
    try {
        run();
        ADD_FAILURE() << "the transfer ran without its record";
    } catch (const TransferError &error) {
        // Refused and naming the first item, with a reason that points at the state folder:
        // ENOTDIR when the file cannot be made, EIO when its flush fails.
        EXPECT_EQ(error,
                  TransferError::refused(
                      "a.txt", journalReason(state, row.fileCannotBeMade ? ENOTDIR : EIO)));
    }
    EXPECT_EQ(world.snapshot(), before);
    EXPECT_TRUE(snapshotTree(trashFolder() + "/files").empty());
    // The blocking file is left as it was, or the journal file that failed its write is gone.
    if (row.fileCannotBeMade)
        EXPECT_EQ(stateHome.read("state"), "not a folder");
    else
        EXPECT_TRUE(QDir(state).entryList(QDir::Files | QDir::Hidden).isEmpty())
            << "a journal that failed is kept";
}

// Four replacing rows cover each failure with copy and move; two non-replacing rows show that a
// transfer without a trash step still runs.
INSTANTIATE_TEST_SUITE_P(
    Transfers, UnrecordedTransfer,
    testing::Values(
        UnrecordedTransferCase {"replacingCopyWhoseFileCannotBeMade", true, true, true},
        UnrecordedTransferCase {"replacingMoveWhoseFileCannotBeMade", false, true, true},
        UnrecordedTransferCase {"replacingCopyWhoseRecordCannotBeWritten", true, true, false},
        UnrecordedTransferCase {"replacingMoveWhoseRecordCannotBeWritten", false, true, false},
        UnrecordedTransferCase {"copyWithoutATrashStepWhoseFileCannotBeMade", true, false, true},
        UnrecordedTransferCase {"moveWithoutATrashStepWhoseRecordCannotBeWritten", false, false,
                                false}),
    rowName);

}  // namespace

// Every temporary or set-aside name an operation makes must fit the 255-byte
// limit, however long the item's own name.
struct LongNameCase : LabeledRow {
    QString name;
};

QString longName(qsizetype bytes, QChar fill = QLatin1Char('n'))
{
    // Length counted in bytes for a one-byte fill: longName(213) is 209 'n' characters plus
    // ".txt", 213 bytes in all.
    return QString(bytes - 4, fill) + QStringLiteral(".txt");
}

class LongNames
    : public FileOperations
    , public testing::WithParamInterface<LongNameCase> { };

TEST_P(LongNames, FitEveryTemporaryName)
{
    const QString name = GetParam().name;
    // A name over 255 bytes could not be made at all, so the row would test nothing.
    ASSERT_LE(name.toUtf8().size(), 255);
    // The other name of the same length a batch rename gives it.
    const QString renamed = QLatin1Char('r') + name.mid(1);
    world.tree.addFile(name, "long");

    service.copy({{world.path(name), world.path("dest/" + name), false}});
    EXPECT_EQ(world.tree.read("dest/" + name), "long");
    service.batchRename({{world.path("dest/" + name), world.path("dest/" + renamed)}});
    EXPECT_EQ(world.tree.read("dest/" + renamed), "long");
    service.moveToTrash({world.path("dest/" + renamed)});
    EXPECT_FALSE(world.tree.exists("dest/" + renamed));
    // Without a second file system the rest is skipped with a printed note, not a failed test.
    if (!world.other) {
        std::printf("no second file system at /dev/shm: the move across file systems is not "
                    "tried\n");
        return;
    }
    service.move({{world.path(name), world.away(name), false}});
    EXPECT_FALSE(world.tree.exists(name));
    QFile moved(world.away(name));
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    EXPECT_EQ(moved.readAll(), "long");
}

// The last row is 85 three-byte UTF-8 characters, which is 255 bytes, the limit reached with
// multibyte text.
INSTANTIATE_TEST_SUITE_P(Lengths, LongNames,
                         testing::Values(LongNameCase {"bytes213", longName(213)},
                                         LongNameCase {"bytes214", longName(214)},
                                         LongNameCase {"bytes215", longName(215)},
                                         LongNameCase {"bytes255", longName(255)},
                                         LongNameCase {"japanese85", QString(85, QChar(0x65E5))}),
                         rowName);
