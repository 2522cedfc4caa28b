#include "services/files/JournalSweep.h"

#include "model/operations/JournalSlot.h"
#include "platform/files/LinuxFileOps.h"
#include "platform/files/LinuxTrash.h"
#include "platform/files/TrashInfo.h"
#include "services/files/JournalSlotFile.h"

#include "support/DataHomeOverride.h"
#include "support/LabeledRow.h"
#include "support/ManualClock.h"
#include "support/RecordingSystemLog.h"
#include "support/TempTree.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <sys/time.h>
#include <thread>

namespace {

const QString kStamp = "2026-01-02T03-04-05Z";  // ManualClock's start

// A sweep over the real file system and Trash, at ManualClock's start.
struct RealSweep {
    ManualClock clock;
    LinuxTrash trash;
    LinuxFileOps ops {trash};

    SweepReport run(const QString &folder) { return JournalSweep(ops, trash, folder, clock).run(); }
    SweepReport settle(const OperationJournalRecord &record)
    {
        return JournalSweep(ops, trash, QString(), clock).settle(record);
    }
};

OperationJournalRecord copying(const TempTree &tree, const QString &name)
{
    OperationJournalRecord record;
    record.started = QDateTime::currentDateTimeUtc();
    record.items
        = {{tree.path(name), tree.path("dest/" + name), tree.path("dest/." + name + ".U.tmp")}};
    return record;
}

// A killed process leaves its journal files as they were: one served
// several operations and holds the last, which was running; another holds
// only ended ones. Only the running record is settled; both files go.
TEST(JournalSweep, SettlesOnlyTheRunningRecordOfAFileThatServedSeveral)
{
    TempTree tree {{"a.txt", "alpha"},
                   {"b.txt", "beta"},
                   {"dest/.a.txt.U.tmp", "alp"},
                   {"dest/.b.txt.U.tmp", "be"},
                   {"state/", ""}};
    DataHomeOverride dataHome(tree.path("data"));
    {
        JournalSlotFile reused = JournalSlotFile::create(tree.path("state/operation-1.journal"));
        reused.record(copying(tree, "a.txt"));
        reused.markEnded();
        reused.record(copying(tree, "b.txt"));
        JournalSlotFile ended = JournalSlotFile::create(tree.path("state/operation-2.journal"));
        ended.record(copying(tree, "a.txt"));
        ended.markEnded();
    }  // closed, not removed, as a killed process leaves them

    RealSweep sweep;
    const SweepReport report = sweep.run(tree.path("state"));
    EXPECT_EQ(report.settled, QStringList {tree.path("dest/.b.txt.U.tmp")});
    EXPECT_TRUE(report.unsettled.isEmpty());
    // An ended record's names are not the sweep's to remove.
    EXPECT_TRUE(tree.exists("dest/.a.txt.U.tmp"));
    EXPECT_FALSE(tree.exists("dest/.b.txt.U.tmp"));
    EXPECT_TRUE(QDir(tree.path("state")).isEmpty());
}

// The sweep of `folder` on a thread of its own, with its own objects: a
// sweep that blocks for ever then only fails the test.
std::future<SweepReport> sweepAside(const QString &folder)
{
    std::packaged_task<SweepReport()> task([folder] {
        RealSweep sweep;
        return sweep.run(folder);
    });
    std::future<SweepReport> result = task.get_future();
    std::thread(std::move(task)).detach();
    return result;
}

QStringList lines(const RecordingSystemLog &log, const QString &containing)
{
    return log.messages("FileSystem").filter(containing);
}

// Only a regular file is read: a pipe named like a journal would block the
// start for ever, and neither it, a socket nor a folder of that name is the
// program's to remove. Each is logged, and the real journal beside them is
// settled.
TEST(JournalSweep, NeverWaitsOnWhatIsNotAFileAndSettlesTheRest)
{
    TempTree tree {{"a.txt", "alpha"}, {"dest/.a.txt.U.tmp", "alp"}, {"state/", ""}};
    DataHomeOverride dataHome(tree.path("data"));
    RecordingSystemLog log;
    LogDestinationOverride route {log};
    const QString pipe = tree.path("state/operation-ABCDEF01-2345-4678-9ABC-DEF012345678.journal");
    const QString socket = tree.path("state/operation-2-socket.journal");
    const QString folder = tree.path("state/operation-3-folder.journal");
    ASSERT_EQ(::mkfifo(pipe.toUtf8().constData(), 0600), 0);
    ASSERT_EQ(::mknod(socket.toUtf8().constData(), S_IFSOCK | 0600, 0), 0);
    tree.addFolder("state/operation-3-folder.journal");
    JournalSlotFile::create(tree.path("state/operation-4.journal")).record(copying(tree, "a.txt"));

    std::future<SweepReport> swept = sweepAside(tree.path("state"));
    ASSERT_EQ(swept.wait_for(std::chrono::seconds(60)), std::future_status::ready)
        << "the sweep waits on a pipe";
    const SweepReport report = swept.get();
    EXPECT_EQ(report.settled, QStringList {tree.path("dest/.a.txt.U.tmp")});
    EXPECT_TRUE(report.unsettled.isEmpty());
    for (const QString &kept : {pipe, socket, folder}) {
        EXPECT_TRUE(QFileInfo(kept).exists()) << kept.toStdString();
        EXPECT_EQ(lines(log, kept).size(), 1) << kept.toStdString();
    }
    EXPECT_FALSE(tree.exists("state/operation-4.journal"));
}

// A journal that cannot be read: its bytes from those of a running record
// of a copy whose partial copy is `partial`.
struct DamagedJournalCase : LabeledRow {
    std::function<QByteArray(const QByteArray &slot, const QByteArray &record)> damage;
    // Whether the partial copy's name can still be read in what is left.
    bool partialNamed;
};

class DamagedJournal : public testing::TestWithParam<DamagedJournalCase> { };

// Nothing the program writes reads so: the journal is kept aside, not
// removed, and said at error level; the partial copy its operation left
// stays, reported with the journal, and the other journals are settled.
TEST_P(DamagedJournal, IsKeptAsideAndReportedWithThePartialCopy)
{
    TempTree tree {{"a.txt", "alpha"},
                   {"big", "big"},
                   {"dest/.a.txt.U.tmp", "alp"},
                   {"dest/.big.U.tmp", "b"},
                   {"state/", ""}};
    DataHomeOverride dataHome(tree.path("data"));
    RecordingSystemLog log;
    LogDestinationOverride route {log};
    const QString journal = tree.path("state/operation-1.journal");
    JournalSlotFile::create(journal).record(copying(tree, "big"));
    QByteArray slot = tree.read("state/operation-1.journal");
    const QByteArray damaged = GetParam().damage(slot, encodeJournalRecord(copying(tree, "big")));
    ASSERT_FALSE(decodeJournalFile(damaged));
    tree.addFile("state/operation-1.journal", damaged);
    JournalSlotFile::create(tree.path("state/operation-2.journal")).record(copying(tree, "a.txt"));

    RealSweep sweep;
    const SweepReport report = sweep.run(tree.path("state"));

    const QString aside = journal + ".broken-" + kStamp;
    EXPECT_EQ(tree.read("state/operation-1.journal.broken-" + kStamp), damaged);
    EXPECT_FALSE(tree.exists("state/operation-1.journal"));
    QStringList unsettled {aside};
    if (GetParam().partialNamed)
        unsettled.append(tree.path("dest/.big.U.tmp"));
    EXPECT_EQ(report.unsettled, unsettled);
    EXPECT_EQ(report.settled, QStringList {tree.path("dest/.a.txt.U.tmp")});
    EXPECT_EQ(tree.read("dest/.big.U.tmp"), "b");
    EXPECT_EQ(tree.read("big"), "big");
    EXPECT_FALSE(lines(log, journal).isEmpty());
    EXPECT_EQ(lines(log, "dest/.big.U.tmp").size(), GetParam().partialNamed ? 1 : 0);
    // Set aside, it is not taken again.
    EXPECT_TRUE(sweep.run(tree.path("state")).isEmpty());
    EXPECT_TRUE(tree.exists("state/operation-1.journal.broken-" + kStamp));
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedJournal,
    testing::Values(
        DamagedJournalCase {"randomBytes",
                            [](const QByteArray &slot, const QByteArray &) {
                                QByteArray noise(slot.size(), '\0');
                                for (qsizetype i = 0; i < noise.size(); ++i)
                                    noise[i] = char((i * 7919 + 13) % 251);
                                return noise;
                            },
                            false},
        DamagedJournalCase {
            "cutInItsHeader",
            [](const QByteArray &slot, const QByteArray &) { return slot.left(40); }, false},
        DamagedJournalCase {"cutInItsRecord",
                            [](const QByteArray &slot, const QByteArray &record) {
                                return slot.left(kJournalPayloadOffset + record.size() - 3);
                            },
                            true},
        DamagedJournalCase {"anEarlierVersionsLineSpoilt",
                            // Spelt out: the string builder behind "+"
                            // would hold the cut record past its end.
                            [](const QByteArray &, const QByteArray &record) -> QByteArray {
                                return record.left(record.size() - 3) + "\x01\n";
                            },
                            true}),
    rowName);

// Whose move to the Trash was cut off: an item being deleted, or the item
// standing in the way of a transfer that replaces it.
enum class CutOffBy { trash, replacingMove, replacingCopy, moveThatDoesNotReplace };

// A record in the Trash's info folder, beside the trash of c.txt cut off.
struct TrashRecordCase : LabeledRow {
    const char *record;  // its name in info/
    QByteArray text;  // kWholeRecord: a whole record of c.txt, `ageSeconds` old
    bool itemThere = false;  // files/ holds an item of its name
    int ageSeconds = 0;  // made this long before the operation began
    bool removed;
    CutOffBy by = CutOffBy::trash;
};

const QByteArray kWholeRecord = "whole";

class TrashRecordOfACutOffTrash : public testing::TestWithParam<TrashRecordCase> { };

OperationJournalRecord cutOffBy(CutOffBy by, const TempTree &tree)
{
    OperationJournalRecord record;
    record.started = QDateTime::currentDateTimeUtc().addSecs(-1);
    if (by == CutOffBy::trash) {
        record.kind = JournalKind::trash;
        record.items = {{tree.path("c.txt")}};
        return record;
    }
    record.kind = by == CutOffBy::replacingCopy ? JournalKind::copy : JournalKind::move;
    JournalItem item {tree.path("s/c.txt"), tree.path("c.txt"), tree.path(".c.txt.T.tmp")};
    if (record.kind == JournalKind::move) {
        item.aside = tree.path("s/.c.txt.A.tmp");
        item.returning = tree.path("s/.c.txt.R.tmp");
    }
    item.replaces = by != CutOffBy::moveThatDoesNotReplace;
    record.items = {item};
    return record;
}

// A trash killed between creating its record and moving the item leaves a
// record of an item still in place (empty when killed before writing it,
// which the desktop's Trash tools cannot parse): it goes when its name is
// one the item takes there and it is the operation's, never otherwise.
TEST_P(TrashRecordOfACutOffTrash, IsRemovedOnlyWhenItIsTheItemsOwn)
{
    const TrashRecordCase &row = GetParam();
    TempTree tree {{"c.txt", "gamma"}, {"s/c.txt", "new gamma"}, {"data/Trash/files/", ""}};
    DataHomeOverride dataHome(tree.path("data"));
    const OperationJournalRecord record = cutOffBy(row.by, tree);
    const QString name = QString("data/Trash/info/") + row.record;
    tree.addFile(name,
                 row.text != kWholeRecord
                     ? row.text
                     : TrashInfo {tree.path("c.txt").toUtf8(),
                                  QDateTime::currentDateTime().addSecs(-row.ageSeconds)}
                           .text());
    if (row.itemThere)
        tree.addFile("data/Trash/files/" + QString(row.record).chopped(10), "other");
    if (row.ageSeconds > 0) {
        const timeval old {::time(nullptr) - row.ageSeconds, 0};
        const timeval times[2] {old, old};
        ASSERT_EQ(::utimes(tree.path(name).toUtf8().constData(), times), 0);
    }

    const SweepReport report = RealSweep().settle(record);

    EXPECT_EQ(tree.exists(name), !row.removed);
    EXPECT_EQ(report.settled, row.removed ? QStringList {tree.path(name)} : QStringList());
    EXPECT_EQ(tree.read("c.txt"), "gamma");
    EXPECT_EQ(tree.read("s/c.txt"), "new gamma");
}

INSTANTIATE_TEST_SUITE_P(
    Records, TrashRecordOfACutOffTrash,
    testing::Values(
        TrashRecordCase {"empty", "c.txt.trashinfo", "", false, 0, true},
        TrashRecordCase {"torn", "c.txt.trashinfo", "[Trash Info]\nPat", false, 0, true},
        TrashRecordCase {"whole", "c.txt.trashinfo", kWholeRecord, false, 0, true},
        TrashRecordCase {"emptyUnderANumberedName", "c.2.txt.trashinfo", "", false, 0, true},
        TrashRecordCase {"emptyUnderARandomName", "c.0a1b2c3d.txt.trashinfo", "", false, 0, true},
        TrashRecordCase {"emptyOfAnotherName", "d.txt.trashinfo", "", false, 0, false},
        TrashRecordCase {"emptyWithItsItem", "c.txt.trashinfo", "", true, 0, false},
        TrashRecordCase {"emptyFromBefore", "c.txt.trashinfo", "", false, 3600, false},
        TrashRecordCase {"wholeOfAReplacingMove", "c.txt.trashinfo", kWholeRecord, false, 0, true,
                         CutOffBy::replacingMove},
        TrashRecordCase {"emptyOfAReplacingMove", "c.txt.trashinfo", "", false, 0, true,
                         CutOffBy::replacingMove},
        TrashRecordCase {"wholeOfAReplacingCopy", "c.txt.trashinfo", kWholeRecord, false, 0, true,
                         CutOffBy::replacingCopy},
        TrashRecordCase {"wholeOfAReplacingMoveWithItsItem", "c.txt.trashinfo", kWholeRecord, true,
                         0, false, CutOffBy::replacingMove},
        TrashRecordCase {"wholeFromBeforeAReplacingMove", "c.txt.trashinfo", kWholeRecord, false,
                         3600, false, CutOffBy::replacingMove},
        TrashRecordCase {"wholeBesideAMoveThatDoesNotReplace", "c.txt.trashinfo", kWholeRecord,
                         false, 0, false, CutOffBy::moveThatDoesNotReplace}),
    rowName);

// A move across file systems killed after the source was set aside: the
// set-aside original goes only when all of it is proven at the destination
// or back at the source, never because some item has the source's name.
struct SetAsideCase : LabeledRow {
    std::vector<TempTree::Entry> entries;  // under "src/" and "dst/"
    bool kept;
};

class SetAsideOriginal : public testing::TestWithParam<SetAsideCase> { };

TEST_P(SetAsideOriginal, GoesOnlyWhenItsCopyIsProven)
{
    TempTree tree {{"src/", ""}, {"dst/", ""}};
    tree.add(GetParam().entries);
    DataHomeOverride dataHome(tree.path("data"));
    OperationJournalRecord record;
    record.kind = JournalKind::move;
    record.started = QDateTime::currentDateTimeUtc();
    record.items = {{tree.path("src/s"), tree.path("dst/s"), tree.path("dst/.s.T.tmp"),
                     tree.path("src/.s.A.tmp"), tree.path("src/.s.R.tmp")}};

    const SweepReport report = RealSweep().settle(record);

    const QString aside = tree.path("src/.s.A.tmp");
    EXPECT_EQ(tree.exists("src/.s.A.tmp"), GetParam().kept);
    EXPECT_EQ(report.unsettled.contains(aside), GetParam().kept);
    EXPECT_EQ(report.settled.contains(aside), !GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, SetAsideOriginal,
    testing::Values(
        SetAsideCase {"destinationGoneAndAnotherFileAtTheSource",
                      {{"src/.s.A.tmp", "the only copy"}, {"src/s", "unrelated"}},
                      true},
        SetAsideCase {
            "destinationChanged", {{"src/.s.A.tmp", "the only copy"}, {"dst/s", "edited"}}, true},
        SetAsideCase {"folderWithAnEntryTheDestinationLacks",
                      {{"src/.s.A.tmp/x", "x"}, {"src/.s.A.tmp/y", "y"}, {"dst/s/x", "x"}},
                      true},
        SetAsideCase {
            "wholeAtTheDestination", {{"src/.s.A.tmp", "moved"}, {"dst/s", "moved"}}, false},
        SetAsideCase {"partlyRemovedWithTheRestAtTheDestination",
                      {{"src/.s.A.tmp/x", "x"}, {"dst/s/x", "x"}, {"dst/s/y", "y"}},
                      false},
        SetAsideCase {"broughtBackToTheSource",
                      {{"src/.s.A.tmp/x", "x"}, {"src/s/x", "x"}, {"src/s/y", "y"}},
                      false}),
    rowName);

}  // namespace
