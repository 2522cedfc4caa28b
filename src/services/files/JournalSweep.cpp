#include "services/files/JournalSweep.h"

#include "model/basics/FileNameStamp.h"
#include "model/files/Paths.h"
#include "model/operations/JournalSlot.h"
#include "platform/files/DataFileCalls.h"
#include "platform/files/FileOps.h"
#include "platform/files/JournalFile.h"
#include "platform/files/LocalDateStamp.h"
#include "platform/files/SameContent.h"
#include "platform/files/SysError.h"
#include "platform/files/Trash.h"
#include "services/files/FileOperationJournal.h"
#include "services/files/SettledJournals.h"
#include "services/logging/Log.h"

#include <optional>

namespace {

void logStep(const QString &message, LogLevel level = LogLevel::info)
{
    ML_LOG(LogCategory::fileSystem, message, level);
}

QString reasonOf(const SysError &error)
{
    return QString::fromUtf8(error.what());
}

// The replaced item at `destination` was not put back, and is to be looked
// for among `trashed` in the Trash.
LocalizedText leftInTrash(const QString &destination, const QStringList &trashed)
{
    return LocalizedText::fromKey(
        QStringLiteral(QT_TRID_NOOP("startup.sweep.replacedInTrash")),
        {LocalizedText::verbatimText(destination), LocalizedText::listOf(trashed)});
}

}  // namespace

JournalSweep::JournalSweep(FileOps &ops, Trash &trash, QString folder, QString settledFile,
                           const Clock &clock, qint64 largestJournal, JournalFileCalls calls)
    : m_ops(ops)
    , m_trash(trash)
    , m_folder(std::move(folder))
    , m_settledFile(std::move(settledFile))
    , m_clock(clock)
    , m_largestJournal(largestJournal)
    , m_calls(std::move(calls))
{ }

SweepReport JournalSweep::run()
{
    SweepReport report;
    SettledJournals settled(m_settledFile);
    for (const QString &name : DataFileCalls::names(m_folder)) {
        if (!FileOperationJournal::isJournalName(name))
            continue;
        const QString path = appendingPathComponent(m_folder, name);
        std::optional<JournalFile> journal;
        bool tooLarge = false;
        try {
            journal = JournalFile::takeOver(path, m_largestJournal, m_calls);
            tooLarge = journal && journal->isTooLarge() && !readRecordWithinBound(*journal);
        } catch (const SysError &error) {
            // Not the program's (a pipe, a folder) or not readable: left as
            // it is, and the other journals are still settled.
            logStep(QStringLiteral("Cannot read the journal \"%1\": %2").arg(path, reasonOf(error)),
                    LogLevel::error);
            settled.missedSome();
            continue;
        }
        if (!journal) {
            settled.missedSome();
            continue;  // Another running copy of the program is using it.
        }
        if (journal->isReadOnly())
            logStep(QStringLiteral("The journal \"%1\" opens only for reading; what it tells is "
                                   "settled as far as the disk allows")
                        .arg(path),
                    LogLevel::warn);
        if (tooLarge) {
            keepTooLarge(path, journal->size(), report);
            continue;
        }
        const JournalFileContent content = readJournalFile(journal->bytes());
        if (!content.damage.isEmpty()) {
            keepDamaged(path, journal->bytes(), content.damage, report);
            continue;
        }
        settleJournal(*journal, path, content, settled, report);
    }
    try {
        settled.save();
    } catch (const SysError &error) {
        logStep(QStringLiteral("Cannot forget the journals removed since they were settled: %1")
                    .arg(reasonOf(error)),
                LogLevel::warn);
    }
    return report;
}

void JournalSweep::settleJournal(JournalFile &journal, const QString &path,
                                 const JournalFileContent &content, SettledJournals &settled,
                                 SweepReport &report)
{
    // A record cut short was written before its operation's first step:
    // nothing was changed yet. An ended one has nothing left to settle.
    if (!content.record) {
        if (!journal.remove())
            logStep(QStringLiteral("Cannot remove the journal \"%1\", which holds no running "
                                   "operation")
                        .arg(path),
                    LogLevel::error);
        return;
    }
    // A mark hashes the journal whole: only made to be looked up or remembered.
    std::optional<JournalMark> mark;
    if (!settled.isEmpty())
        mark = JournalMark::of(journal);
    if (mark && settled.holds(*mark)) {
        if (journal.remove()) {
            logStep(QStringLiteral("Removed the journal \"%1\", settled at an earlier start")
                        .arg(path));
            return;
        }
        settled.keep(*mark);
        logStep(QStringLiteral("The journal \"%1\" was settled at an earlier start and still "
                               "cannot be removed; it is kept, and not gone through again")
                    .arg(path),
                LogLevel::warn);
        return;
    }
    logStep(QStringLiteral("Settling an operation cut off at %1 (\"%2\")")
                .arg(content.record->started.toString(Qt::ISODate), path));
    const SweepReport own = settle(*content.record);
    report.settled += own.settled;
    report.unsettled += own.unsettled;
    report.notPutBack += own.notPutBack;
    if (journal.remove())
        return;
    if (own.unsettled.isEmpty() && own.notPutBack.isEmpty()) {
        // What it tells is done; acted on again, it could undo what the
        // user does meanwhile.
        try {
            settled.add(mark ? *mark : JournalMark::of(journal));
            logStep(QStringLiteral("Cannot remove the journal \"%1\"; it is kept, remembered as "
                                   "settled, and removed at a start that can")
                        .arg(path),
                    LogLevel::error);
            report.keptSettled.append(path);
            return;
        } catch (const SysError &error) {
            logStep(QStringLiteral("Cannot remember the journal \"%1\" as settled: %2")
                        .arg(path, reasonOf(error)),
                    LogLevel::error);
        }
    }
    // Gone through again at the next start, which finds done what was done.
    logStep(
        QStringLiteral("Cannot remove the journal \"%1\"; it is kept for the next start").arg(path),
        LogLevel::error);
    report.keptJournals.append(path);
}

QString JournalSweep::setAside(const QString &path, const QString &reason)
{
    const QString aside
        = path + QLatin1Char('.') + reason + QLatin1Char('-') + fileNameStamp(m_clock);
    try {
        DataFileCalls::renameNoReplace(path, aside);
        return aside;
    } catch (const SysError &error) {
        logStep(
            QStringLiteral("Cannot set the journal \"%1\" aside: %2").arg(path, reasonOf(error)),
            LogLevel::error);
        return path;
    }
}

bool JournalSweep::readRecordWithinBound(JournalFile &journal) const
{
    journal.readFirst(kJournalPayloadOffset);
    const std::optional<quint64> extent = journalSlotExtent(journal.bytes());
    if (!extent || *extent > quint64(m_largestJournal))
        return false;
    journal.readFirst(qint64(*extent));
    return true;
}

void JournalSweep::keepTooLarge(const QString &path, qint64 size, SweepReport &report)
{
    // Nothing of it is read, so nothing it may name is touched: what its
    // operation left, if it is a journal at all, is the user's to judge.
    const QString kept = setAside(path, QStringLiteral("too-large"));
    logStep(QStringLiteral("The journal \"%1\" holds %2 bytes, more than any journal; kept "
                           "unread as \"%3\"")
                .arg(path)
                .arg(size)
                .arg(kept),
            LogLevel::error);
    report.unsettled.append(kept);
}

void JournalSweep::keepDamaged(const QString &path, const QByteArray &bytes, const QString &damage,
                               SweepReport &report)
{
    // Kept, as a data file that does not decode is: what it still tells is
    // all there is to find what its operation left. Out of the journals'
    // names, so the next start does not take it again.
    const QString kept = setAside(path, QStringLiteral("broken"));
    logStep(QStringLiteral("Cannot read the journal \"%1\" (%2); kept as \"%3\". What its "
                           "operation left is not known, so none of it is touched")
                .arg(path, damage, kept),
            LogLevel::error);
    report.unsettled.append(kept);
    // Never removed on such evidence: only reported.
    for (const QString &name : hiddenNamesInDamagedJournal(bytes)) {
        if (!exists(name))
            continue;
        logStep(QStringLiteral("\"%1\" may be a partial copy left by the operation of the "
                               "unreadable journal \"%2\"; left as it is")
                    .arg(name, kept),
                LogLevel::error);
        report.unsettled.append(name);
    }
}

SweepReport JournalSweep::settle(const OperationJournalRecord &record)
{
    SweepReport report;
    // The items in place whose Trash records, if any, are orphans: gone
    // through together, the Trash read once.
    QStringList inPlace;
    for (const JournalItem &item : record.items) {
        switch (record.kind) {
        case JournalKind::copy:
            settleCopy(item, report);
            settleReplaced(item, record, inPlace, report);
            break;
        case JournalKind::move:
            settleMove(item, report);
            settleReplaced(item, record, inPlace, report);
            break;
        case JournalKind::batchRename:
            settleRename(item, record.secondPhase, report);
            break;
        case JournalKind::trash:
            // An item still in place never reached the Trash.
            if (exists(item.source))
                inPlace.append(item.source);
            break;
        }
    }
    removeRecordsOfItemsInPlace(inPlace, record.started, report);
    return report;
}

bool JournalSweep::exists(const QString &path) const
{
    return !path.isEmpty() && m_ops.status(path).has_value();
}

void JournalSweep::removeOwn(const QString &path, const QString &why, SweepReport &report)
{
    if (!exists(path))
        return;
    try {
        m_ops.removeTree(path);
        logStep(QStringLiteral("Removed \"%1\": %2").arg(path, why));
        report.settled.append(path);
    } catch (const SysError &error) {
        logStep(QStringLiteral("Cannot remove \"%1\" (%2): %3").arg(path, why, reasonOf(error)),
                LogLevel::error);
        report.unsettled.append(path);
    }
}

void JournalSweep::settleCopy(const JournalItem &item, SweepReport &report)
{
    // A copy reaches its name only whole: what is at the destination stays.
    removeOwn(item.temporary, QStringLiteral("a copy that did not finish"), report);
}

void JournalSweep::settleMove(const JournalItem &item, SweepReport &report)
{
    removeOwn(item.temporary, QStringLiteral("a copy that did not finish"), report);
    removeOwn(item.returning, QStringLiteral("a copy back that did not finish"), report);
    removeOwn(item.undoReturning, QStringLiteral("a copy back that did not finish"), report);
    if (exists(item.aside)) {
        // The source is set aside only once its copy is whole at the
        // destination, and may be partly removed since. It goes only when
        // all that is left of it is proven there, or back at the source (a
        // copy brought back): a name taken by something else proves nothing.
        const auto heldAt = [&](const QString &place) {
            return exists(place) && isHeldWithin(item.aside, place);
        };
        if (heldAt(item.destination) || heldAt(item.source)) {
            removeOwn(item.aside, QStringLiteral("the rest of a moved item's original"), report);
        } else {
            logStep(QStringLiteral("\"%1\" holds the original of \"%2\", whose copy is neither "
                                   "at \"%3\" nor back in its place; left as it is")
                        .arg(item.aside, item.source, item.destination),
                    LogLevel::error);
            report.unsettled.append(item.aside);
        }
    }
    if (exists(item.source) && exists(item.destination))
        finishMove(item, report);
}

void JournalSweep::finishMove(const JournalItem &item, SweepReport &report)
{
    if (!haveSameContent(item.source, item.destination)) {
        if (item.replaces)
            return;  // The item it was to replace is still there: never started.
        logStep(QStringLiteral("\"%1\" and its copy \"%2\" differ; both are kept")
                    .arg(item.source, item.destination),
                LogLevel::error);
        report.unsettled.append(item.source);
        return;
    }
    // Through a hidden name, as a move does: a removal cut off part-way must
    // not leave half a folder under the item's own name.
    const QString aside = item.aside.isEmpty() ? item.temporary : item.aside;
    try {
        m_ops.renameNoReplace(item.source, aside);
        m_ops.removeTree(aside);
        logStep(
            QStringLiteral("Finished moving \"%1\" to \"%2\"").arg(item.source, item.destination));
        report.settled.append(item.source);
    } catch (const SysError &error) {
        logStep(QStringLiteral("Cannot finish moving \"%1\": %2").arg(item.source, reasonOf(error)),
                LogLevel::error);
        report.unsettled.append(item.source);
    }
}

void JournalSweep::settleRename(const JournalItem &item, bool secondPhase, SweepReport &report)
{
    if (!exists(item.temporary))
        return;
    // Before the second phase every item goes back to its old name; after it
    // started, on to its new one (its old name may be another item's now).
    QStringList targets {item.source};
    if (secondPhase)
        targets.prepend(item.destination);
    for (const QString &target : targets) {
        try {
            m_ops.renameNoReplace(item.temporary, target);
            logStep(QStringLiteral("Renamed \"%1\" to \"%2\"").arg(item.temporary, target));
            report.settled.append(target);
            return;
        } catch (const SysError &) {
            // Taken: the next name is tried.
        }
    }
    logStep(
        QStringLiteral("\"%1\" keeps its temporary name: its names are taken").arg(item.temporary),
        LogLevel::error);
    report.unsettled.append(item.temporary);
}

void JournalSweep::settleReplaced(const JournalItem &item, const OperationJournalRecord &record,
                                  QStringList &inPlace, SweepReport &report)
{
    if (!item.replaces)
        return;
    const QDateTime &started = record.started;
    if (record.notesTrashing && !item.trashing && item.trashedAs.isEmpty()) {
        // The operation was cut off before this item: it sent nothing of it
        // to the Trash, so whatever the Trash holds of its path, and an
        // empty name, are the user's doing.
        if (!exists(item.destination))
            logStep(QStringLiteral("\"%1\" was to be replaced by an operation cut off before it, "
                                   "and is not there; nothing is taken out of the Trash for it")
                        .arg(item.destination));
        return;
    }
    // The item in the way went to the Trash first. A name that is taken
    // holds the new item whole, or the old one that never left.
    if (exists(item.destination)) {
        inPlace.append(item.destination);
        return;
    }
    const std::optional<QString> notedRecordDate = item.trashedAs.isEmpty()
        ? std::nullopt
        : m_trash.recordDateOf(item.trashedAs, item.destination);
    if (notedRecordDate && !item.trashedOn.isEmpty() && *notedRecordDate != item.trashedOn) {
        // The operation's own item left that name (put back by an earlier
        // start, or by the user); the item there now was trashed since, by
        // the user, and is theirs to keep there.
        logStep(QStringLiteral("\"%1\" in the Trash no longer holds the item an operation cut "
                               "off took from \"%2\" at %3, but one trashed since; it stays there")
                    .arg(item.trashedAs, item.destination, item.trashedOn));
        reportNotPutBack(item.destination, started, report);
        return;
    }
    const QDateTime notedTrashing = momentOfStamp(item.trashingAt);
    QStringList trashed;
    QString where;  // where it was looked for, for the log
    if (!item.trashedAs.isEmpty()) {
        // That entry only while its record is the one noted: once the
        // operation's own item has left that name, an item of the path
        // trashed since is someone else's, and is not looked for by date.
        if (notedRecordDate)
            trashed.append(item.trashedAs);
        where = QStringLiteral("\"%1\", where the Trash took it, holds it no more")
                    .arg(item.trashedAs);
    } else if (notedTrashing.isValid()) {
        // Cut off between the trash and the note of where: the Trash dated
        // its record a moment after the note of trashing. Compared as
        // moments, so a daylight-saving change between the two moves
        // neither. An item of the path trashed before is not the
        // operation's, and one trashed later is the user's, made after the
        // kill.
        const QDateTime latest = notedTrashing.addSecs(kOwnTrashDelay.count());
        bool trashedLater = false;
        for (const TrashedItem &candidate : m_trash.trashedItemsOf(item.destination)) {
            const QDateTime date = momentOfStamp(candidate.recordDate, candidate.recordWritten);
            if (!date.isValid())
                continue;
            if (date >= notedTrashing && date <= latest)
                trashed.append(candidate.path);
            trashedLater = trashedLater || date > latest;
        }
        if (trashed.isEmpty() && trashedLater) {
            logStep(QStringLiteral("\"%1\" was to be replaced by an operation cut off at %2; the "
                                   "Trash holds it only as trashed since, which stays there")
                        .arg(item.destination, item.trashingAt));
            // Cut off before its item went, the operation may have left a
            // record of it without the item.
            inPlace.append(item.destination);
            reportNotPutBack(item.destination, started, report);
            return;
        }
        where = QStringLiteral("the Trash holds no item of it trashed within %1 s of %2")
                    .arg(kOwnTrashDelay.count())
                    .arg(item.trashingAt);
    } else {
        // A journal of an earlier version: the items of its path trashed
        // since the start, in whatever zone.
        trashed = m_trash.itemsTrashedFrom(item.destination, started);
        where = QStringLiteral("the Trash holds no item of it since %1")
                    .arg(started.toString(Qt::ISODate));
    }
    if (trashed.isEmpty()) {
        logStep(QStringLiteral("\"%1\" was to be replaced, and neither it nor its replacement is "
                               "there; %2")
                    .arg(item.destination, where),
                LogLevel::error);
        reportNotPutBack(item.destination, started, report);
        return;
    }
    if (trashed.size() > 1) {
        logStep(QStringLiteral("\"%1\" was to be replaced; the Trash holds several items that "
                               "may be it (%2), so none is put back")
                    .arg(item.destination, trashed.join(QStringLiteral(", "))),
                LogLevel::error);
        report.notPutBack.append(LocalizedText::fromKey(
            QStringLiteral(QT_TRID_NOOP("startup.sweep.replacedAmong")),
            {LocalizedText::verbatimText(item.destination), LocalizedText::listOf(trashed)}));
        return;
    }
    try {
        // As an operation undoing itself puts it back.
        m_ops.restoreFromTrash(trashed.first(), item.destination);
        logStep(QStringLiteral("Put \"%1\" back from the Trash to \"%2\", which an operation "
                               "cut off was to replace")
                    .arg(trashed.first(), item.destination));
        report.settled.append(item.destination);
        return;
    } catch (const SysError &error) {
        logStep(QStringLiteral("Cannot put \"%1\" back from the Trash to \"%2\": %3")
                    .arg(trashed.first(), item.destination, reasonOf(error)),
                LogLevel::error);
    }
    report.notPutBack.append(leftInTrash(item.destination, trashed));
}

void JournalSweep::reportNotPutBack(const QString &destination, const QDateTime &started,
                                    SweepReport &report)
{
    // Whatever tool trashed them, and in whatever zone it dated them: as
    // moments, so that an item of the path trashed hours before the
    // operation began, which it never touched, is not named.
    QStringList since;
    for (const TrashedItem &candidate : m_trash.trashedItemsOf(destination)) {
        const QDateTime moment = momentOfStamp(candidate.recordDate, candidate.recordWritten);
        if (moment.isValid() && moment >= started)
            since.append(candidate.path);
    }
    if (since.isEmpty()) {
        report.notPutBack.append(
            LocalizedText::fromKey(QStringLiteral(QT_TRID_NOOP("startup.sweep.replacedNotFound")),
                                   {LocalizedText::verbatimText(destination)}));
        return;
    }
    report.notPutBack.append(leftInTrash(destination, since));
}

void JournalSweep::removeRecordsOfItemsInPlace(const QStringList &paths, const QDateTime &started,
                                               SweepReport &report)
{
    if (paths.isEmpty())
        return;
    // A record of an item still in place would list it as trashed.
    for (const QString &record : m_trash.removeOrphanRecords(paths, started)) {
        logStep(QStringLiteral("Removed the Trash record \"%1\", whose item was never trashed")
                    .arg(record));
        report.settled.append(record);
    }
}
