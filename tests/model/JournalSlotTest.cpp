#include "model/operations/JournalSlot.h"

#include <gtest/gtest.h>

namespace {

TEST(JournalSlot, AFileOfAnEarlierVersionIsStillRead)
{
    OperationJournalRecord record;
    record.kind = JournalKind::batchRename;
    record.started = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC);
    record.items = {{"/a/x", "/a/y", "/a/x.U.tmp"}};
    EXPECT_EQ(decodeJournalFile(encodeJournalRecord(record)), record);
    record.secondPhase = true;
    EXPECT_EQ(decodeJournalFile(encodeJournalRecord(record)), record);
}

TEST(JournalSlot, NoRecordInWhatNoOperationWrote)
{
    QByteArray noise(kJournalSlotSize, '\0');
    for (qsizetype i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 131) ^ (i >> 7));
    for (const QByteArray &bytes :
         {QByteArray(), QByteArray("MLJSLOT1"), QByteArray(kJournalSlotSize, '\0'), noise,
          emptyJournalSlot(), emptyJournalSlot().left(kJournalHeaderSize + 512)})
        EXPECT_FALSE(decodeJournalFile(bytes)) << bytes.size();
}

TEST(JournalSlot, AHeaderReadsBackAndAChangedByteSpoilsIt)
{
    const JournalSlotHeader header {7, JournalSlotState::secondPhase, 1234,
                                    journalPayloadDigest("payload")};
    const QByteArray bytes = encodeJournalSlotHeader(header);
    ASSERT_EQ(bytes.size(), kJournalHeaderSize);
    EXPECT_EQ(decodeJournalSlotHeader(bytes), header);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        QByteArray changed = bytes;
        changed[i] = char(changed[i] ^ 0x10);
        EXPECT_FALSE(decodeJournalSlotHeader(changed)) << i;
    }
}

}  // namespace
