#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One item of a multi-item file operation, with every name the operation may
// give it on the way. The temporary names carry fresh UUIDs, so nothing but
// this operation can have made an item under one of them.
struct JournalItem {
    QString source;  // the item as it was (a batch rename's old path, a trashed item)
    QString destination;  // where it goes; empty for the Trash
    // The hidden name its copy is built under (copy, move across file
    // systems), or a batch rename's temporary name.
    QString temporary;
    // Move across file systems: the source's hidden name while it is removed.
    QString aside;
    // Move across file systems: the hidden name a copy brought back to the
    // source is built under, when the source could not be removed.
    QString returning;
    // The destination's own item goes to the Trash first (a transfer that
    // replaces): finding both in place then means the step never started.
    bool replaces = false;
    // The operation reached that step: noted just before the item in the
    // way goes to the Trash. In a record that notes it (notesTrashing), an
    // item without it never went there.
    bool trashing = false;
    // When that note was written, in UTC ("2026-12-14T12:45:02Z"): the
    // operation's own Trash record of the item names a moment just after
    // it, and one naming a later moment is someone else's. The previous
    // version wrote local time without a zone, as the Trash dates its
    // records ("2026-12-14T13:45:02"), kept as written. Empty in records of
    // earlier versions.
    QString trashingAt;
    // Where that item went in the Trash, noted once it is there: found by
    // this name, never by a date the Trash writes in local time.
    QString trashedAs;
    // The DeletionDate its Trash record carries, as written: an item the
    // user trashes later may take the same name there, never this record.
    // Empty in records of earlier versions.
    QString trashedOn;
    // Move across file systems, undone: the item goes back the same way,
    // its copy built under `returning` and the destination's item set aside
    // under `temporary`; when that cannot be removed, a copy is brought back
    // to the destination under this hidden name beside it. Empty in records
    // of earlier versions.
    QString undoReturning;

    friend bool operator==(const JournalItem &, const JournalItem &) = default;
};

enum class JournalKind { copy, move, batchRename, trash };

// What a running operation is about to do, written before its first step so
// that the next start can finish or undo what a killed one left.
struct OperationJournalRecord {
    JournalKind kind = JournalKind::copy;
    QDateTime started;  // UTC, to the second
    QList<JournalItem> items;
    // A batch rename whose items have all left their old names.
    bool secondPhase = false;
    // Each item in the way is noted (`JournalItem::trashing`) before it goes
    // to the Trash. Records of earlier versions noted only where it went, so
    // an item of theirs without a note may have gone there all the same.
    bool notesTrashing = false;

    friend bool operator==(const OperationJournalRecord &, const OperationJournalRecord &)
        = default;
};

// The journal file: one line of JSON, then the line of secondPhaseLine() once
// a batch rename enters its second phase, and for each item in the way a
// trashingLine before it goes to the Trash and a trashedLine once it is there
// (appended, so the first line is never rewritten). Only whole lines count.
QByteArray encodeJournalRecord(const OperationJournalRecord &record);
QByteArray secondPhaseLine();
// The item in the way of item `index` of the record is about to go to the
// Trash; noted at `at` (a UTC stamp; none when empty).
QByteArray trashingLine(qsizetype index, const QString &at = {});
// It went to the Trash as `trashedPath`, with a record dated `recordDate`
// (as written; none when empty).
QByteArray trashedLine(qsizetype index, const QString &trashedPath, const QString &recordDate = {});
// None when the first line is not a whole record (a write cut short).
std::optional<OperationJournalRecord> decodeJournalRecord(const QByteArray &bytes);
// The items' hidden names (temporary, aside, returning, undoReturning)
// written in `text`,
// a record's bytes that may be cut or spoilt anywhere: every absolute path
// that can still be read whole, once each, in order.
QStringList hiddenNamesInRecordText(const QByteArray &text);
