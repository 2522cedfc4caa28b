#include "services/files/FileOperationJournal.h"

#include "platform/files/JournalFile.h"

#include "support/SequentialUuidSource.h"
#include "support/TempTree.h"

#include <QDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QStringList journalsIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

TEST(FileOperationJournal, HoldsAPrivateRecordWhileTheOperationRuns)
{
    ::umask(022);
    TempTree tree;
    SequentialUuidSource uuids;
    const QString folder = tree.path("state/marrowlight");
    FileOperationJournal journal(folder, uuids);
    OperationJournalRecord record;
    record.kind = JournalKind::batchRename;
    record.started = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC);
    record.items = {{"/a/x", "/a/y", "/a/x.U.tmp"}};

    journal.begin(record);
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
    EXPECT_FALSE(JournalFile::takeOver(path));

    journal.enterSecondPhase();
    journal.end();
    EXPECT_TRUE(journalsIn(folder).isEmpty());
}

TEST(FileOperationJournal, AJournalLeftByAnEndedProcessCanBeTakenOver)
{
    TempTree tree;
    const QString path = tree.path("operation-X.journal");
    {
        JournalFile held = JournalFile::create(path, "record\n");
        held.append("second-phase\n");
    }  // closed without removal, as a killed process leaves it
    std::optional<JournalFile> taken = JournalFile::takeOver(path);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->bytes(), "record\nsecond-phase\n");
    EXPECT_TRUE(taken->remove());
    EXPECT_FALSE(JournalFile::takeOver(path));
}

}  // namespace
