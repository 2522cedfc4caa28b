#pragma once

#include "model/operations/OperationJournalRecord.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QCryptographicHash>
#include <QString>
#include <QStringList>

#include <optional>

// A journal file kept for many operations and rewritten in place, so that
// recording one needs no new file (whose flush would commit the file
// system's journal, and so first wait for every other file's pending data).
//
// Layout: two copies of a 64-byte header, at 0 and at 512 (each in a sector
// of its own), then the record (encodeJournalRecord) at kJournalPayloadOffset.
// Each header write goes to the copy the last one did not use, so a write cut
// short (a crash) spoils at most the newer copy and the older one still tells
// the truth. The record is written before the header that names it; a header
// whose record does not match its digest was never flushed, so its operation
// never started.
enum class JournalSlotState : quint32 { ended = 0, running = 1, secondPhase = 2 };

struct JournalSlotHeader {
    quint64 generation = 0;  // one more at every header write; the newest whole copy counts
    JournalSlotState state = JournalSlotState::ended;
    quint64 payloadSize = 0;
    QByteArray payloadDigest;  // journalPayloadDigest of the record's bytes

    friend bool operator==(const JournalSlotHeader &, const JournalSlotHeader &) = default;
};

inline constexpr qint64 kJournalHeaderSize = 64;
inline constexpr qint64 kJournalPayloadOffset = 4096;
// Room for the record of a few hundred items; a bigger one grows the file.
inline constexpr qint64 kJournalSlotSize = 64 * 1024;

// Where the header of `generation` goes.
qint64 journalHeaderOffset(quint64 generation);
QByteArray journalPayloadDigest(QByteArrayView payload);
// The same of the bytes `hash` took so far (of kJournalPayloadHash); it can
// take more after.
inline constexpr QCryptographicHash::Algorithm kJournalPayloadHash = QCryptographicHash::Sha256;
QByteArray journalPayloadDigest(const QCryptographicHash &hash);
QByteArray encodeJournalSlotHeader(const JournalSlotHeader &header);
// None when `bytes` is not a whole header (torn, or never written).
std::optional<JournalSlotHeader> decodeJournalSlotHeader(QByteArrayView bytes);
// A new slot: generation 1, ended, kJournalSlotSize bytes.
QByteArray emptyJournalSlot();
// How many of a slot's bytes readJournalFile needs, from its first
// kJournalPayloadOffset bytes: up to the end of the record its newest whole
// header names. A slot keeps the size of the longest record it ever held, so
// this can be far less than the file. None when neither copy of the header
// is whole.
std::optional<quint64> journalSlotExtent(const QByteArray &head);

// What a journal file holds.
struct JournalFileContent {
    // The record of an operation that did not end; none when it ended, or
    // when its record was never whole (written before its operation began).
    std::optional<OperationJournalRecord> record;
    // Why the file cannot be read as a journal, for the log: neither copy of
    // its header is whole, its record is cut short or does not decode. Empty
    // when it can be read. Nothing of the program leaves such a file, so its
    // operation may have left items the file no longer tells.
    QString damage;
};

// Reads a slot, or the one-line file of earlier versions. A file of no
// bytes but zeros (or none) is what a creation cut short leaves: no record,
// no damage.
JournalFileContent readJournalFile(const QByteArray &bytes);
// The record of readJournalFile.
std::optional<OperationJournalRecord> decodeJournalFile(const QByteArray &bytes);
// The hidden names (temporary, set-aside, returning) that can still be made
// out in a file readJournalFile finds damaged, in its record's place when a
// header names one: what its operation may have left, to be reported, never
// to be removed on such evidence.
QStringList hiddenNamesInDamagedJournal(const QByteArray &bytes);
