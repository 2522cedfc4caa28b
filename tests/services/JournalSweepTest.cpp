#include "services/files/JournalSweep.h"

#include "platform/files/LinuxFileOps.h"
#include "platform/files/LinuxTrash.h"
#include "services/files/JournalSlotFile.h"

#include "support/DataHomeOverride.h"
#include "support/TempTree.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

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

    LinuxTrash trash;
    LinuxFileOps ops(trash);
    const SweepReport report = JournalSweep(ops, trash, tree.path("state")).run();
    EXPECT_EQ(report.settled, QStringList {tree.path("dest/.b.txt.U.tmp")});
    EXPECT_TRUE(report.unsettled.isEmpty());
    // An ended record's names are not the sweep's to remove.
    EXPECT_TRUE(tree.exists("dest/.a.txt.U.tmp"));
    EXPECT_FALSE(tree.exists("dest/.b.txt.U.tmp"));
    EXPECT_TRUE(QDir(tree.path("state")).isEmpty());
}

}  // namespace
