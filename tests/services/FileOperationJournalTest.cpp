#include "services/files/FileOperationJournal.h"

#include "services/files/JournalFailure.h"

#include "model/datafiles/LargestDataFile.h"
#include "model/operations/JournalSlot.h"
#include "platform/files/JournalFile.h"

#include "support/RecordingSystemLog.h"
#include "support/SequentialUuidSource.h"
#include "support/TempTree.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <sys/stat.h>
#include <thread>

namespace {

QStringList journalsIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

// What the sweep would read in each journal file of `folder`, by source of
// the first item; "" for a file with no record.
std::multiset<QString> recordsIn(const QString &folder)
{
    std::multiset<QString> records;
    for (const QString &name : journalsIn(folder)) {
        QFile file(folder + "/" + name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const std::optional<OperationJournalRecord> record = decodeJournalFile(file.readAll());
        records.insert(record ? record->items.value(0).source : QString());
    }
    return records;
}

OperationJournalRecord copying(const QString &source, int items = 1)
{
    OperationJournalRecord record;
    record.started = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC);
    for (int i = 0; i < items; ++i)
        record.items.append({source, source + ".copy", source + ".U.tmp"});
    return record;
}

TEST(FileOperationJournal, HoldsAPrivateRecordWhileTheOperationRuns)
{
    ::umask(022);
    TempTree tree;
    SequentialUuidSource uuids;
    const QString folder = tree.path("state/marrowlight");
    {
        FileOperationJournal journal(folder, uuids);
        OperationJournalRecord record;
        record.kind = JournalKind::batchRename;
        record.started = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC);
        record.items = {{"/a/x", "/a/y", "/a/x.U.tmp"}};

        std::unique_ptr<OperationJournal::Entry> entry = journal.begin(record);
        const QStringList names = journalsIn(folder);
        ASSERT_EQ(names.size(), 1);
        EXPECT_TRUE(FileOperationJournal::isJournalName(names.first()));
        const QString path = folder + "/" + names.first();
        struct stat status { };
        ASSERT_EQ(::stat(path.toUtf8().constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0600u);
        ASSERT_EQ(::stat(folder.toUtf8().constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0700u);
        // A running operation's journal is not another's to settle.
        EXPECT_FALSE(JournalFile::takeOver(path, kLargestDataFile));
        const auto read = [&] {
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            return decodeJournalFile(file.readAll());
        };
        EXPECT_EQ(read(), record);

        entry->enterSecondPhase();
        record.secondPhase = true;
        EXPECT_EQ(read(), record);
        entry.reset();
        // Kept for the next operation, holding nothing to settle.
        EXPECT_EQ(journalsIn(folder), names);
        EXPECT_FALSE(read());
    }
    EXPECT_TRUE(journalsIn(folder).isEmpty());
}

TEST(FileOperationJournal, AJournalLeftByAnEndedProcessCanBeTakenOver)
{
    TempTree tree;
    const QString path = tree.path("operation-X.journal");
    {
        JournalFile held = JournalFile::create(path, "record\n");
        held.overwrite(7, "second-phase\n");
        held.flushData();
    }  // closed without removal, as a killed process leaves it
    std::optional<JournalFile> taken = JournalFile::takeOver(path, kLargestDataFile);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->bytes(), "record\nsecond-phase\n");
    EXPECT_TRUE(taken->remove());
    EXPECT_FALSE(JournalFile::takeOver(path, kLargestDataFile));
}

class AJournal : public testing::Test {
protected:
    TempTree tree;
    SequentialUuidSource uuids;
    const QString folder = tree.path("state");
    FileOperationJournal journal {folder, uuids};
};

// Each running operation has a file of its own; an ended one's file serves
// the next, so a file is made only when all are in use.
TEST_F(AJournal, OperationsAtOnceKeepTheirOwnRecords)
{
    journal.prepare();
    const QStringList prepared = journalsIn(folder);
    ASSERT_EQ(prepared.size(), 1);
    EXPECT_EQ(recordsIn(folder), std::multiset<QString>({""}));

    auto first = journal.begin(copying("/a"));
    EXPECT_EQ(journalsIn(folder), prepared);
    auto second = journal.begin(copying("/b"));
    EXPECT_EQ(recordsIn(folder), std::multiset<QString>({"/a", "/b"}));
    first.reset();
    EXPECT_EQ(recordsIn(folder), std::multiset<QString>({"", "/b"}));
    // Too big for the file as made: it grows, and a small record after it
    // is read whole.
    auto third = journal.begin(copying(QString(300, 'c'), 1000));
    EXPECT_EQ(recordsIn(folder), std::multiset<QString>({QString(300, 'c'), "/b"}));
    third.reset();
    third = journal.begin(copying("/d"));
    EXPECT_EQ(recordsIn(folder), std::multiset<QString>({"/d", "/b"}));
    EXPECT_EQ(journalsIn(folder).size(), 2);
    second.reset();
    third.reset();
    EXPECT_EQ(recordsIn(folder), std::multiset<QString>({"", ""}));
}

TEST_F(AJournal, OperationsOnSeveralThreadsEndWithNothingToSettle)
{
    journal.prepareInBackground();
    std::vector<std::thread> workers;
    for (int worker = 0; worker < 4; ++worker) {
        workers.emplace_back([this, worker] {
            for (int i = 0; i < 20; ++i)
                journal.begin(copying(QStringLiteral("/w%1/%2").arg(worker).arg(i)));
        });
    }
    for (std::thread &worker : workers)
        worker.join();
    const std::multiset<QString> records = recordsIn(folder);
    EXPECT_GE(records.size(), 1u);
    EXPECT_LE(records.size(), 5u);  // one per worker, and the prepared one
    EXPECT_EQ(records.count(QString()), records.size());
}

// A journal that cannot be written says so, naming its folder: the caller
// decides whether its operation may go on without a record.
TEST(FileOperationJournal, AnUnwritableJournalFailsNamingItsFolder)
{
    RecordingSystemLog log;
    LogDestinationOverride route {log};
    TempTree tree {{"state", "a file where the folder should be"}};
    SequentialUuidSource uuids;
    FileOperationJournal journal(tree.path("state"), uuids);
    journal.prepare();
    try {
        journal.begin(copying("/a"));
        ADD_FAILURE() << "a record that was never written was begun";
    } catch (const JournalFailure &failure) {
        EXPECT_EQ(failure.folder(), tree.path("state"));
        EXPECT_EQ(failure.error().code, ENOTDIR);
    }
    const QStringList messages = log.messages(QStringLiteral("FileSystem"));
    ASSERT_EQ(messages.size(), 2) << messages.join("\n").toStdString();
    EXPECT_TRUE(messages.at(1).contains("Cannot make a file to record the operation in"));
    EXPECT_EQ(tree.read("state"), "a file where the folder should be");
}

}  // namespace
