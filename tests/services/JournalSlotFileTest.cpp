#include "services/files/JournalSlotFile.h"

#include "support/LabeledRow.h"
#include "support/TempTree.h"
#include "support/TimeZoneOverride.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <unistd.h>

namespace {

constexpr qsizetype kSector = 512;

// When the tests' notes of trashing are written, and how the notes date it.
const QDateTime kNoted(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC);
const QString kNotedStamp = QStringLiteral("2026-01-02T03:04:05Z");

OperationJournalRecord renaming(int items)
{
    OperationJournalRecord record;
    record.kind = JournalKind::batchRename;
    record.started = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC);
    for (int i = 0; i < items; ++i) {
        const QString name = QStringLiteral("/home/u/notes/minutes-%1.txt").arg(i);
        record.items.append({name, name + ".new", name + ".E621E1F8-C36C-495A-93FC.tmp"});
    }
    return record;
}

// The mixes of `before` and `after` a crash can leave: each changed sector
// old or new (the disk keeps no order between them until a flush), and a
// changed sector cut within itself at a few places.
std::vector<QByteArray> tornMixes(const QByteArray &before, const QByteArray &after)
{
    const QByteArray old = before.leftJustified(after.size(), '\0');
    std::vector<qsizetype> changed;
    for (qsizetype sector = 0; sector < after.size(); sector += kSector) {
        if (old.mid(sector, kSector) != after.mid(sector, kSector))
            changed.push_back(sector);
    }
    const auto mixOf = [&](const std::function<bool(std::size_t)> &isNew) {
        QByteArray mix = old;
        for (std::size_t i = 0; i < changed.size(); ++i) {
            if (isNew(i))
                mix.replace(changed[i], kSector, after.mid(changed[i], kSector));
        }
        return mix;
    };
    std::vector<QByteArray> mixes;
    if (changed.size() <= 10) {
        for (unsigned subset = 0; subset < (1u << changed.size()); ++subset)
            mixes.push_back(mixOf([subset](std::size_t i) { return subset & (1u << i); }));
    } else {
        // Too many to try all: each sector alone new, and alone old.
        for (std::size_t only = 0; only < changed.size(); ++only) {
            mixes.push_back(mixOf([only](std::size_t i) { return i == only; }));
            mixes.push_back(mixOf([only](std::size_t i) { return i != only; }));
        }
    }
    for (const qsizetype sector : changed) {
        for (const qsizetype cut : {1, 8, 20, 40, 63, 300}) {
            QByteArray mix = old;
            mix.replace(sector, cut, after.mid(sector, cut));
            mixes.push_back(mix);
        }
    }
    return mixes;
}

struct StepCase : LabeledRow {
    std::function<void(JournalSlotFile &)> before;  // from a new file
    std::function<void(JournalSlotFile &)> step;  // the write a crash cuts short
};

class JournalSlotStep : public testing::TestWithParam<StepCase> { };

// A crash in the middle of a write leaves the record as it was before or as
// it is after, never a third thing: no half record, no record of one phase
// with another's items.
TEST_P(JournalSlotStep, ACrashLeavesTheRecordBeforeOrAfter)
{
    TempTree tree;
    JournalSlotFile slot = JournalSlotFile::create(tree.path("operation-X.journal"));
    GetParam().before(slot);
    const QByteArray before = slot.file().bytes();
    GetParam().step(slot);
    const QByteArray after = slot.file().bytes();
    const auto readBefore = decodeJournalFile(before);
    const auto readAfter = decodeJournalFile(after);
    ASSERT_NE(readBefore, readAfter) << "the step changed nothing the sweep reads";

    const std::vector<QByteArray> mixes = tornMixes(before, after);
    for (std::size_t i = 0; i < mixes.size(); ++i) {
        const auto read = decodeJournalFile(mixes[i]);
        EXPECT_TRUE(read == readBefore || read == readAfter) << "mix " << i;
    }
}

const auto record
    = [](int items) { return [items](JournalSlotFile &slot) { slot.record(renaming(items)); }; };
const auto secondPhase = [](JournalSlotFile &slot) { slot.enterSecondPhase(); };
const auto ended = [](JournalSlotFile &slot) { slot.markEnded(); };
const auto trashing
    = [](int item) { return [item](JournalSlotFile &slot) { slot.noteTrashing(item, kNoted); }; };
const auto noted = [](int item) {
    return [item](JournalSlotFile &slot) {
        slot.noteTrashed(
            item,
            {QStringLiteral("/home/u/.local/share/Trash/files/minutes-%1.2.txt").arg(item),
             QStringLiteral("2026-01-02T03:04:05")});
    };
};
const auto nothing = [](JournalSlotFile &) {};
const auto then = [](auto first, auto second) {
    return [first, second](JournalSlotFile &slot) {
        first(slot);
        second(slot);
    };
};

INSTANTIATE_TEST_SUITE_P(
    Steps, JournalSlotStep,
    testing::Values(StepCase {"recordInANewFile", nothing, record(12)},
                    StepCase {"recordOverAnEndedOne", then(record(3), ended), record(12)},
                    StepCase {"recordOverABiggerEndedOne", then(record(30), ended), record(2)},
                    StepCase {"secondPhase", record(12), secondPhase},
                    StepCase {"endInPhaseOne", record(12), ended},
                    StepCase {"endInPhaseTwo", then(record(12), secondPhase), ended},
                    StepCase {"recordThatGrowsTheFile", then(record(3), ended), record(400)},
                    StepCase {"noteOfAnItemGoingToTheTrash", record(12), trashing(3)},
                    StepCase {"noteOfATrashedItem", then(record(12), trashing(3)), noted(3)},
                    StepCase {"secondNote", then(record(12), noted(3)), noted(7)},
                    StepCase {"noteThatGrowsTheFile", record(440), noted(200)},
                    StepCase {"endAfterANote", then(record(12), noted(3)), ended},
                    StepCase {"recordOverANotedOne", then(then(record(12), noted(3)), ended),
                              record(12)}),
    rowName);

// The disk keeps only what was flushed: a crash after several notes leaves
// any mix of the file as last flushed and as written since. Each still
// reads as the record, with or without its notes, never as no operation
// (which would leave the replaced items in the Trash, unsaid).
TEST(JournalSlotFile, ACrashAfterSeveralNotesStillReadsTheRecord)
{
    TempTree tree;
    const QString path = tree.path("operation-X.journal");
    QByteArray flushed;
    JournalFileCalls calls = JournalFileCalls::real();
    calls.flushData = [&](int fd) {
        const int result = ::fdatasync(fd);
        flushed = tree.read("operation-X.journal");
        return result;
    };
    JournalSlotFile slot = JournalSlotFile::create(path, calls);
    OperationJournalRecord record = renaming(12);
    record.kind = JournalKind::copy;
    record.notesTrashing = true;
    slot.record(record);
    std::vector<std::optional<OperationJournalRecord>> readable {record};
    for (const int item : {3, 7, 9}) {
        const TrashedItem trashed {
            QStringLiteral("/home/u/.local/share/Trash/files/m-%1").arg(item),
            QStringLiteral("2026-01-02T03:04:%1").arg(item, 2, 10, QLatin1Char('0'))};
        slot.noteTrashing(item, kNoted);
        record.items[item].trashing = true;
        record.items[item].trashingAt = kNotedStamp;
        readable.push_back(record);
        slot.noteTrashed(item, trashed);
        record.items[item].trashedAs = trashed.path;
        record.items[item].trashedOn = trashed.recordDate;
        readable.push_back(record);
    }
    const std::vector<QByteArray> mixes = tornMixes(flushed, slot.file().bytes());
    for (std::size_t i = 0; i < mixes.size(); ++i) {
        const auto read = decodeJournalFile(mixes[i]);
        EXPECT_TRUE(std::ranges::find(readable, read) != readable.end()) << "mix " << i;
    }
}

TEST(JournalSlotFile, ReadsBackEachStep)
{
    TempTree tree;
    JournalSlotFile slot = JournalSlotFile::create(tree.path("operation-X.journal"));
    EXPECT_FALSE(decodeJournalFile(slot.file().bytes()));
    OperationJournalRecord record = renaming(2);
    slot.record(record);
    EXPECT_EQ(decodeJournalFile(slot.file().bytes()), record);
    slot.enterSecondPhase();
    record.secondPhase = true;
    EXPECT_EQ(decodeJournalFile(slot.file().bytes()), record);
    slot.markEnded();
    EXPECT_FALSE(decodeJournalFile(slot.file().bytes()));
    EXPECT_EQ(slot.file().bytes(), tree.read("operation-X.journal"));
}

// That a transfer's items in the way are going to the Trash, and where they
// went there, is noted as they go, on the record of that operation only. The
// note of trashing carries UTC, whatever the zone the program runs in.
TEST(JournalSlotFile, ReadsBackTheNotedTrashedItems)
{
    TimeZoneOverride zone("Europe/Berlin");
    TempTree tree;
    JournalSlotFile slot = JournalSlotFile::create(tree.path("operation-X.journal"));
    OperationJournalRecord record = renaming(4);
    record.kind = JournalKind::copy;
    record.notesTrashing = true;
    slot.record(record);
    slot.noteTrashing(2, kNoted);
    slot.noteTrashed(2, {"/t/files/c", "2026-12-14T13:45:02"});
    slot.noteTrashing(0, kNoted.addSecs(1));
    slot.noteTrashed(0, {"/t/files/a \"quoted\"\nline", "2026-12-14T13:45:03"});
    slot.noteTrashing(3, kNoted.addSecs(2));  // cut off before it went
    record.items[2].trashingAt = "2026-01-02T03:04:05Z";
    record.items[0].trashingAt = "2026-01-02T03:04:06Z";
    record.items[3].trashingAt = "2026-01-02T03:04:07Z";
    record.items[2].trashing = true;
    record.items[2].trashedAs = "/t/files/c";
    record.items[2].trashedOn = "2026-12-14T13:45:02";
    record.items[0].trashing = true;
    record.items[0].trashedAs = "/t/files/a \"quoted\"\nline";
    record.items[0].trashedOn = "2026-12-14T13:45:03";
    record.items[3].trashing = true;
    EXPECT_EQ(decodeJournalFile(slot.file().bytes()), record);
    EXPECT_EQ(decodeJournalFile(tree.read("operation-X.journal")), record);
    EXPECT_EQ(decodeJournalRecord(encodeJournalRecord(record)), record);

    slot.markEnded();
    const OperationJournalRecord next = renaming(1);
    slot.record(next);
    EXPECT_EQ(decodeJournalFile(slot.file().bytes()), next) << "an older operation's note counts";
}

}  // namespace
