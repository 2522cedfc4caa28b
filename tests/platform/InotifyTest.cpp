/*
 * Checks the inotify layer at two levels. encodeInotifyRecord and parseInotifyRecords must
 * round-trip records laid out as the kernel packs them, and a record cut short at the end must be
 * left out. The system Inotify from makeSystemInotify must report creations and paired renames.
 * Its addWatch must return a negated errno, a wake must end a read with no records, and a removed
 * watch must report only IN_IGNORED. maxUserWatches must read a limit file and give nullopt when
 * the file is missing, or holds text that is not a number or a negative number.
 */
#include "platform/watching/Inotify.h"

#include "support/LabeledRow.h"
#include "support/TempTree.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

using namespace std::chrono_literals;

// A row's records are encoded back to back into one buffer.
struct RecordsCase : LabeledRow {
    QList<InotifyRecord> records;
};

class InotifyRecords : public testing::TestWithParam<RecordsCase> { };

TEST_P(InotifyRecords, SurviveEncodingAndParsing)
{
    QByteArray bytes;
    for (const InotifyRecord &record : GetParam().records)
        bytes += encodeInotifyRecord(record);
    // The records must come back equal and in order, so each record's padded length has to be read
    // from its own header to find the next one.
    EXPECT_EQ(parseInotifyRecords(bytes), GetParam().records);
}

// Records with no name carry an empty name. The raw-bytes name must come back byte for byte, not
// decoded. The two rename records share cookie 77.
INSTANTIATE_TEST_SUITE_P(
    Records, InotifyRecords,
    testing::Values(RecordsCase {"FolderItself", {{3, IN_DELETE_SELF, 0, {}}}},
                    RecordsCase {"NameWithPadding", {{1, IN_CREATE | IN_ISDIR, 0, "name"}}},
                    // A name as long as the header still needs a terminating zero.
                    RecordsCase {"NameAsLongAsTheHeader", {{1, IN_CREATE, 0, "sixteen-bytes-xx"}}},
                    RecordsCase {"RawBytesName", {{1, IN_DELETE, 0, "caf\xc3\xa9\xff"}}},
                    RecordsCase {"LostQueue", {{-1, IN_Q_OVERFLOW, 0, {}}}},
                    RecordsCase {"PairedRename",
                                 {{2, IN_MOVED_FROM, 77, "old"}, {2, IN_MOVED_TO, 77, "new"}}}),
    rowName);

TEST(InotifyRecords, ARecordCutShortIsLeftOut)
{
    const QByteArray whole = encodeInotifyRecord({1, IN_CREATE, 0, "a"});
    // chopped(4) drops the last 4 bytes, so the second header promises more name than follows;
    // only the first, whole record is kept.
    const QByteArray cut = encodeInotifyRecord({1, IN_CREATE, 0, "longer-name"}).chopped(4);
    EXPECT_EQ(parseInotifyRecords(QByteArray(whole + cut)),
              QList<InotifyRecord>({{1, IN_CREATE, 0, "a"}}));
    // Ten bytes are fewer than one 16-byte header, so nothing is parsed.
    EXPECT_EQ(parseInotifyRecords(whole.first(10)), QList<InotifyRecord>());
}

TEST(Inotify, ReadsTheRecordsOfAWatchedFolder)
{
    TempTree tree {{"old", ""}};
    const std::unique_ptr<Inotify> inotify = makeSystemInotify();
    ASSERT_NE(inotify, nullptr);
    // A negative result would be an error, so the watch descriptor is checked before use.
    const int wd = inotify->addWatch(QFile::encodeName(tree.root()), folderEntryEvents);
    ASSERT_GE(wd, 0);

    tree.addFile("new");
    QFile::rename(tree.path("old"), tree.path("renamed"));
    // All three changes are made before the read, so their records are already queued when it is
    // called with no timeout.
    const QList<InotifyRecord> records = inotify->read(std::nullopt);

    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[0], (InotifyRecord {wd, IN_CREATE, 0, "new"}));
    EXPECT_EQ(records[1].mask, uint32_t(IN_MOVED_FROM));
    EXPECT_EQ(records[2].mask, uint32_t(IN_MOVED_TO));
    // The two halves of one rename carry the same cookie, which is how they are paired.
    EXPECT_EQ(records[1].cookie, records[2].cookie);
    EXPECT_EQ(records[2].name, "renamed");
}

TEST(Inotify, AnAbsentFolderCannotBeWatched)
{
    TempTree tree {{"file", ""}};
    const std::unique_ptr<Inotify> inotify = makeSystemInotify();
    // Failures come back as the negated errno, not as -1, so the reason can be told apart.
    EXPECT_EQ(inotify->addWatch(QFile::encodeName(tree.path("missing")), folderEntryEvents),
              -ENOENT);
    EXPECT_EQ(inotify->addWatch(QFile::encodeName(tree.path("file")), folderEntryEvents), -ENOTDIR);
}

TEST(Inotify, AWakeEndsAReadWithoutRecords)
{
    const std::unique_ptr<Inotify> inotify = makeSystemInotify();
    // The wake comes before the read, so the read with no timeout returns empty instead of
    // waiting, and the zero-timeout read after it finds nothing either.
    inotify->wake();
    EXPECT_EQ(inotify->read(std::nullopt), QList<InotifyRecord>());
    EXPECT_EQ(inotify->read(0ms), QList<InotifyRecord>());
}

TEST(Inotify, ARemovedWatchReportsNoMore)
{
    TempTree tree;
    const std::unique_ptr<Inotify> inotify = makeSystemInotify();
    const int wd = inotify->addWatch(QFile::encodeName(tree.root()), folderEntryEvents);
    // Removing the watch queues IN_IGNORED for its descriptor; the file added afterwards produces
    // no record.
    inotify->removeWatch(wd);
    tree.addFile("after");
    EXPECT_EQ(inotify->read(0ms), QList<InotifyRecord>({{wd, IN_IGNORED, 0, {}}}));
}

struct LimitCase : LabeledRow {
    // A null content leaves the limit file uncreated.
    const char *content;  // null: no file
    std::optional<int> limit;
};

class MaxUserWatches : public testing::TestWithParam<LimitCase> { };

TEST_P(MaxUserWatches, ReadsTheLimitFile)
{
    TempTree tree;
    if (GetParam().content)
        tree.addFile("limit", GetParam().content);
    EXPECT_EQ(maxUserWatches(tree.path("limit")), GetParam().limit);
}

INSTANTIATE_TEST_SUITE_P(Limits, MaxUserWatches,
                         testing::Values(LimitCase {"Number", "192521\n", 192521},
                                         LimitCase {"Missing", nullptr, std::nullopt},
                                         LimitCase {"Garbage", "lots\n", std::nullopt},
                                         LimitCase {"Negative", "-1\n", std::nullopt}),
                         rowName);

}  // namespace
