#pragma once

#include "model/basics/LocalizedText.h"
#include "model/datafiles/LargestDataFile.h"
#include "model/operations/JournalSlot.h"
#include "model/operations/OperationJournalRecord.h"
#include "platform/files/JournalFile.h"

#include <QString>
#include <QStringList>

#include <chrono>

class Clock;
class FileOps;
class SettledJournals;
class Trash;

// What a sweep did: the steps taken and the items it could not settle (left
// as they were found), one text per item, for the log and the user.
struct SweepReport {
    QStringList settled;
    QStringList unsettled;
    // The items a transfer that replaced them had sent to the Trash and that
    // could not be put back in their place: for each, a sentence saying
    // where it is.
    QList<LocalizedText> notPutBack;
    // The journals of operations settled as far as the disk allowed that
    // could not be removed (a read-only state folder): kept, and gone
    // through again at the next start.
    QStringList keptJournals;
    // The journals of operations settled in full now that could not be
    // removed: kept, never acted on again, and removed at a start that can
    // (which the starts before it only log).
    QStringList keptSettled;

    bool isEmpty() const
    {
        return settled.isEmpty() && unsettled.isEmpty() && notPutBack.isEmpty()
            && keptJournals.isEmpty() && keptSettled.isEmpty();
    }
};

// At start-up: finishes or undoes what operations killed part-way left, from
// the journals in `folder` that no running process holds (see
// FileOperationJournal). It touches only the items a journal names, and
// removes only what the operation itself made: its temporary names, which
// carry fresh UUIDs, a set-aside original or a source whose copy is proven
// whole (byte for byte), and a Trash record of its own without its item
// (empty or torn too, when its name and time are the item's), the record of
// an item being deleted as well as of one a transfer replaces. An item that
// a transfer was to replace and that it had sent to the Trash goes back to
// its name when neither it nor its replacement is there: found by the name
// and record date the journal noted for it in the Trash (a record there of
// another date is a later trash of the user's, and stays); in a journal cut
// off between the trash and that note, as the one item of its path whose
// record's date names a moment between the note that it was about to go and
// kOwnTrashDelay after it (one trashed later is the user's, and stays); in
// an older journal that noted neither, as the one item of its path in the
// Trash since the operation began. One whose name is left empty is said in
// `notPutBack`, with the items of its path the Trash took since the
// operation began (under any name, dated in any zone), or as not found when
// there are none. Nothing is taken out of the Trash for an item the journal
// says the operation never reached (no note that it was about to trash it),
// and nothing is said of it. Logs each
// step; a journal is removed once it has been gone through. One that opens
// only for reading is settled all the same; when it then cannot be removed
// it is kept. One settled in full is remembered in `settledFile` (a file of
// the program's cache) and reported in `keptSettled`: later starts only try
// to remove it, and log it, for what it tells may no longer be the
// operation's (an item put back and trashed again by the user takes the same
// name in the Trash). One that left something, or that cannot be
// remembered, is reported in `keptJournals` and gone through again at the
// next start, whose sweep finds done what this one did.
//
// Only regular files are read, never waited on: anything else named like a
// journal is logged and left. A journal that cannot be read is logged, set
// aside as its name + ".broken-" + stamp (the UTC time as
// 2026-01-02T03-04-05Z) and reported unsettled, with the hidden names that
// can still be made out in it and exist: nothing is removed on its word. Of
// a file of more than `largestJournal` bytes only the record its header
// names is read (a slot keeps the size of the longest record it held); when
// that record too is over the bound, or no header is whole, nothing more is
// read: it is set aside as its name + ".too-large-" + stamp and reported
// unsettled.
class JournalSweep {
public:
    // How long after its note of trashing the Trash may date the record of
    // an item the operation sent there: the note's flush and the move, on a
    // loaded disk. The note carries UTC; the record's local date is read as
    // the moment it names (momentOfStamp, its file's time settling an hour
    // a daylight-saving change repeated), so such a change between the two
    // moves neither edge. A trash that took longer leaves the item in the
    // Trash, and says so.
    static constexpr std::chrono::seconds kOwnTrashDelay {10};

    JournalSweep(FileOps &ops, Trash &trash, QString folder, QString settledFile,
                 const Clock &clock, qint64 largestJournal = kLargestDataFile,
                 JournalFileCalls calls = JournalFileCalls::real());

    SweepReport run();
    // Settles one operation's leftovers.
    SweepReport settle(const OperationJournalRecord &record);

private:
    // Settles what the journal `path` holds, then removes it: `content` read
    // from `journal`, the marks of those settled in full in `settled`.
    void settleJournal(JournalFile &journal, const QString &path, const JournalFileContent &content,
                       SettledJournals &settled, SweepReport &report);
    void settleCopy(const JournalItem &item, SweepReport &report);
    void settleMove(const JournalItem &item, SweepReport &report);
    void settleRename(const JournalItem &item, bool secondPhase, SweepReport &report);
    // A transfer that replaces: what its move of the item in the way to the
    // Trash left. That item goes back from the Trash when its name is empty.
    // A replaced item's name that is taken joins `inPlace`, as does one the
    // user trashed since a kill that may have cut its own trash short: the
    // Trash records of both that lack their item are the operation's.
    void settleReplaced(const JournalItem &item, const OperationJournalRecord &record,
                        QStringList &inPlace, SweepReport &report);
    // Says that the item a transfer replaced at `destination` is not back
    // in its place: to be looked for among the items of its path the Trash
    // took since `started`, or not found when it took none.
    void reportNotPutBack(const QString &destination, const QDateTime &started,
                          SweepReport &report);
    // Removes the Trash records of the items still at `paths` made since
    // `started`: moves to the Trash cut off before their items moved.
    void removeRecordsOfItemsInPlace(const QStringList &paths, const QDateTime &started,
                                     SweepReport &report);
    // Removes the operation's own hidden item at `path`, when there.
    void removeOwn(const QString &path, const QString &why, SweepReport &report);
    // Removes a source whose copy at `copy` is whole, through a hidden name.
    void finishMove(const JournalItem &item, SweepReport &report);
    bool exists(const QString &path) const;
    // Renames the journal `path` to path + "." + reason + "-" + stamp, out of
    // the journals' names; returns where it is kept (`path` when the rename
    // failed, which is logged).
    QString setAside(const QString &path, const QString &reason);
    // Sets aside a journal too large to read, and reports it.
    // Reads only the record of a journal taken over unread; false, having
    // read no more than its headers, when that record is over the bound too.
    // Throws SysError.
    bool readRecordWithinBound(JournalFile &journal) const;
    void keepTooLarge(const QString &path, qint64 size, SweepReport &report);
    // Sets aside a journal that cannot be read and reports what it left.
    void keepDamaged(const QString &path, const QByteArray &bytes, const QString &damage,
                     SweepReport &report);

    FileOps &m_ops;
    Trash &m_trash;
    QString m_folder;
    QString m_settledFile;
    const Clock &m_clock;
    qint64 m_largestJournal;
    JournalFileCalls m_calls;
};
