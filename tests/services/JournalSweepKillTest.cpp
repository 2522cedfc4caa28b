#include "services/files/JournalSweep.h"

#include "model/basics/UuidSource.h"
#include "platform/files/LinuxFileOps.h"
#include "platform/files/LinuxTrash.h"
#include "platform/files/NoReplaceRename.h"
#include "services/files/DefaultFileSystemService.h"
#include "services/files/FileOperationJournal.h"

#include "support/DataHomeOverride.h"
#include "support/LabeledRow.h"
#include "support/ManualClock.h"
#include "support/OtherFileSystem.h"
#include "support/TempTree.h"
#include "support/TimeZoneOverride.h"
#include "support/TreeSnapshot.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Where an operation is killed: before the changing call `operation` on an
// item whose path ends with `item`, the `nth` such call (from 1).
struct KillPoint {
    // "copy", "rename", "remove", or "trashed": after the item went to the
    // Trash, before the operation noted where.
    QString operation;
    QString item;
    int nth = 1;
};

// The real primitives, killing this process at the kill point. "copy" is
// killed after the temporary copy is whole, before it takes its name.
class KillingFileOps final : public FileOps {
public:
    KillingFileOps(FileOps &real, KillPoint point)
        : m_real(real)
        , m_point(std::move(point))
    { }

    void renameNoReplace(const QString &from, const QString &to) override
    {
        killAt("rename", from);
        m_real.renameNoReplace(from, to);
    }
    void createExclusive(const QString &path) override { m_real.createExclusive(path); }
    void makeFolder(const QString &path) override { m_real.makeFolder(path); }
    void copyTree(const QString &from, const QString &to, const QString &temporary) override
    {
        if (matches("copy", from)) {
            m_real.copyTree(from, temporary);  // whole under its temporary name
            ::kill(::getpid(), SIGKILL);
        }
        m_real.copyTree(from, to, temporary);
    }
    void removeTree(const QString &path) override
    {
        killAt("remove", path);
        m_real.removeTree(path);
    }
    TrashedItem moveToTrash(const QString &path) override
    {
        const TrashedItem trashed = m_real.moveToTrash(path);
        killAt("trashed", path);
        return trashed;
    }
    void restoreFromTrash(const QString &trashed, const QString &original) override
    {
        m_real.restoreFromTrash(trashed, original);
    }
    QList<DirectoryEntry> listFolder(const QString &folder) override
    {
        return m_real.listFolder(folder);
    }
    std::optional<FileStatus> status(const QString &path) override { return m_real.status(path); }
    QString resolvedPath(const QString &path) override { return m_real.resolvedPath(path); }

private:
    bool matches(const char *operation, const QString &path)
    {
        return m_point.operation == QLatin1String(operation) && path.contains(m_point.item)
            && ++m_seen == m_point.nth;
    }
    void killAt(const char *operation, const QString &path)
    {
        if (matches(operation, path))
            ::kill(::getpid(), SIGKILL);
    }

    FileOps &m_real;
    KillPoint m_point;
    int m_seen = 0;
};

// The Trash, killing this process once the record of an item whose path
// ends with `item` is written, before the item moves.
TrashSystem killingTrashSystem(const QString &item)
{
    TrashSystem system = TrashSystem::real();
    system.rename = [item](int fromFolder, const char *from, int toFolder, const char *to) {
        if (QString::fromUtf8(from).endsWith(item))
            ::kill(::getpid(), SIGKILL);
        return renameWithoutReplacingAt(fromFolder, from, toFolder, to);
    };
    return system;
}

struct World {
    TempTree home;
    DataHomeOverride dataHome {home.path("data")};
    TempTree tree {{"a.txt", "alpha"},      {"b.bin", ""},       {"c.txt", "gamma"},
                   {"dir/inner.txt", "in"}, {"dir/deep/x", "x"}, {"dest/keep.txt", "keep"}};
    std::unique_ptr<QTemporaryDir> other = otherFileSystemFolder();

    World()
    {
        // Big enough that a partial copy could be told from a whole one.
        tree.addFile("b.bin", QByteArray(3 << 20, 'b'));
    }
    QString state() const { return home.path("state"); }
    QString trashFolder() const { return home.path("data/Trash"); }
    QString away() const { return other ? other->path() : QString(); }
};

struct Scenario : LabeledRow {
    bool needsOtherFileSystem;
    KillPoint point;
    QString trashKill;  // the item whose move to the Trash is killed, if any
    std::function<void(FileSystemService &, const World &)> run;
    // The tree ("tree/...") and other file system ("other/...") afterwards:
    // path -> content, files only.
    std::map<std::string, std::string> expected;
    // The names in the Trash afterwards: what the operation deleted for good.
    QStringList inTrash = {};
    // The zone the next start runs in, when not the operation's (UTC).
    const char *sweepZone = nullptr;
    // What the user does between the kill and the next start.
    std::function<void(const World &)> meanwhile = {};
};

std::map<std::string, std::string> filesIn(const World &world)
{
    std::map<std::string, std::string> files;
    const auto add = [&](const QString &root, const std::string &prefix) {
        for (const auto &[path, what] : snapshotTree(root)) {
            if (what.rfind("file ", 0) == 0)
                files[prefix + path] = what.substr(what.find(' ', 5) + 1);
        }
    };
    add(world.tree.root(), "tree/");
    if (world.other)
        add(world.other->path(), "other/");
    return files;
}

// Every record in the Trash has its item, and every item its record.
void expectTruthfulTrash(const World &world)
{
    const QStringList records
        = QDir(world.trashFolder() + "/info").entryList(QDir::Files | QDir::Hidden);
    const QStringList items
        = QDir(world.trashFolder() + "/files")
              .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QStringList recorded;
    for (const QString &record : records)
        recorded.append(record.chopped(QStringLiteral(".trashinfo").size()));
    recorded.sort();
    QStringList sortedItems = items;
    sortedItems.sort();
    EXPECT_EQ(recorded, sortedItems);
    const QString trashList = QStandardPaths::findExecutable(QStringLiteral("trash-list"));
    if (trashList.isEmpty())
        return;
    QProcess list;
    list.start(trashList, {});
    ASSERT_TRUE(list.waitForFinished(60'000));
    // Other volumes' trashes may list more; none may list an item still in place.
    const QString listed = QString::fromUtf8(list.readAllStandardOutput());
    for (const QString &item : sortedItems)
        EXPECT_TRUE(listed.contains(item)) << listed.toStdString();
    for (const QString &name : QDir(world.tree.root()).entryList(QDir::Files))
        EXPECT_FALSE(listed.contains(world.tree.path(name))) << listed.toStdString();
}

class KilledOperation : public testing::TestWithParam<Scenario> { };

// The operation runs in a child process that is killed at the scenario's
// point; the sweep at the next start must leave exactly one whole copy of
// each item, no temporary name, and a Trash whose records are true.
TEST_P(KilledOperation, IsSettledByTheSweep)
{
    const Scenario &scenario = GetParam();
    World world;
    if (scenario.needsOtherFileSystem && !world.other)
        GTEST_SKIP() << "no second file system at /dev/shm";

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (scenario.sweepZone)
            TimeZoneOverride::set("UTC");
        try {
            LinuxTrash trash(scenario.trashKill.isEmpty() ? TrashSystem::real()
                                                          : killingTrashSystem(scenario.trashKill));
            LinuxFileOps real(trash);
            KillingFileOps ops(real, scenario.point);
            RandomUuidSource uuids;
            FileOperationJournal journal(world.state(), uuids);
            DefaultFileSystemService service(ops, uuids, journal);
            scenario.run(service, world);
        } catch (...) {
            _exit(2);
        }
        _exit(1);  // never killed
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status))
        << "the operation was not killed (exit " << WEXITSTATUS(status) << ")";

    if (scenario.meanwhile)
        scenario.meanwhile(world);
    std::optional<TimeZoneOverride> zone;
    if (scenario.sweepZone)
        zone.emplace(scenario.sweepZone);
    ManualClock clock;
    LinuxTrash trash;
    LinuxFileOps ops(trash);
    const SweepReport report = JournalSweep(ops, trash, world.state(), QString(), clock).run();
    EXPECT_TRUE(report.notPutBack.isEmpty());
    EXPECT_TRUE(report.unsettled.isEmpty()) << report.unsettled.join(", ").toStdString();
    EXPECT_EQ(filesIn(world), scenario.expected);
    EXPECT_TRUE(QDir(world.state()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    for (const QString &root : {world.tree.root(), world.away()}) {
        if (root.isEmpty())
            continue;
        for (const auto &[path, what] : snapshotTree(root))
            EXPECT_EQ(path.find(".tmp"), std::string::npos) << "left behind: " << path;
    }
    expectTruthfulTrash(world);
    EXPECT_EQ(QDir(world.trashFolder() + "/files")
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              scenario.inTrash);
    // A second start finds nothing more to do.
    EXPECT_TRUE(JournalSweep(ops, trash, world.state(), QString(), clock).run().isEmpty());
}

const std::string kBig(3 << 20, 'b');

std::map<std::string, std::string> untouched(std::map<std::string, std::string> changes = {},
                                             std::initializer_list<std::string> gone = {})
{
    std::map<std::string, std::string> files {
        {"tree/a.txt", "alpha"},      {"tree/b.bin", kBig},     {"tree/c.txt", "gamma"},
        {"tree/dir/inner.txt", "in"}, {"tree/dir/deep/x", "x"}, {"tree/dest/keep.txt", "keep"}};
    for (const std::string &path : gone)
        files.erase(path);
    for (auto &[path, content] : changes)
        files[path] = content;
    return files;
}

void moveAway(FileSystemService &service, const World &world)
{
    service.move({{world.tree.path("a.txt"), world.away() + "/a.txt", false},
                  {world.tree.path("b.bin"), world.away() + "/b.bin", false},
                  {world.tree.path("dir"), world.away() + "/dir", false}});
}

void replaceKeepByCopy(FileSystemService &service, const World &world)
{
    service.copy({{world.tree.path("a.txt"), world.tree.path("dest/a.txt"), false},
                  {world.tree.path("b.bin"), world.tree.path("dest/keep.txt"), true}});
}

// Replaces dest/keep.txt and dest/c.txt, which it first makes.
void replaceTwoByCopy(FileSystemService &service, const World &world)
{
    QFile old(world.tree.path("dest/c.txt"));
    if (!old.open(QIODevice::WriteOnly) || old.write("old gamma") != 9)
        _exit(3);
    old.close();
    service.copy({{world.tree.path("b.bin"), world.tree.path("dest/keep.txt"), true},
                  {world.tree.path("c.txt"), world.tree.path("dest/c.txt"), true}});
}

// The user sends an item to the Trash with the desktop's own tool.
void trashByHand(const QString &path)
{
    const QString trashPut = QStandardPaths::findExecutable(QStringLiteral("trash-put"));
    if (trashPut.isEmpty()) {
        LinuxTrash().moveToTrash(path);
        return;
    }
    QProcess put;
    put.start(trashPut, {path});
    ASSERT_TRUE(put.waitForFinished(60'000));
    ASSERT_EQ(put.exitCode(), 0) << put.readAllStandardError().toStdString();
}

// Moves b.bin to the other file system, then fails on c.txt, whose folder
// there is missing: the move of b.bin is undone, across file systems.
void moveAwayAndUndo(FileSystemService &service, const World &world)
{
    try {
        service.move({{world.tree.path("b.bin"), world.away() + "/b.bin", false},
                      {world.tree.path("c.txt"), world.away() + "/missing/c.txt", false}});
    } catch (const TransferError &) {
        // Undone: the kill point lay in the undo, so this is never reached.
    }
}

void moveOverKeep(FileSystemService &service, const World &world)
{
    service.move({{world.tree.path("c.txt"), world.tree.path("dest/keep.txt"), true}});
}

INSTANTIATE_TEST_SUITE_P(
    KillPoints, KilledOperation,
    testing::Values(
        Scenario {"copyAfterTheTemporaryCopy",
                  false,
                  {"copy", "/b.bin"},
                  {},
                  [](FileSystemService &s, const World &w) {
                      s.copy({{w.tree.path("a.txt"), w.tree.path("dest/a.txt"), false},
                              {w.tree.path("b.bin"), w.tree.path("dest/b.bin"), false},
                              {w.tree.path("dir"), w.tree.path("dest/dir"), false}});
                  },
                  untouched({{"tree/dest/a.txt", "alpha"}})},
        Scenario {"moveAfterTheTemporaryCopy",
                  true,
                  {"copy", "/b.bin"},
                  {},
                  moveAway,
                  untouched({{"other/a.txt", "alpha"}}, {"tree/a.txt"})},
        Scenario {"moveBetweenCopyAndSourceRemoval",
                  true,
                  // The first rename of the source is the one that finds
                  // another file system; the second sets it aside.
                  {"rename", "/b.bin", 2},
                  {},
                  moveAway,
                  untouched({{"other/a.txt", "alpha"}, {"other/b.bin", kBig}},
                            {"tree/a.txt", "tree/b.bin"})},
        Scenario {"moveWhileRemovingTheSource",
                  true,
                  {"remove", "/.dir."},
                  {},
                  moveAway,
                  untouched({{"other/a.txt", "alpha"},
                             {"other/b.bin", kBig},
                             {"other/dir/inner.txt", "in"},
                             {"other/dir/deep/x", "x"}},
                            {"tree/a.txt", "tree/b.bin", "tree/dir/inner.txt", "tree/dir/deep/x"})},
        // The undo of a move across file systems goes back the same way: a
        // copy beside the source, the destination's item set aside and
        // removed. Cut off at any of those steps, nothing hidden stays and
        // the item is whole at one place.
        Scenario {"moveUndoneAfterItsCopyBack",
                  true,
                  {"copy", "/b.bin", 2},
                  {},
                  moveAwayAndUndo,
                  untouched({{"other/b.bin", kBig}}, {"tree/b.bin"})},
        Scenario {"moveUndoneBeforeTheDestinationIsSetAside",
                  true,
                  {"rename", "/b.bin", 4},
                  {},
                  moveAwayAndUndo,
                  untouched({{"other/b.bin", kBig}}, {"tree/b.bin"})},
        Scenario {"moveUndoneWhileRemovingTheDestination",
                  true,
                  {"remove", "/.b.bin.", 2},
                  {},
                  moveAwayAndUndo,
                  untouched()},
        Scenario {"trashAfterTheRecord",
                  false,
                  {},
                  "c.txt",
                  [](FileSystemService &s, const World &w) {
                      s.moveToTrash({w.tree.path("a.txt"), w.tree.path("c.txt")});
                  },
                  untouched({}, {"tree/a.txt"}),
                  {"a.txt"}},
        // A transfer that replaces sends the item in the way to the Trash first; cut off
        // before the new item took its name, the old one is back and the Trash as it was.
        Scenario {"replacingCopyDuringTheCopy",
                  false,
                  {"copy", "/b.bin"},
                  {},
                  replaceKeepByCopy,
                  untouched({{"tree/dest/a.txt", "alpha"}})},
        Scenario {
            "replacingMoveAfterTheTrashRecord", false, {}, "keep.txt", moveOverKeep, untouched()},
        // The operation never reached its second item, which the user then
        // trashes: it stays in the Trash.
        Scenario {"replacingCopyOfTwoDuringTheFirstCopy",
                  false,
                  {"copy", "/b.bin"},
                  {},
                  replaceTwoByCopy,
                  untouched(),
                  {"c.txt"},
                  nullptr,
                  [](const World &w) { trashByHand(w.tree.path("dest/c.txt")); }},
        // A record's date is local time without a zone: the next start may
        // run 14 hours east of the operation and still finds the item, by the
        // name the journal noted, or, killed before the note, by its path.
        Scenario {"replacingCopyDuringTheCopySweptFourteenHoursEast",
                  false,
                  {"copy", "/b.bin"},
                  {},
                  replaceKeepByCopy,
                  untouched({{"tree/dest/a.txt", "alpha"}}),
                  {},
                  "Pacific/Kiritimati"},
        Scenario {"replacingCopyBeforeItsNoteSweptFourteenHoursEast",
                  false,
                  {"trashed", "/keep.txt"},
                  {},
                  replaceKeepByCopy,
                  untouched({{"tree/dest/a.txt", "alpha"}}),
                  {},
                  "Pacific/Kiritimati"},
        Scenario {"replacingMoveBeforeItsNoteSweptElevenHoursWest",
                  false,
                  {"trashed", "/keep.txt"},
                  {},
                  moveOverKeep,
                  untouched(),
                  {},
                  "Pacific/Pago_Pago"},
        Scenario {"replacingMoveAfterTheTrashRecordSweptFourteenHoursEast",
                  false,
                  {},
                  "keep.txt",
                  moveOverKeep,
                  untouched(),
                  {},
                  "Pacific/Kiritimati"},
        Scenario {"replacingMoveBeforeItsRename",
                  false,
                  {"rename", "/c.txt"},
                  {},
                  moveOverKeep,
                  untouched()},
        Scenario {"batchRenameInPhaseOne",
                  false,
                  {"rename", "/c.txt"},
                  {},
                  [](FileSystemService &s, const World &w) {
                      s.batchRename({{w.tree.path("a.txt"), w.tree.path("c.txt")},
                                     {w.tree.path("c.txt"), w.tree.path("a.txt")}});
                  },
                  untouched()},
        Scenario {"batchRenameInPhaseTwo",
                  false,
                  {"rename", "c.txt", 2},
                  {},
                  [](FileSystemService &s, const World &w) {
                      s.batchRename({{w.tree.path("a.txt"), w.tree.path("c.txt")},
                                     {w.tree.path("c.txt"), w.tree.path("a.txt")}});
                  },
                  untouched({{"tree/a.txt", "gamma"}, {"tree/c.txt", "alpha"}})}),
    rowName);

}  // namespace
