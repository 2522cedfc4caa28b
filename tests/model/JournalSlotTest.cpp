/*
 * Checks the journal slot encoding. A bare encoded record decodes on its own, and bytes that no
 * write produced decode to nothing. A slot header round-trips and rejects any single changed byte.
 * readJournalFile tells a cut-off write, which yields neither record nor damage, apart from
 * damage. Slots are built by hand: emptyJournalSlot, then a payload at kJournalPayloadOffset, then
 * a header at journalHeaderOffset of its number.
 */
#include "model/operations/JournalSlot.h"

#include <gtest/gtest.h>

namespace {

TEST(JournalSlot, AFileOfAnEarlierVersionIsStillRead)
{
    // A record encoded alone, with no slot around it, must decode back equal both before and after
    // secondPhase is set, so that flag survives the round trip.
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
    // A full-size slot filled with a byte pattern that is not all zeros, showing that content of
    // the right size alone is not taken as a record.
    QByteArray noise(kJournalSlotSize, '\0');
    for (qsizetype i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 131) ^ (i >> 7));
    // Empty input, a short text, zeros, the pattern, an empty slot, and an empty slot cut off
    // after its header area all give no record.
    for (const QByteArray &bytes :
         {QByteArray(), QByteArray("MLJSLOT1"), QByteArray(kJournalSlotSize, '\0'), noise,
          emptyJournalSlot(), emptyJournalSlot().left(kJournalHeaderSize + 512)})
        EXPECT_FALSE(decodeJournalFile(bytes)) << bytes.size();
}

TEST(JournalSlot, AHeaderReadsBackAndAChangedByteSpoilsIt)
{
    // A header with a number, a state, a payload length and the digest of its payload.
    const JournalSlotHeader header {7, JournalSlotState::secondPhase, 1234,
                                    journalPayloadDigest("payload")};
    const QByteArray bytes = encodeJournalSlotHeader(header);
    ASSERT_EQ(bytes.size(), kJournalHeaderSize);
    EXPECT_EQ(decodeJournalSlotHeader(bytes), header);
    // Flipping bit 0x10 of each byte in turn must make decoding fail, so no byte of the header
    // goes unchecked.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        QByteArray changed = bytes;
        changed[i] = char(changed[i] ^ 0x10);
        EXPECT_FALSE(decodeJournalSlotHeader(changed)) << i;
    }
}

// What the program's own writes leave, cut off at any point, reads as no
// record; anything else is damage, which the sweep keeps and reports.
TEST(JournalSlot, DamageIsToldFromWhatACutOffWriteLeaves)
{
    OperationJournalRecord record;
    record.started = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC);
    record.items = {{"/a/x", "/b/x", "/b/.x.U.tmp"}};
    const QByteArray payload = encodeJournalRecord(record);
    // Builds a complete slot by hand: the payload first at its fixed offset, then header number 2
    // carrying the payload's size and digest, so readJournalFile finds the record.
    QByteArray running = emptyJournalSlot();
    running.replace(kJournalPayloadOffset, payload.size(), payload);
    const JournalSlotHeader header {2, JournalSlotState::running, quint64(payload.size()),
                                    journalPayloadDigest(payload)};
    running.replace(journalHeaderOffset(2), kJournalHeaderSize, encodeJournalSlotHeader(header));
    ASSERT_EQ(readJournalFile(running).record, record);
    QByteArray unflushed = running;  // the header reached the disk, its record not
    // One changed payload byte no longer matches the digest. This reads as a write whose payload
    // never landed, so it gives no record and no damage.
    unflushed[kJournalPayloadOffset + 2] = 'X';

    // Each pair is an input and whether damage is expected. Cuts of a bare record, zeros and a
    // digest mismatch pass as interrupted writes. A header cut short, a payload one byte short
    // under a complete header, a header area holding only text, and a bare record with a line end
    // after lost bytes count as damage.
    const QList<std::pair<QByteArray, bool>> cases {
        {QByteArray(), false},
        {QByteArray(kJournalSlotSize, '\0'), false},
        {emptyJournalSlot(), false},
        {unflushed, false},
        {payload.left(payload.size() - 1), false},  // an earlier version's line, cut
        {running.left(kJournalHeaderSize - 1), true},
        {running.left(kJournalPayloadOffset + payload.size() - 1), true},
        {"MLJSLOT1 and then nothing of a header", true},
        {payload.left(payload.size() - 4) + "\n", true},
    };
    for (const auto &[bytes, damaged] : cases) {
        const JournalFileContent content = readJournalFile(bytes);
        EXPECT_FALSE(content.record) << bytes.size();
        EXPECT_EQ(!content.damage.isEmpty(), damaged) << bytes.size();
    }
    // Even from a damaged slot, each item's third path is recovered, here the temporary name, so
    // it can be reported.
    EXPECT_EQ(hiddenNamesInDamagedJournal(running.left(kJournalPayloadOffset + payload.size() - 1)),
              QStringList {"/b/.x.U.tmp"});
}

}  // namespace
