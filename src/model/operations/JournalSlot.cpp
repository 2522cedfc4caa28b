#include "model/operations/JournalSlot.h"

#include <QCryptographicHash>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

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
    return QCryptographicHash::hash(payload, kJournalPayloadHash).left(kDigestSize);
}

QByteArray journalPayloadDigest(const QCryptographicHash &hash)
{
    // Computed on a copy of its state: the hash goes on taking bytes.
    return hash.result().left(kDigestSize);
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

namespace {

// The whole copies of the header in `bytes`, the newest first.
std::vector<JournalSlotHeader> wholeHeaders(const QByteArray &bytes)
{
    std::vector<JournalSlotHeader> headers;
    for (const qint64 offset : kHeaderOffsets) {
        if (auto header = decodeJournalSlotHeader(bytes.mid(offset, kJournalHeaderSize)))
            headers.push_back(std::move(*header));
    }
    std::ranges::sort(headers, std::ranges::greater(), &JournalSlotHeader::generation);
    return headers;
}

// The newest whole copy of the header in `bytes`.
std::optional<JournalSlotHeader> newestHeader(const QByteArray &bytes)
{
    std::vector<JournalSlotHeader> headers = wholeHeaders(bytes);
    if (headers.empty())
        return std::nullopt;
    return std::move(headers.front());
}

JournalFileContent damaged(const char *why)
{
    return {std::nullopt, QString::fromLatin1(why)};
}

}  // namespace

std::optional<quint64> journalSlotExtent(const QByteArray &head)
{
    const std::optional<JournalSlotHeader> newest = newestHeader(head);
    if (!newest)
        return std::nullopt;
    // A spoilt size cannot wrap around to a small one.
    if (newest->payloadSize > std::numeric_limits<quint64>::max() - kJournalPayloadOffset)
        return std::numeric_limits<quint64>::max();
    return kJournalPayloadOffset + newest->payloadSize;
}

JournalFileContent readJournalFile(const QByteArray &bytes)
{
    if (std::ranges::all_of(bytes, [](char byte) { return byte == '\0'; }))
        return {};
    // Earlier versions wrote one file per operation: a line of JSON, whole
    // only with its line break.
    if (bytes.startsWith('{')) {
        if (!bytes.contains('\n'))
            return {};
        std::optional<OperationJournalRecord> record = decodeJournalRecord(bytes);
        return record ? JournalFileContent {std::move(record), {}}
                      : damaged("its record does not decode");
    }
    const std::vector<JournalSlotHeader> headers = wholeHeaders(bytes);
    if (headers.empty())
        return damaged("neither copy of its header is whole");
    for (const JournalSlotHeader &header : headers) {
        if (header.state == JournalSlotState::ended)
            return {};
        const QByteArray payload = bytes.mid(kJournalPayloadOffset, qint64(header.payloadSize));
        // The record is written within bytes the file already has, or grows
        // it before its header is written: a file too short for it was cut.
        if (payload.size() != qint64(header.payloadSize))
            return damaged("it ends before the record its header names");
        // The header reached the disk, its bytes not: a record never begun,
        // or a note appended to the record the older header names, whose
        // bytes are still there.
        if (journalPayloadDigest(payload) != header.payloadDigest)
            continue;
        std::optional<OperationJournalRecord> record = decodeJournalRecord(payload);
        if (!record)
            return damaged("its record does not decode");
        record->secondPhase = header.state == JournalSlotState::secondPhase;
        return {std::move(record), {}};
    }
    return {};
}

std::optional<OperationJournalRecord> decodeJournalFile(const QByteArray &bytes)
{
    return readJournalFile(bytes).record;
}

QStringList hiddenNamesInDamagedJournal(const QByteArray &bytes)
{
    // Past the record a file reused for many operations holds the rest of
    // longer, older ones.
    QByteArray place = bytes;
    if (const std::optional<JournalSlotHeader> header = newestHeader(bytes))
        place = bytes.mid(kJournalPayloadOffset, qint64(header->payloadSize));
    return hiddenNamesInRecordText(place);
}
