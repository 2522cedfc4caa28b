#include "services/files/JournalSweep.h"

#include "model/operations/JournalSlot.h"
#include "platform/files/LinuxFileOps.h"
#include "platform/files/LinuxTrash.h"
#include "platform/files/LocalDateStamp.h"
#include "platform/files/TrashInfo.h"
#include "services/files/JournalSlotFile.h"

#include "support/DataHomeOverride.h"
#include "support/FaultInjectingFileOps.h"
#include "support/LabeledRow.h"
#include "support/ManualClock.h"
#include "support/ReadFile.h"
#include "support/RecordingSystemLog.h"
#include "support/TempTree.h"
#include "support/TimeZoneOverride.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <optional>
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
    qint64 largestJournal = kLargestDataFile;
    QTemporaryDir cache;  // the program's cache folder, writable
    QString settledFile = cache.filePath("marrowlight/settled-journals");

    SweepReport run(const QString &folder)
    {
        return JournalSweep(ops, trash, folder, settledFile, clock, largestJournal).run();
    }
    SweepReport settle(const OperationJournalRecord &record)
    {
        return JournalSweep(ops, trash, QString(), QString(), clock).settle(record);
    }
    // As a start with the state folder mounted read-only (CI runs as root,
    // where a mode stops nothing).
    SweepReport runReadOnly(const QString &folder)
    {
        JournalFileCalls readOnly = JournalFileCalls::real();
        readOnly.open = [](const char *path, int flags) {
            if ((flags & O_ACCMODE) != O_RDONLY) {
                errno = EROFS;
                return -1;
            }
            return ::open(path, flags);
        };
        readOnly.unlink = [](const char *) {
            errno = EROFS;
            return -1;
        };
        return JournalSweep(ops, trash, folder, settledFile, clock, largestJournal, readOnly).run();
    }
};

QStringList described(const QList<LocalizedText> &texts)
{
    QStringList described;
    for (const LocalizedText &text : texts)
        described.append(text.describe());
    return described;
}

// The notice that the item a transfer replaced at `destination` is not back,
// and is to be looked for among `trashed` in the Trash, as described.
QStringList inTrashNotice(const QString &destination, const QStringList &trashed)
{
    return {LocalizedText::fromKey(
                "startup.sweep.replacedInTrash",
                {LocalizedText::verbatimText(destination), LocalizedText::listOf(trashed)})
                .describe()};
}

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

// Writes the Trash record `record` of the item that was at `original` as the
// Trash writes it when it takes the item at `trashed`: dated in local time,
// its file written then.
void writeTrashRecord(const QString &record, const QString &original, const QDateTime &trashed)
{
    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_GT(file.write(TrashInfo {original.toUtf8(), trashed}.text()), 0);
    ASSERT_TRUE(file.flush());
    ASSERT_TRUE(file.setFileTime(trashed, QFileDevice::FileModificationTime));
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

// A journal of a replacing copy cut off during its copy an hour ago, whose
// old item went to the Trash: left as a killed process leaves it.
QString cutOffReplacingCopy(TempTree &tree)
{
    OperationJournalRecord record;
    record.started = QDateTime::currentDateTimeUtc().addSecs(-3600);
    record.notesTrashing = true;
    JournalItem item {tree.path("s/big"), tree.path("d/big"), tree.path("d/.big.T.tmp")};
    item.replaces = true;
    record.items = {item};
    TrashSystem anHourAgo = TrashSystem::real();
    anHourAgo.now = [] { return QDateTime::currentDateTime().addSecs(-3600); };
    const QString journal = tree.path("state/operation-1.journal");
    {
        JournalSlotFile slot = JournalSlotFile::create(journal);
        slot.record(record);
        slot.noteTrashing(0, anHourAgo.now());
        slot.noteTrashed(0, LinuxTrash(anHourAgo).moveToTrash(tree.path("d/big")));
    }  // closed, not removed, as a killed process leaves it
    tree.addFile("d/.big.T.tmp", "the new");
    return journal;
}

// The journal of a replacing copy of s/big over d/big, cut off during its
// copy, met by the starts of each test.
class KeptJournal : public testing::Test {
protected:
    // The starts cannot remember the journal as settled: the file of marks
    // would be under a file.
    void markCannotBeWritten() { sweep.settledFile = tree.path("s/big/settled-journals"); }

    TempTree tree {{"s/big", "the new version"}, {"d/big", "the old version"}, {"state/", ""}};
    DataHomeOverride dataHome {tree.path("data")};
    const QString journal = cutOffReplacingCopy(tree);
    RealSweep sweep;
};

// A state folder mounted read-only, or a journal of mode 0400, lets the
// journal open only for reading. What it tells is settled all the same, as
// far as the disk allows: the partial copy goes and the replaced item comes
// back from the Trash. The journal, which cannot be removed, is kept,
// remembered as settled and reported once; the next start does not act on
// it again nor says it again (nor, when it cannot be remembered, harms
// anything by going through it again), and
// once the folder is writable the journal goes.
TEST_F(KeptJournal, AJournalThatOpensOnlyForReadingIsSettledAndKept)
{
    for (const int start : {1, 2}) {
        SCOPED_TRACE(start);
        const SweepReport report = sweep.runReadOnly(tree.path("state"));
        EXPECT_EQ(tree.read("d/big"), "the old version");
        EXPECT_FALSE(tree.exists("d/.big.T.tmp"));
        EXPECT_EQ(tree.read("s/big"), "the new version");
        EXPECT_TRUE(QDir(tree.path("data/Trash/files")).isEmpty());
        EXPECT_TRUE(QDir(tree.path("data/Trash/info")).isEmpty());
        EXPECT_TRUE(QFile::exists(journal));
        EXPECT_TRUE(report.keptJournals.isEmpty());
        EXPECT_TRUE(report.unsettled.isEmpty()) << report.unsettled.join(", ").toStdString();
        EXPECT_TRUE(report.notPutBack.isEmpty());
        if (start == 1) {
            EXPECT_EQ(report.settled,
                      (QStringList {tree.path("d/.big.T.tmp"), tree.path("d/big")}));
            EXPECT_EQ(report.keptSettled, QStringList {journal});
        } else {
            EXPECT_TRUE(report.isEmpty()) << "said again";
        }
    }

    EXPECT_TRUE(sweep.run(tree.path("state")).isEmpty());
    EXPECT_FALSE(QFile::exists(journal));
    EXPECT_EQ(tree.read("d/big"), "the old version");
}

TEST_F(KeptJournal, AKeptJournalThatCannotBeRememberedIsGoneThroughAgain)
{
    markCannotBeWritten();
    for (const int start : {1, 2}) {
        SCOPED_TRACE(start);
        const SweepReport report = sweep.runReadOnly(tree.path("state"));
        EXPECT_EQ(tree.read("d/big"), "the old version");
        EXPECT_EQ(report.keptJournals, QStringList {journal});
        EXPECT_TRUE(report.keptSettled.isEmpty());
    }
}

// Neither remembered as settled (the cache cannot be written, or was
// cleared since) nor removed, a journal is gone through at every start. Its
// put-back item, trashed by the user in between, takes the same name in the
// Trash as the operation's trash did, but not its record's date: it stays
// in the Trash, and each start says where it is, never that it was lost.
TEST_F(KeptJournal, AJournalGoneThroughAgainLeavesTheUsersOwnTrash)
{
    markCannotBeWritten();
    ASSERT_EQ(sweep.runReadOnly(tree.path("state")).keptJournals, QStringList {journal});
    ASSERT_EQ(tree.read("d/big"), "the old version");

    const QString trashed = sweep.trash.moveToTrash(tree.path("d/big")).path;
    ASSERT_EQ(trashed, tree.path("data/Trash/files/big")) << "not the name the operation's took";
    const QStringList inTheTrash = inTrashNotice(tree.path("d/big"), {trashed});
    for (const int start : {2, 3}) {
        SCOPED_TRACE(start);
        const SweepReport report = sweep.runReadOnly(tree.path("state"));
        EXPECT_FALSE(tree.exists("d/big")) << "the item the user trashed came back";
        EXPECT_EQ(readFile(trashed), "the old version");
        EXPECT_TRUE(QFile::exists(LinuxTrash::trashInfoPath(trashed)));
        EXPECT_TRUE(report.settled.isEmpty()) << report.settled.join(", ").toStdString();
        EXPECT_EQ(described(report.notPutBack), inTheTrash);
        EXPECT_EQ(report.keptJournals, QStringList {journal});
    }
    EXPECT_EQ(described(sweep.run(tree.path("state")).notPutBack), inTheTrash);
    EXPECT_FALSE(QFile::exists(journal));
    EXPECT_FALSE(tree.exists("d/big"));
}

// A start that settled a journal it could not remove put the old item back.
// The user then trashes that item on purpose, and the Trash gives it the
// same name as before: the next start must not take it out again, nor say
// it lost it. Nor does it remove a source the user made again after a move
// was finished.
TEST_F(KeptJournal, AKeptJournalSettledInFullIsNotActedOnAgain)
{
    const SweepReport first = sweep.runReadOnly(tree.path("state"));
    ASSERT_EQ(tree.read("d/big"), "the old version");
    ASSERT_TRUE(first.unsettled.isEmpty() && first.notPutBack.isEmpty());

    const QString trashed = sweep.trash.moveToTrash(tree.path("d/big")).path;
    const SweepReport second = sweep.runReadOnly(tree.path("state"));
    EXPECT_FALSE(tree.exists("d/big")) << "the item the user trashed came back";
    EXPECT_EQ(readFile(trashed), "the old version");
    EXPECT_TRUE(second.settled.isEmpty());
    EXPECT_TRUE(second.notPutBack.isEmpty())
        << described(second.notPutBack).join(", ").toStdString();
    EXPECT_TRUE(QFile::exists(journal));

    ASSERT_TRUE(QFile::exists(sweep.settledFile));
    EXPECT_TRUE(sweep.run(tree.path("state")).settled.isEmpty());
    EXPECT_FALSE(QFile::exists(journal));
    EXPECT_FALSE(tree.exists("d/big"));
    EXPECT_FALSE(QFile::exists(sweep.settledFile)) << "a removed journal is still remembered";
}

// A file named like a journal whose record would be larger than any the
// program reads is not read (a gigabyte of one held up the start for half a
// minute): it is set aside as it stands, logged and reported, and nothing it
// may name is touched. A slot keeps the size of the longest record it ever
// held, so a small record in a grown slot is read alone and settled; one
// over the bound that a running process holds is that process's.
TEST(JournalSweep, AJournalOverTheBoundIsSetAsideUnread)
{
    TempTree tree {{"a.txt", "alpha"},
                   {"b.txt", "beta"},
                   {"c.txt", "gamma"},
                   {"d.txt", "delta"},
                   {"dest/.a.txt.U.tmp", "alp"},
                   {"dest/.b.txt.U.tmp", "be"},
                   {"dest/.c.txt.U.tmp", "ga"},
                   {"dest/.d.txt.U.tmp", "de"},
                   {"state/", ""}};
    DataHomeOverride dataHome(tree.path("data"));
    RecordingSystemLog log;
    LogDestinationOverride route {log};
    // A slot that grew with an earlier, longer record holds a short one.
    const QString grown = tree.path("state/operation-1.journal");
    JournalSlotFile::create(grown).record(copying(tree, "a.txt"));
    ASSERT_TRUE(QFile::resize(grown, kJournalSlotSize + 1));
    JournalSlotFile::create(tree.path("state/operation-2.journal")).record(copying(tree, "b.txt"));
    ASSERT_EQ(QFileInfo(tree.path("state/operation-2.journal")).size(), kJournalSlotSize);
    const QString running = tree.path("state/operation-3.journal");
    JournalSlotFile held = JournalSlotFile::create(running);
    held.record(copying(tree, "c.txt"));
    ASSERT_TRUE(QFile::resize(running, kJournalSlotSize + 1));
    // A record past the bound, and a large file that is no journal at all.
    const QString long_ = tree.path("state/operation-4.journal");
    OperationJournalRecord longRecord = copying(tree, "d.txt");
    for (int item = 0; item < 2000; ++item)
        longRecord.items.append(copying(tree, QStringLiteral("gone-%1.txt").arg(item)).items);
    JournalSlotFile::create(long_).record(longRecord);
    ASSERT_GT(QFileInfo(long_).size(), kJournalSlotSize);
    const QString zeros = tree.path("state/operation-5.journal");
    tree.addFile("state/operation-5.journal");
    ASSERT_TRUE(QFile::resize(zeros, kJournalSlotSize + 1));

    RealSweep sweep;
    sweep.largestJournal = kJournalSlotSize;
    const SweepReport report = sweep.run(tree.path("state"));

    const QStringList aside {long_ + ".too-large-" + kStamp, zeros + ".too-large-" + kStamp};
    for (const QString &kept : aside)
        EXPECT_TRUE(QFile::exists(kept)) << kept.toStdString();
    EXPECT_EQ(QFileInfo(aside.at(1)).size(), kJournalSlotSize + 1);
    EXPECT_FALSE(QFile::exists(long_));
    EXPECT_FALSE(QFile::exists(zeros));
    QStringList unsettled = report.unsettled;
    unsettled.sort();
    EXPECT_EQ(unsettled, aside);
    QStringList settled = report.settled;
    settled.sort();
    EXPECT_EQ(settled,
              (QStringList {tree.path("dest/.a.txt.U.tmp"), tree.path("dest/.b.txt.U.tmp")}));
    EXPECT_FALSE(QFile::exists(grown));
    EXPECT_EQ(tree.read("dest/.c.txt.U.tmp"), "ga");
    EXPECT_EQ(tree.read("dest/.d.txt.U.tmp"), "de");
    EXPECT_TRUE(QFile::exists(running));
    ASSERT_EQ(lines(log, long_).size(), 1);
    EXPECT_TRUE(lines(log, long_).first().contains(aside.at(0)));
    // Set aside, they are not taken again.
    EXPECT_TRUE(sweep.run(tree.path("state")).isEmpty());
    for (const QString &kept : aside)
        EXPECT_TRUE(QFile::exists(kept)) << kept.toStdString();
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
    int ageSeconds = 0;  // made (and, when whole, dated) this long before the operation began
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
        // A record's date may be any zone's: only one older than any zone
        // can make it is surely another's.
        TrashRecordCase {"wholeFromBeforeAReplacingMove", "c.txt.trashinfo", kWholeRecord, false,
                         2 * 24 * 3600, false, CutOffBy::replacingMove},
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

// Killed between its note that the item in the way was about to go to the
// Trash and the move itself, a replacing copy leaves that item in place and,
// at most, a record of it without the item. The user then trashes the item
// with another tool, which names it its own way: it stays in the Trash, the
// notice says where, and the operation's record without an item goes.
TEST(JournalSweep, AnItemTheUserTrashedSinceAKillBeforeItsTrashStaysThereAndIsSaid)
{
    TempTree tree {{"s/big", "the new version"}, {"d/big", "the old version"}};
    DataHomeOverride dataHome(tree.path("data"));
    OperationJournalRecord record;
    record.started = QDateTime::currentDateTimeUtc().addSecs(-60);
    record.notesTrashing = true;
    JournalItem item {tree.path("s/big"), tree.path("d/big"), tree.path("d/.big.T.tmp")};
    item.replaces = true;
    item.trashing = true;
    item.trashingAt = QDateTime::currentDateTimeUtc().addSecs(-60).toString(Qt::ISODate);
    record.items = {item};
    const QString trashed = LinuxTrash().moveToTrash(tree.path("d/big")).path;
    ASSERT_TRUE(QFile::rename(trashed, tree.path("data/Trash/files/big_1")));
    ASSERT_TRUE(QFile::rename(LinuxTrash::trashInfoPath(trashed),
                              tree.path("data/Trash/info/big_1.trashinfo")));
    tree.addFile("data/Trash/info/big.trashinfo", "");  // the operation's, cut short
    RealSweep sweep;

    const SweepReport report = sweep.settle(record);

    EXPECT_FALSE(tree.exists("d/big"));
    EXPECT_EQ(tree.read("data/Trash/files/big_1"), "the old version");
    EXPECT_TRUE(tree.exists("data/Trash/info/big_1.trashinfo"));
    EXPECT_FALSE(tree.exists("data/Trash/info/big.trashinfo"));
    EXPECT_EQ(described(report.notPutBack),
              inTrashNotice(tree.path("d/big"), {tree.path("data/Trash/files/big_1")}));
    EXPECT_TRUE(report.unsettled.isEmpty()) << report.unsettled.join(", ").toStdString();
}

// A replacing transfer sends the destination's item to the Trash before its
// copy or rename. Cut off before the new item took the name, it leaves the
// name empty: the item goes back from the Trash, byte for byte, and its
// record with it. It is found by the name the journal noted, or, in a journal
// that noted none, as the one item of its path trashed since the operation
// began in whatever zone the record's local date was written. An item it
// cannot find there, or cannot put back, is said with where it is, never
// counted as undone.
enum class InTrash {
    there,  // in the Trash, dated after the operation began
    gone,  // no longer in the Trash (emptied meanwhile)
    fromLongBefore,  // in the Trash under the name's path, but trashed two days before
    besideAnother,  // there, and another item of that path trashed an hour before
    // Its name there holds another item of the path, trashed an hour later
    // (put back, then trashed again by the user)
    trashedAgain,
    // There, but dated a minute after the operation noted it was about to
    // trash it: the user's own trash of the path since the kill
    aMinuteAfterTheNote,
};
// What the journal noted of the item in the way.
enum class Note {
    none,  // a journal of a version that noted nothing
    name,  // one of a version that noted only its name in the Trash
    // Today's: that it was about to go to the Trash, then its name and
    // record date there
    whole,
    trashing,  // today's, cut off between the trash and the note of where
    // the last version's, whose note that the item was about to go carried
    // no time, cut off as above
    trashingUndated,
    // the previous version's, whose note carried local time without a zone,
    // cut off as above
    trashingLocal,
    unreached,  // today's, cut off before the operation reached the item
};
enum class ReplacedOutcome { putBack, leftNotFound, leftInTrash, keptInTrash, leftAmong };

struct ReplacedItemCase : LabeledRow {
    JournalKind kind;
    bool partialCopy;  // the copy's hidden name holds part of a copy
    bool newItemInPlace;  // the new item reached the name whole
    bool putBackFails;  // the Trash refuses to give the item back
    InTrash trashed;
    ReplacedOutcome outcome;
    Note note = Note::none;
    // The zone the sweep runs in; the operation ran in UTC.
    const char *sweepZone = "UTC";
    // The destination's folder was removed after the item left it.
    bool folderGone = false;
};

class ReplacedItem : public testing::TestWithParam<ReplacedItemCase> { };

QByteArray oldVersion()
{
    QByteArray bytes(64 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 131 + 7) % 256);
    return bytes;
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

TEST_P(ReplacedItem, GoesBackFromTheTrashWhenTheNameIsEmpty)
{
    const ReplacedItemCase &row = GetParam();
    TempTree tree {{"s/big", "the new version"}, {"d/", ""}};
    tree.addFile("d/big", oldVersion());
    DataHomeOverride dataHome(tree.path("data"));
    OperationJournalRecord record;
    record.kind = row.kind;
    record.started = QDateTime::currentDateTimeUtc();
    JournalItem item {tree.path("s/big"), tree.path("d/big"), tree.path("d/.big.T.tmp")};
    if (row.kind == JournalKind::move) {
        item.aside = tree.path("s/.big.A.tmp");
        item.returning = tree.path("s/.big.R.tmp");
    }
    item.replaces = true;
    record.items = {item};

    std::optional<TimeZoneOverride> zone;
    zone.emplace("UTC");
    LinuxTrash realTrash;
    const auto backdate = [&](const QString &trashed, qint64 seconds) {
        ASSERT_NO_FATAL_FAILURE(writeTrashRecord(LinuxTrash::trashInfoPath(trashed),
                                                 tree.path("d/big"),
                                                 QDateTime::currentDateTime().addSecs(-seconds)));
    };
    QString another;
    if (row.trashed == InTrash::besideAnother) {
        tree.addFile("d/big", "another version");
        another = realTrash.moveToTrash(tree.path("d/big")).path;
        backdate(another, 3600);
        tree.addFile("d/big", oldVersion());
    }
    const QDateTime noted = QDateTime::currentDateTimeUtc();
    const TrashedItem taken = realTrash.moveToTrash(tree.path("d/big"));
    const QString &trashed = taken.path;
    const QString info = LinuxTrash::trashInfoPath(trashed);
    record.notesTrashing = row.note >= Note::whole;
    record.items[0].trashing = row.note == Note::whole || row.note == Note::trashing
        || row.note == Note::trashingUndated || row.note == Note::trashingLocal;
    if (row.note == Note::whole || row.note == Note::trashing)
        record.items[0].trashingAt = noted.toString(Qt::ISODate);
    if (row.note == Note::trashingLocal)
        record.items[0].trashingAt = localDateStamp(noted);
    if (row.note == Note::name || row.note == Note::whole)
        record.items[0].trashedAs = trashed;
    if (row.note == Note::whole)
        record.items[0].trashedOn = taken.recordDate;
    if (row.trashed == InTrash::gone) {
        ASSERT_TRUE(QFile::remove(trashed));
        ASSERT_TRUE(QFile::remove(info));
    } else if (row.trashed == InTrash::fromLongBefore) {
        backdate(trashed, 2 * 24 * 3600);
    } else if (row.trashed == InTrash::trashedAgain) {
        backdate(trashed, -3600);
    } else if (row.trashed == InTrash::aMinuteAfterTheNote) {
        backdate(trashed, -60);
    }
    if (row.partialCopy)
        tree.addFile("d/.big.T.tmp", "the new");
    if (row.newItemInPlace)
        tree.addFile("d/big", "the new version");
    if (row.folderGone) {
        ASSERT_TRUE(QDir(tree.path("d")).removeRecursively());
    }
    RealSweep sweep;
    FaultInjectingFileOps ops(sweep.ops);
    if (row.putBackFails)
        ops.failFromStep(1);

    zone.emplace(row.sweepZone);
    RecordingSystemLog log;
    LogDestinationOverride route {log};
    const SweepReport report
        = JournalSweep(ops, sweep.trash, QString(), QString(), sweep.clock).settle(record);

    const QString destination = tree.path("d/big");
    EXPECT_FALSE(tree.exists("d/.big.T.tmp")) << "the partial copy stays";
    EXPECT_EQ(tree.read("s/big"), "the new version");
    EXPECT_TRUE(report.unsettled.isEmpty()) << report.unsettled.join(", ").toStdString();
    switch (row.outcome) {
    case ReplacedOutcome::putBack:
        EXPECT_TRUE(tree.read("d/big") == oldVersion()) << "not the old version, byte for byte";
        EXPECT_EQ(entriesOf(tree.path("data/Trash/files")).size(), another.isEmpty() ? 0 : 1);
        EXPECT_EQ(entriesOf(tree.path("data/Trash/info")).size(), another.isEmpty() ? 0 : 1);
        EXPECT_TRUE(report.settled.contains(destination));
        EXPECT_TRUE(report.notPutBack.isEmpty())
            << described(report.notPutBack).join(", ").toStdString();
        break;
    case ReplacedOutcome::leftNotFound:
        EXPECT_FALSE(tree.exists("d/big"));
        EXPECT_FALSE(report.settled.contains(destination));
        EXPECT_EQ(described(report.notPutBack),
                  QStringList {LocalizedText::fromKey("startup.sweep.replacedNotFound",
                                                      {LocalizedText::verbatimText(destination)})
                                   .describe()});
        EXPECT_EQ(lines(log, '"' + destination + '"').size(), 1)
            << lines(log, destination).join('\n').toStdString();
        break;
    case ReplacedOutcome::leftInTrash:
        EXPECT_FALSE(tree.exists("d/big"));
        EXPECT_TRUE(readFile(trashed) == oldVersion());
        EXPECT_TRUE(QFile::exists(info));
        EXPECT_FALSE(report.settled.contains(destination));
        EXPECT_EQ(described(report.notPutBack), inTrashNotice(destination, {trashed}));
        break;
    case ReplacedOutcome::leftAmong:
        EXPECT_FALSE(tree.exists("d/big"));
        EXPECT_TRUE(readFile(trashed) == oldVersion());
        EXPECT_EQ(described(report.notPutBack),
                  QStringList {LocalizedText::fromKey("startup.sweep.replacedAmong",
                                                      {LocalizedText::verbatimText(destination),
                                                       LocalizedText::listOf({trashed, another})})
                                   .describe()});
        break;
    case ReplacedOutcome::keptInTrash:
        EXPECT_EQ(tree.exists("d/big"), row.newItemInPlace);
        EXPECT_TRUE(readFile(trashed) == oldVersion());
        EXPECT_TRUE(QFile::exists(info));
        EXPECT_TRUE(report.notPutBack.isEmpty());
        break;
    }
    if (row.trashed == InTrash::fromLongBefore) {
        EXPECT_TRUE(readFile(trashed) == oldVersion()) << "another operation's item was taken";
        EXPECT_TRUE(QFile::exists(info));
    }
    if (!another.isEmpty()) {
        EXPECT_EQ(readFile(another), "another version") << "another operation's item was taken";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Transfers, ReplacedItem,
    testing::Values(
        ReplacedItemCase {"copyCutDuringItsCopy", JournalKind::copy, true, false, false,
                          InTrash::there, ReplacedOutcome::putBack},
        ReplacedItemCase {"moveCutDuringItsCopy", JournalKind::move, true, false, false,
                          InTrash::there, ReplacedOutcome::putBack},
        ReplacedItemCase {"moveCutBeforeItsRename", JournalKind::move, false, false, false,
                          InTrash::there, ReplacedOutcome::putBack},
        ReplacedItemCase {"copyWhoseItemLeftTheTrash", JournalKind::copy, true, false, false,
                          InTrash::gone, ReplacedOutcome::leftNotFound},
        ReplacedItemCase {"copyThatNotedItsItemThatLeftTheTrash", JournalKind::copy, true, false,
                          false, InTrash::gone, ReplacedOutcome::leftNotFound, Note::name},
        ReplacedItemCase {"copyFindingOnlyAnOlderTrashOfTheName", JournalKind::copy, true, false,
                          false, InTrash::fromLongBefore, ReplacedOutcome::leftNotFound},
        ReplacedItemCase {"copyFindingTwoItemsOfTheName", JournalKind::copy, true, false, false,
                          InTrash::besideAnother, ReplacedOutcome::leftAmong},
        ReplacedItemCase {"copyThatNotedItsItemBesideAnother", JournalKind::copy, true, false,
                          false, InTrash::besideAnother, ReplacedOutcome::putBack, Note::name},
        ReplacedItemCase {"copyThatNotedItsItemSweptFourteenHoursEast", JournalKind::copy, true,
                          false, false, InTrash::there, ReplacedOutcome::putBack, Note::name,
                          "Pacific/Kiritimati"},
        ReplacedItemCase {"copyOfAnOlderJournalSweptFourteenHoursEast", JournalKind::copy, true,
                          false, false, InTrash::there, ReplacedOutcome::putBack, Note::none,
                          "Pacific/Kiritimati"},
        ReplacedItemCase {"moveOfAnOlderJournalSweptTwelveHoursWest", JournalKind::move, false,
                          false, false, InTrash::there, ReplacedOutcome::putBack, Note::none,
                          "Etc/GMT+12"},
        ReplacedItemCase {"moveWhoseItemCannotBePutBack", JournalKind::move, false, false, true,
                          InTrash::there, ReplacedOutcome::leftInTrash},
        ReplacedItemCase {"copyThatReachedTheName", JournalKind::copy, false, true, false,
                          InTrash::there, ReplacedOutcome::keptInTrash},
        ReplacedItemCase {"copyThatNotedItsItemWhoseFolderIsGone", JournalKind::copy, false, false,
                          false, InTrash::there, ReplacedOutcome::leftInTrash, Note::name, "UTC",
                          true},
        ReplacedItemCase {"moveOfAnOlderJournalWhoseFolderIsGone", JournalKind::move, false, false,
                          false, InTrash::there, ReplacedOutcome::leftInTrash, Note::none, "UTC",
                          true},
        // Today's journals note each item before it goes to the Trash, and
        // the date of its record there with its name.
        ReplacedItemCase {"copyThatNotedItsItemWhole", JournalKind::copy, true, false, false,
                          InTrash::besideAnother, ReplacedOutcome::putBack, Note::whole},
        ReplacedItemCase {"moveCutBetweenTheTrashAndItsNote", JournalKind::move, false, false,
                          false, InTrash::there, ReplacedOutcome::putBack, Note::trashing,
                          "Pacific/Kiritimati"},
        // Found by the time of its note of trashing: an item of the path
        // the user trashed before the operation, or since the kill, is not
        // the operation's.
        ReplacedItemCase {"copyCutBetweenTheTrashAndItsNoteBesideAnOlderTrash", JournalKind::copy,
                          true, false, false, InTrash::besideAnother, ReplacedOutcome::putBack,
                          Note::trashing},
        // That one stays there, and the notice says so.
        ReplacedItemCase {"copyCutBeforeItsTrashWhosePathTheUserTrashedSince", JournalKind::copy,
                          false, false, false, InTrash::aMinuteAfterTheNote,
                          ReplacedOutcome::leftInTrash, Note::trashing},
        ReplacedItemCase {"moveOfTheLastVersionCutBetweenTheTrashAndItsNote", JournalKind::move,
                          false, false, false, InTrash::there, ReplacedOutcome::putBack,
                          Note::trashingUndated, "Etc/GMT+12"},
        ReplacedItemCase {"moveOfThePreviousVersionCutBetweenTheTrashAndItsNote", JournalKind::move,
                          false, false, false, InTrash::there, ReplacedOutcome::putBack,
                          Note::trashingLocal},
        // The item's name in the Trash holds the user's own later trash of
        // it: it stays there, and the notice says so.
        ReplacedItemCase {"copyWhoseNotedNameHoldsALaterTrash", JournalKind::copy, true, false,
                          false, InTrash::trashedAgain, ReplacedOutcome::leftInTrash, Note::whole},
        // Cut off before the operation reached the item: the user trashed
        // it since, and it stays in the Trash.
        ReplacedItemCase {"copyThatNeverReachedTheItem", JournalKind::copy, false, false, false,
                          InTrash::there, ReplacedOutcome::keptInTrash, Note::unreached},
        ReplacedItemCase {"moveThatNeverReachedTheItem", JournalKind::move, false, false, false,
                          InTrash::there, ReplacedOutcome::keptInTrash, Note::unreached}),
    rowName);

// A replacing copy killed between its note that the item in the way was about
// to go to the Trash and its note of where it went, the program running in
// one zone throughout. The Trash dates its record in local time, which a
// daylight-saving change between the note and the trash moves by an hour:
// the operation's own trash, a moment after the note, still goes back, and
// the user's, an hour later, still stays, said in the notice as one taken
// too late. Berlin's clocks went from 02:00 to 03:00 at 01:00 UTC on
// 2026-03-29 and from 03:00 back to 02:00 at 01:00 UTC on 2026-10-25. An
// item of the path the user trashed before the operation began is neither
// put back nor named: the operation never touched it.
enum class CutOffOutcome { putBack, saidInTrash, saidNotFound };

struct CutOffTrashCase : LabeledRow {
    const char *zone;
    const char *noted;  // UTC
    int trashedAfter;  // seconds after the note the Trash took the item
    CutOffOutcome outcome;
};

class ReplacedItemOfATrashCutOffBeforeItsNote : public testing::TestWithParam<CutOffTrashCase> { };

TEST_P(ReplacedItemOfATrashCutOffBeforeItsNote, GoesBackOnlyWhenTrashedWithinTheDelay)
{
    const CutOffTrashCase &row = GetParam();
    TimeZoneOverride zone(row.zone);
    TempTree tree {{"s/big", "the new version"},
                   {"d/", ""},
                   {"data/Trash/files/big", "the old version"},
                   {"data/Trash/info/", ""},
                   {"state/", ""}};
    DataHomeOverride dataHome(tree.path("data"));
    const QDateTime noted = QDateTime::fromString(row.noted, Qt::ISODate);
    const QString destination = tree.path("d/big");
    OperationJournalRecord record;
    record.started = noted.addSecs(-1);
    record.notesTrashing = true;
    JournalItem item {tree.path("s/big"), destination, tree.path("d/.big.T.tmp")};
    item.replaces = true;
    record.items = {item};
    {
        JournalSlotFile journal = JournalSlotFile::create(tree.path("state/operation-1.journal"));
        journal.record(record);
        journal.noteTrashing(0, noted);
    }  // closed, not removed, as a killed process leaves it
    ASSERT_NO_FATAL_FAILURE(writeTrashRecord(tree.path("data/Trash/info/big.trashinfo"),
                                             destination, noted.addSecs(row.trashedAfter)));

    const SweepReport report = RealSweep().run(tree.path("state"));

    EXPECT_TRUE(report.unsettled.isEmpty()) << report.unsettled.join(", ").toStdString();
    if (row.outcome == CutOffOutcome::putBack) {
        EXPECT_EQ(tree.read("d/big"), "the old version");
        EXPECT_FALSE(tree.exists("data/Trash/files/big"));
        EXPECT_FALSE(tree.exists("data/Trash/info/big.trashinfo"));
        EXPECT_TRUE(report.settled.contains(destination));
        EXPECT_TRUE(report.notPutBack.isEmpty())
            << described(report.notPutBack).join(", ").toStdString();
    } else {
        EXPECT_FALSE(tree.exists("d/big"));
        EXPECT_EQ(tree.read("data/Trash/files/big"), "the old version");
        EXPECT_TRUE(tree.exists("data/Trash/info/big.trashinfo"));
        EXPECT_EQ(
            described(report.notPutBack),
            row.outcome == CutOffOutcome::saidInTrash
                ? inTrashNotice(destination, {tree.path("data/Trash/files/big")})
                : QStringList {LocalizedText::fromKey("startup.sweep.replacedNotFound",
                                                      {LocalizedText::verbatimText(destination)})
                                   .describe()});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ReplacedItemOfATrashCutOffBeforeItsNote,
    testing::Values(CutOffTrashCase {"trashWithinTheDelay", "UTC", "2026-06-01T10:00:00Z", 4,
                                     CutOffOutcome::putBack},
                    // A journal flush that took that long, then a kill.
                    CutOffTrashCase {"trashElevenSecondsAfterTheNote", "UTC",
                                     "2026-06-01T10:00:00Z", 11, CutOffOutcome::saidInTrash},
                    CutOffTrashCase {"ownTrashAcrossSpringForward", "Europe/Berlin",
                                     "2026-03-29T00:59:58Z", 4, CutOffOutcome::putBack},
                    CutOffTrashCase {"userTrashAnHourLaterAcrossSpringForward", "Europe/Berlin",
                                     "2026-03-29T00:59:58Z", 3605, CutOffOutcome::saidInTrash},
                    CutOffTrashCase {"ownTrashAcrossFallBack", "Europe/Berlin",
                                     "2026-10-25T00:59:58Z", 4, CutOffOutcome::putBack},
                    CutOffTrashCase {"userTrashAnHourLaterAcrossFallBack", "Europe/Berlin",
                                     "2026-10-25T00:59:58Z", 3605, CutOffOutcome::saidInTrash},
                    // The hour the clock repeated: both trashes show the same digits.
                    CutOffTrashCase {"ownTrashInTheRepeatedHour", "Europe/Berlin",
                                     "2026-10-25T00:30:00Z", 4, CutOffOutcome::putBack},
                    CutOffTrashCase {"userTrashInTheRepeatedHourShownAgain", "Europe/Berlin",
                                     "2026-10-25T00:30:00Z", 3605, CutOffOutcome::saidInTrash},
                    // Nine hours east of UTC, dated within the day before.
                    CutOffTrashCase {"userTrashHoursBeforeTheOperation", "Asia/Tokyo",
                                     "2026-06-01T10:00:00Z", -6 * 3600,
                                     CutOffOutcome::saidNotFound}),
    rowName);

}  // namespace
