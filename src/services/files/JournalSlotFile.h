#pragma once

#include "model/operations/JournalSlot.h"
#include "platform/files/JournalFile.h"
#include "platform/files/TrashedItem.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QString>

#include <memory>

// One journal file (see JournalSlot) that holds the record of one operation
// at a time, made once and rewritten in place for each. Locked while it is
// open, so no other process settles it; used by one thread at a time.
class JournalSlotFile {
public:
    // Creates the file at `path`, empty, flushed with its folder. Throws
    // SysError; then nothing stays.
    static JournalSlotFile create(const QString &path,
                                  JournalFileCalls calls = JournalFileCalls::real());

    // Writes `record` as the running operation's and flushes it. Throws
    // SysError; the file may then hold anything, and should go.
    void record(const OperationJournalRecord &record);
    // Marks the record's batch rename as in its second phase, flushed.
    // Throws SysError.
    void enterSecondPhase();
    // Notes that the item in the way of item `index` of the record is about
    // to go to the Trash, at `moment`, flushed before it goes: a record
    // without this note tells the sweep that the item was never sent there.
    // Throws SysError.
    void noteTrashing(qsizetype index, const QDateTime &moment);
    // Notes where that item went in the Trash, flushed. Throws SysError.
    void noteTrashed(qsizetype index, const TrashedItem &trashed);
    // Marks the record as ended. Not flushed: were that lost in a crash, the
    // sweep would find the items done and nothing of the operation's own to
    // remove. Throws SysError.
    void markEnded();
    // Removes the file and lets it go; never throws.
    void remove() { m_file.remove(); }

    const JournalFile &file() const { return m_file; }

private:
    explicit JournalSlotFile(JournalFile file);
    void writeHeader(JournalSlotState state);
    // Appends `line` to the record, then the header that names it, flushed.
    // Both copies of the header share a page of the disk that the record's
    // lines do not: unflushed, a second note's header would overwrite the
    // copy the last flush left whole, and a crash that kept that page but
    // lost the lines would leave no header whose record is whole, the
    // operation read as never begun. A crash during the note leaves the
    // header before it, whose record is still whole (what follows it was
    // only appended). One flush per note, small next to a copy.
    void appendNote(const QByteArray &line);

    JournalFile m_file;
    JournalSlotHeader m_header;
    // Of the record's bytes so far, so a note does not hash it all again.
    std::unique_ptr<QCryptographicHash> m_digest;
};
