#include "model/operations/JournalSlot.h"

#include <QCryptographicHash>
#include <QtEndian>

#include <array>

namespace {

constexpr QByteArrayView kMagic = "MLJSLOT1";
constexpr qint64 kDigestSize = 16;
// The header's fields before its own digest.
constexpr qint64 kFieldsSize = kJournalHeaderSize - kDigestSize;
constexpr std::array<qint64, 2> kHeaderOffsets {0, 512};

template<typename T>
void put(QByteArray &bytes, qint64 offset, T value)
{
    qToLittleEndian(value, bytes.data() + offset);
}

template<typename T>
T take(QByteArrayView bytes, qint64 offset)
{
    return qFromLittleEndian<T>(bytes.data() + offset);
}

}  // namespace

qint64 journalHeaderOffset(quint64 generation)
{
    return kHeaderOffsets.at(generation % kHeaderOffsets.size());
}

QByteArray journalPayloadDigest(QByteArrayView payload)
{
    return QCryptographicHash::hash(payload, QCryptographicHash::Sha256).left(kDigestSize);
}

QByteArray encodeJournalSlotHeader(const JournalSlotHeader &header)
{
    QByteArray bytes(kJournalHeaderSize, '\0');
    bytes.replace(0, kMagic.size(), kMagic);
    put<quint64>(bytes, 8, header.generation);
    put<quint32>(bytes, 16, quint32(header.state));
    put<quint64>(bytes, 24, header.payloadSize);
    bytes.replace(32, kDigestSize, header.payloadDigest.leftJustified(kDigestSize, '\0', true));
    bytes.replace(kFieldsSize, kDigestSize, journalPayloadDigest(bytes.left(kFieldsSize)));
    return bytes;
}

std::optional<JournalSlotHeader> decodeJournalSlotHeader(QByteArrayView bytes)
{
    if (bytes.size() < kJournalHeaderSize || !bytes.startsWith(kMagic)
        || bytes.sliced(kFieldsSize, kDigestSize) != journalPayloadDigest(bytes.first(kFieldsSize)))
        return std::nullopt;
    const quint32 state = take<quint32>(bytes, 16);
    if (state > quint32(JournalSlotState::secondPhase))
        return std::nullopt;
    return JournalSlotHeader {take<quint64>(bytes, 8), JournalSlotState(state),
                              take<quint64>(bytes, 24),
                              bytes.sliced(32, kDigestSize).toByteArray()};
}

QByteArray emptyJournalSlot()
{
    QByteArray bytes(kJournalSlotSize, '\0');
    const JournalSlotHeader header {1, JournalSlotState::ended, 0, journalPayloadDigest({})};
    bytes.replace(journalHeaderOffset(header.generation), kJournalHeaderSize,
                  encodeJournalSlotHeader(header));
    return bytes;
}

std::optional<OperationJournalRecord> decodeJournalFile(const QByteArray &bytes)
{
    // Earlier versions wrote one file per operation: a line of JSON.
    if (bytes.startsWith('{'))
        return decodeJournalRecord(bytes);
    std::optional<JournalSlotHeader> newest;
    for (const qint64 offset : kHeaderOffsets) {
        const auto header = decodeJournalSlotHeader(bytes.mid(offset, kJournalHeaderSize));
        if (header && (!newest || header->generation > newest->generation))
            newest = header;
    }
    if (!newest || newest->state == JournalSlotState::ended)
        return std::nullopt;
    const QByteArray payload = bytes.mid(kJournalPayloadOffset, qint64(newest->payloadSize));
    if (payload.size() != qint64(newest->payloadSize)
        || journalPayloadDigest(payload) != newest->payloadDigest)
        return std::nullopt;
    std::optional<OperationJournalRecord> record = decodeJournalRecord(payload);
    if (record)
        record->secondPhase = newest->state == JournalSlotState::secondPhase;
    return record;
}
