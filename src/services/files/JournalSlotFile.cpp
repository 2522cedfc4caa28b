#include "services/files/JournalSlotFile.h"

JournalSlotFile::JournalSlotFile(JournalFile file)
    : m_file(std::move(file))
{
    m_header.generation = 1;  // as emptyJournalSlot() wrote it
}

JournalSlotFile JournalSlotFile::create(const QString &path, JournalFileCalls calls)
{
    return JournalSlotFile(JournalFile::create(path, emptyJournalSlot(), std::move(calls)));
}

void JournalSlotFile::record(const OperationJournalRecord &record)
{
    const QByteArray payload = encodeJournalRecord(record);
    // The header that names it comes after, in the same flush: until both
    // are on the disk the record reads as never written, and the operation
    // has not started.
    m_file.overwrite(kJournalPayloadOffset, payload);
    m_header.payloadSize = quint64(payload.size());
    m_digest = std::make_unique<QCryptographicHash>(kJournalPayloadHash);
    m_digest->addData(payload);
    m_header.payloadDigest = journalPayloadDigest(*m_digest);
    writeHeader(record.secondPhase ? JournalSlotState::secondPhase : JournalSlotState::running);
    m_file.flushData();
}

void JournalSlotFile::enterSecondPhase()
{
    writeHeader(JournalSlotState::secondPhase);
    m_file.flushData();
}

void JournalSlotFile::noteTrashing(qsizetype index, const QDateTime &moment)
{
    // In UTC: the sweep compares it with the moment the Trash's local date
    // names, and a daylight-saving change between the two moves neither.
    appendNote(trashingLine(index, moment.toUTC().toString(Qt::ISODate)));
}

void JournalSlotFile::noteTrashed(qsizetype index, const TrashedItem &trashed)
{
    appendNote(trashedLine(index, trashed.path, trashed.recordDate));
}

void JournalSlotFile::appendNote(const QByteArray &line)
{
    m_file.overwrite(kJournalPayloadOffset + qint64(m_header.payloadSize), line);
    m_header.payloadSize += quint64(line.size());
    m_digest->addData(line);
    m_header.payloadDigest = journalPayloadDigest(*m_digest);
    writeHeader(m_header.state);
    m_file.flushData();
}

void JournalSlotFile::markEnded()
{
    writeHeader(JournalSlotState::ended);
}

void JournalSlotFile::writeHeader(JournalSlotState state)
{
    // Into the copy the last write did not use: that one stays whole.
    ++m_header.generation;
    m_header.state = state;
    m_file.overwrite(journalHeaderOffset(m_header.generation), encodeJournalSlotHeader(m_header));
}
