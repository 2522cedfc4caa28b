#include "model/operations/OperationJournalRecord.h"

#include "support/LabeledRow.h"

#include <gtest/gtest.h>

namespace {

OperationJournalRecord sample()
{
    OperationJournalRecord record;
    record.kind = JournalKind::move;
    record.started = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC);
    record.items
        = {{"/a/x \"q\"\n.txt", "/b/x.txt", "/b/.x.txt.U.tmp", "/a/.x.U.tmp", "/a/.x.V.tmp", true},
           {QStringLiteral("/a/\u65E5"), "/b/\u65E5", "/b/.t", {}, {}, false}};
    record.items[0].undoReturning = "/b/.x.txt.W.tmp";
    return record;
}

TEST(OperationJournalRecord, ReadsBackWhatItWrote)
{
    for (const JournalKind kind :
         {JournalKind::copy, JournalKind::move, JournalKind::batchRename, JournalKind::trash}) {
        OperationJournalRecord record = sample();
        record.kind = kind;
        EXPECT_EQ(decodeJournalRecord(encodeJournalRecord(record)), record);
    }
}

TEST(OperationJournalRecord, TheSecondPhaseIsALineAppended)
{
    OperationJournalRecord record = sample();
    record.kind = JournalKind::batchRename;
    const QByteArray first = encodeJournalRecord(record);
    EXPECT_FALSE(decodeJournalRecord(first)->secondPhase);
    EXPECT_TRUE(decodeJournalRecord(first + secondPhaseLine())->secondPhase);
    // Half an appended line was not yet written: still the first phase.
    EXPECT_FALSE(decodeJournalRecord(first + secondPhaseLine().left(4))->secondPhase);
}

struct TrashingNoteCase : LabeledRow {
    QByteArray line;  // appended to the record
    QString at;  // the time it is read with
};

class NoteOfTrashing : public testing::TestWithParam<TrashingNoteCase> { };

// A note that an item is about to go to the Trash reads back with its time
// as written: the sweep tells today's UTC from the previous version's local
// time, which it still settles.
TEST_P(NoteOfTrashing, ReadsBackWithItsTimeAsWritten)
{
    OperationJournalRecord record = sample();
    record.kind = JournalKind::copy;
    record.notesTrashing = true;
    const std::optional<OperationJournalRecord> read
        = decodeJournalRecord(encodeJournalRecord(record) + GetParam().line);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->items[1].trashing);
    EXPECT_EQ(read->items[1].trashingAt, GetParam().at);
    record.items[1].trashing = true;
    record.items[1].trashingAt = GetParam().at;
    EXPECT_EQ(decodeJournalRecord(encodeJournalRecord(record)), read) << "not written as read";
}

INSTANTIATE_TEST_SUITE_P(
    Versions, NoteOfTrashing,
    testing::Values(TrashingNoteCase {"today", "{\"trashing\":1,\"at\":\"2026-12-14T12:45:02Z\"}\n",
                                      "2026-12-14T12:45:02Z"},
                    TrashingNoteCase {"previousVersionsLocalTime",
                                      "{\"trashing\":1,\"at\":\"2026-12-14T13:45:02\"}\n",
                                      "2026-12-14T13:45:02"},
                    TrashingNoteCase {"undated", "{\"trashing\":1}\n", ""}),
    rowName);

TEST(OperationJournalRecord, AFirstLineCutShortIsNoRecord)
{
    const QByteArray bytes = encodeJournalRecord(sample());
    for (const qsizetype size : {qsizetype(0), qsizetype(1), bytes.size() / 2, bytes.size() - 1})
        EXPECT_FALSE(decodeJournalRecord(bytes.left(size))) << size;
    EXPECT_FALSE(decodeJournalRecord("{\"kind\":\"fold\",\"started\":\"2026-01-02T03:04:05Z\","
                                     "\"items\":[]}\n"));
}

// A record spoilt part-way still shows every hidden name written whole
// before the damage, the undo's too: what a kill may have left, to report.
TEST(OperationJournalRecord, ASpoiltRecordStillShowsEveryHiddenNameBeforeTheDamage)
{
    const QByteArray bytes = encodeJournalRecord(sample());
    EXPECT_EQ(hiddenNamesInRecordText(bytes.left(bytes.indexOf("/b/.t"))),
              (QStringList {"/a/.x.U.tmp", "/a/.x.V.tmp", "/b/.x.txt.U.tmp", "/b/.x.txt.W.tmp"}));
}

}  // namespace
