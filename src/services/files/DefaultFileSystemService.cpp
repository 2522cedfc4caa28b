#include "services/files/DefaultFileSystemService.h"

#include "model/operations/ErrorReason.h"

#include "model/basics/UuidSource.h"
#include "model/files/NewNameValidity.h"
#include "model/files/Paths.h"
#include "platform/files/FileOps.h"
#include "platform/files/NativeName.h"
#include "platform/files/TemporaryName.h"
#include "services/files/FileErrorMapping.h"
#include "services/files/OperationJournal.h"
#include "services/logging/Log.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <variant>
#include <vector>

namespace {

// Compensation records: one per completed step, undone last to first.
struct Moved {
    QString source, destination;
    // Across file systems, the way back goes under hidden names the
    // journal holds, so that a kill during the undo leaves none that the
    // next start cannot find.
    ItemMover::HiddenNames back;
};
struct Copied {
    QString destination;
};
// An item moved to the Trash: deleted, or standing in the way of an
// overwriting transfer. An empty `trashed` means the Trash gave no location.
struct Trashed {
    QString previous, trashed;
};
struct ToTemp {
    QString from, temp;
};
struct ToFinal {
    QString temp, to;
};
using TrashCompensation = std::variant<Trashed>;
using TransferCompensation = std::variant<Moved, Trashed>;
using CopyCompensation = std::variant<Copied, Trashed>;
using RenameCompensation = std::variant<ToTemp, ToFinal>;

// Tries each record's undo step once, from the last record to the first, and
// returns the names of the items that could not be put back. A failed step
// does not stop the others; its system error is dropped.
class Undo {
public:
    Undo(FileOps &ops, ItemMover &mover)
        : m_ops(ops)
        , m_mover(mover)
    { }

    template<typename Record>
    QStringList operator()(const std::vector<Record> &records)
    {
        QStringList stranded;
        for (auto record = records.rbegin(); record != records.rend(); ++record) {
            std::visit(
                [&](const auto &step) {
                    try {
                        if (!revert(step))
                            stranded.append(lastPathComponent(strandedPath(step)));
                    } catch (const SysError &) {
                        stranded.append(lastPathComponent(strandedPath(step)));
                    }
                },
                *record);
        }
        return stranded;
    }

private:
    bool revert(const Moved &step)
    {
        m_mover.move(step.destination, step.source, step.back);
        return true;
    }
    bool revert(const Copied &step)
    {
        m_ops.removeTree(step.destination);
        return true;
    }
    bool revert(const Trashed &step)
    {
        if (step.trashed.isEmpty())
            return false;  // Nowhere known to take it back from.
        m_ops.restoreFromTrash(step.trashed, step.previous);
        return true;
    }
    bool revert(const ToFinal &step)
    {
        m_ops.renameNoReplace(step.to, step.temp);
        return true;
    }
    bool revert(const ToTemp &step)
    {
        m_ops.renameNoReplace(step.temp, step.from);
        return true;
    }

    // Where the item should have returned to.
    static const QString &strandedPath(const Moved &step) { return step.source; }
    static const QString &strandedPath(const Copied &step) { return step.destination; }
    static const QString &strandedPath(const Trashed &step) { return step.previous; }
    static const QString &strandedPath(const ToFinal &step) { return step.to; }
    static const QString &strandedPath(const ToTemp &step) { return step.from; }

    FileOps &m_ops;
    ItemMover &m_mover;
};

QString parentOf(const QString &path)
{
    return parentPath(path).value_or(QStringLiteral("/"));
}

// The extension as a file manager sees it: after the last ".", unless that
// "." starts the name (".env" has none).
QString extensionOf(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot <= 0 ? QString() : name.mid(dot + 1);
}

OperationJournal &noJournal()
{
    static NoOperationJournal none;  // keeps nothing, so one serves every service
    return none;
}

// Moves the item in the way of transfer item `index` to the Trash, noting
// before that it goes and after where it went. Throws JournalFailure, the
// item still in its place, when the first note cannot be written, and
// SysError when the Trash refuses it.
Trashed trashInTheWay(FileOps &ops, const QString &destination, qsizetype index,
                      OperationJournal::Entry &entry)
{
    entry.noteTrashing(index);
    const TrashedItem trashed = ops.moveToTrash(destination);
    if (!trashed.path.isEmpty())
        entry.noteTrashed(index, trashed);
    return {destination, trashed.path};
}

// The hidden names of a move's way back from its destination, all held by
// its record: the copy beside the source is built where a copy brought back
// there would be, and the destination's item is set aside where its copy
// was built.
ItemMover::HiddenNames wayBack(const JournalItem &names)
{
    return {names.returning, names.temporary, names.undoReturning};
}

// Records the operation before its first step. A transfer that sends items
// to the Trash does not start without its record: killed, it would leave
// their names empty and nothing for the next start to settle. Any other
// operation goes on without one, as before journals existed. Throws
// JournalFailure.
std::unique_ptr<OperationJournal::Entry> beginRecord(OperationJournal &journal,
                                                     const OperationJournalRecord &record)
{
    try {
        return journal.begin(record);
    } catch (const JournalFailure &) {
        if (std::ranges::any_of(record.items, &JournalItem::replaces))
            throw;
        ML_LOG(LogCategory::fileSystem,
               QStringLiteral("The operation goes on without its record, so a kill would leave "
                              "its temporary items behind"),
               LogLevel::warn);
        return NoOperationJournal().begin(record);
    }
}

// A transfer's record, begun before its first step: one that cannot be
// recorded and must be is refused, nothing changed, the state folder named.
std::unique_ptr<OperationJournal::Entry> beginTransfer(OperationJournal &journal,
                                                       const OperationJournalRecord &record)
{
    try {
        return beginRecord(journal, record);
    } catch (const JournalFailure &failure) {
        throw TransferError::refused(lastPathComponent(record.items.first().source),
                                     reasonOf(failure));
    }
}

// Runs the steps of one transfer item. At the first that fails, undoes
// `records` and throws: the names not put back, else why the item failed,
// its journal's folder named when the journal failed rather than the disk.
template<typename Record, typename Steps>
void runTransferStep(Undo undo, const std::vector<Record> &records,
                     const TransferOperation &operation, Steps steps)
{
    const auto fail = [&](const TransferError &error) {
        const QStringList stranded = undo(records);
        if (!stranded.isEmpty())
            throw TransferError::rollbackFailed(stranded);
        throw error;
    };
    const QString name = lastPathComponent(operation.source);
    try {
        steps();
    } catch (const SysError &error) {
        fail(transferErrorFrom(error, name));
    } catch (const JournalFailure &failure) {
        fail(TransferError::failed(name, reasonOf(failure)));
    }
}

OperationJournalRecord journalRecord(JournalKind kind)
{
    OperationJournalRecord record;
    record.kind = kind;
    record.started = QDateTime::currentDateTimeUtc();
    return record;
}

}  // namespace

DefaultFileSystemService::DefaultFileSystemService(FileOps &ops, UuidSource &uuids,
                                                   OperationJournal &journal)
    : m_ops(ops)
    , m_uuids(uuids)
    , m_journal(journal)
    , m_mover(ops, uuids)
{ }

DefaultFileSystemService::DefaultFileSystemService(FileOps &ops, UuidSource &uuids)
    : DefaultFileSystemService(ops, uuids, noJournal())
{ }

QString DefaultFileSystemService::listedFolder(const QString &folder) const
{
    // A link to a folder lists the target, so the items' paths lie under the
    // real folder.
    if (const auto status = m_ops.status(folder); status && status->type == FileType::symlink) {
        try {
            return m_ops.resolvedPath(folder);
        } catch (const SysError &) {
            // A broken link: listing it reports the error.
        }
    }
    return folder;
}

QList<FileItem> DefaultFileSystemService::listDirectory(const QString &folder, bool showHidden)
{
    const QString listed = listedFolder(folder);
    QList<FileItem> items;
    for (const DirectoryEntry &entry : m_ops.listFolder(listed)) {
        if (!showHidden && entry.name.startsWith(QLatin1Char('.')))
            continue;
        items.append(makeFileItem(listed, entry));
    }
    return items;
}

QList<FileItem> DefaultFileSystemService::listEntries(const QString &folder,
                                                      const QStringList &names, bool showHidden)
{
    const QString listed = listedFolder(folder);
    const std::optional<FileStatus> folderStatus = m_ops.status(listed);
    if (!folderStatus || folderStatus->type != FileType::directory)
        return listDirectory(folder, showHidden);  // fails as a listing would
    QList<FileItem> items;
    bool spellingTried = false;
    for (const QString &name : names) {
        if (!isSingleComponentName(name) || (!showHidden && name.startsWith(QLatin1Char('.'))))
            continue;
        const QString path = appendingPathComponent(listed, name);
        const std::optional<FileStatus> status = m_ops.status(path);
        if (!status)
            continue;
        // In a folder that ignores letter case a name finds its item under
        // any spelling: the old name of an item renamed to another spelling
        // would still be found, and the item listed twice. Such a folder's
        // entries are taken by their names as the folder lists them.
        if (!spellingTried) {
            if (const std::optional<QString> other = otherSpelling(name)) {
                spellingTried = true;
                if (isCaseOnlyTwin(path, appendingPathComponent(listed, *other)))
                    return FileSystemService::listEntries(folder, names, showHidden);
            }
        }
        DirectoryEntry entry {NativeName::shown(name), name, *status, false};
        if (status->type == FileType::symlink) {
            try {
                const std::optional<FileStatus> target = m_ops.status(m_ops.resolvedPath(path));
                entry.leadsToDirectory = target && target->type == FileType::directory;
            } catch (const SysError &) {
                // A broken link leads nowhere.
            }
        }
        items.append(makeFileItem(listed, entry));
    }
    return items;
}

FileItem DefaultFileSystemService::makeFileItem(const QString &folder,
                                                const DirectoryEntry &entry) const
{
    const bool isDirectory = entry.status.type == FileType::directory
        || (entry.status.type == FileType::symlink && entry.leadsToDirectory);
    FileItem item;
    item.url = appendingPathComponent(folder, entry.exactName);
    item.name = entry.name;
    item.isDirectory = isDirectory;
    if (!isDirectory)
        item.size = entry.status.size;  // of the entry itself, also for a link
    if (entry.status.modificationDate.isValid())
        item.modificationDate = entry.status.modificationDate;
    item.kind = kindText(entry.name, isDirectory);
    return item;
}

QString DefaultFileSystemService::kindText(const QString &name, bool isDirectory)
{
    if (isDirectory)
        return QStringLiteral("Folder");
    const QString extension = extensionOf(name).toLower();
    if (extension.isEmpty())
        return QStringLiteral("File");
    if (extension == QLatin1String("swift"))
        return QStringLiteral("Swift");
    if (extension == QLatin1String("md") || extension == QLatin1String("markdown"))
        return QStringLiteral("Markdown");
    if (extension == QLatin1String("txt"))
        return QStringLiteral("Plain Text");
    if (extension == QLatin1String("json"))
        return QStringLiteral("JSON");
    if (extension == QLatin1String("yml") || extension == QLatin1String("yaml"))
        return QStringLiteral("YAML");
    static const QStringList images {QStringLiteral("png"),  QStringLiteral("jpg"),
                                     QStringLiteral("jpeg"), QStringLiteral("gif"),
                                     QStringLiteral("heic"), QStringLiteral("webp")};
    if (images.contains(extension))
        return QStringLiteral("Image");
    if (extension == QLatin1String("pdf"))
        return QStringLiteral("PDF");
    return extension.toUpper();
}

QString DefaultFileSystemService::rename(const QString &item, const QString &newName)
{
    // Anything but one name would move the item elsewhere.
    if (!isSingleComponentName(newName))
        throw RenameError::other(ErrorReason::of(EINVAL));
    const QString folder = parentOf(item);
    const QString destination = appendingPathComponent(folder, newName);
    // Every operation refuses a name that is not valid UTF-8 before its
    // first step: no step may reach another item that reads alike, and none
    // is undone half-way.
    if (const auto refusal = NativeName::refusal(QStringLiteral("rename"), {item, destination}))
        throw renameErrorFrom(*refusal);
    try {
        m_ops.renameNoReplace(item, destination);
        return destination;
    } catch (const SysError &error) {
        const QString oldName = lastPathComponent(item);
        if (error.code == EEXIST && newName != oldName && newName.toLower() == oldName.toLower()
            && isCaseOnlyTwin(item, destination))
            return caseOnlyRename(item, destination, folder, newName);
        throw renameErrorFrom(error);
    }
}

// The name with its letters' case changed; none when it has no letter with a
// case.
std::optional<QString> DefaultFileSystemService::otherSpelling(const QString &name)
{
    for (const QString &other : {name.toUpper(), name.toLower()}) {
        if (other != name)
            return other;
    }
    return std::nullopt;
}

// On a file system that ignores letter case the new spelling finds the item
// itself. That shows as the same inode under both names; a hard link, the
// only other way to get that for a file, has a second link counted.
bool DefaultFileSystemService::isCaseOnlyTwin(const QString &item, const QString &destination) const
{
    const auto own = m_ops.status(item);
    const auto found = m_ops.status(destination);
    return own && found && own->sameItemAs(*found)
        && (own->type == FileType::directory || own->linkCount == 1);
}

QString DefaultFileSystemService::caseOnlyRename(const QString &item, const QString &destination,
                                                 const QString &folder, const QString &newName)
{
    const QString temporary = temporaryName(folder, newName);
    try {
        m_ops.renameNoReplace(item, temporary);
    } catch (const SysError &error) {
        throw renameErrorFrom(error);
    }
    try {
        m_ops.renameNoReplace(temporary, destination);
        return destination;
    } catch (const SysError &error) {
        try {
            m_ops.renameNoReplace(temporary, item);
        } catch (const SysError &) {
            // The item stays under its temporary name; the first error says why.
        }
        throw renameErrorFrom(error);
    }
}

QString DefaultFileSystemService::temporaryName(const QString &folder, const QString &name) const
{
    return appendingPathComponent(
        folder, temporaryItemName(name, uuidText(m_uuids.make()), TemporaryVisibility::shown));
}

OperationJournalRecord
DefaultFileSystemService::transferRecord(JournalKind kind,
                                         const QList<TransferOperation> &operations) const
{
    OperationJournalRecord record = journalRecord(kind);
    record.notesTrashing = true;  // trashInTheWay
    for (const TransferOperation &operation : operations) {
        JournalItem item {operation.source, operation.destination,
                          m_mover.asideName(operation.destination)};
        if (kind == JournalKind::move) {
            item.aside = m_mover.asideName(operation.source);
            item.returning = m_mover.asideName(operation.source);
            item.undoReturning = m_mover.asideName(operation.destination);
        }
        item.replaces = operation.overwriteExisting;
        record.items.append(item);
    }
    return record;
}

void DefaultFileSystemService::createFile(const QString &path)
{
    m_ops.createExclusive(path);
}

void DefaultFileSystemService::createFolder(const QString &path)
{
    m_ops.makeFolder(path);
}

void DefaultFileSystemService::moveToTrash(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    for (const QString &path : paths) {
        if (const auto refusal = NativeName::refusal(QStringLiteral("moveToTrash"), {path}))
            throw DeleteError::refused(refusal->path, reasonOf(*refusal));
    }
    OperationJournalRecord journaled = journalRecord(JournalKind::trash);
    for (const QString &path : paths)
        journaled.items.append({path});
    // Ends, done or undone, when the operation does.
    const std::unique_ptr<OperationJournal::Entry> entry = beginRecord(m_journal, journaled);
    std::vector<TrashCompensation> records;
    for (const QString &path : paths) {
        try {
            records.push_back(Trashed {path, m_ops.moveToTrash(path).path});
        } catch (const SysError &error) {
            const QStringList stranded = Undo(m_ops, m_mover)(records);
            if (!stranded.isEmpty())
                throw DeleteError::rollbackFailed(stranded);
            throw deleteErrorFrom(error, path);
        }
    }
}

QList<PathMapping> DefaultFileSystemService::move(const QList<TransferOperation> &operations)
{
    checkTransfers(operations);
    if (operations.isEmpty())
        return {};
    const OperationJournalRecord journaled = transferRecord(JournalKind::move, operations);
    const std::unique_ptr<OperationJournal::Entry> entry = beginTransfer(m_journal, journaled);
    std::vector<TransferCompensation> records;
    QList<PathMapping> mappings;
    for (qsizetype i = 0; i < operations.size(); ++i) {
        const TransferOperation &operation = operations.at(i);
        const JournalItem &names = journaled.items.at(i);
        runTransferStep(Undo(m_ops, m_mover), records, operation, [&] {
            if (operation.overwriteExisting)
                records.push_back(trashInTheWay(m_ops, operation.destination, i, *entry));
            m_mover.move(operation.source, operation.destination,
                         {names.temporary, names.aside, names.returning}, [&] {
                             records.push_back(
                                 Moved {operation.source, operation.destination, wayBack(names)});
                         });
        });
        mappings.append(
            {standardizedPath(operation.source), standardizedPath(operation.destination)});
    }
    return mappings;
}

void DefaultFileSystemService::copy(const QList<TransferOperation> &operations)
{
    checkTransfers(operations);
    if (operations.isEmpty())
        return;
    const OperationJournalRecord journaled = transferRecord(JournalKind::copy, operations);
    const std::unique_ptr<OperationJournal::Entry> entry = beginTransfer(m_journal, journaled);
    std::vector<CopyCompensation> records;
    for (qsizetype i = 0; i < operations.size(); ++i) {
        const TransferOperation &operation = operations.at(i);
        runTransferStep(Undo(m_ops, m_mover), records, operation, [&] {
            if (operation.overwriteExisting)
                records.push_back(trashInTheWay(m_ops, operation.destination, i, *entry));
            m_ops.copyTree(operation.source, operation.destination,
                           journaled.items.at(i).temporary);
            records.push_back(Copied {operation.destination});
        });
    }
}

void DefaultFileSystemService::checkTransfers(const QList<TransferOperation> &operations) const
{
    for (const TransferOperation &operation : operations) {
        if (const auto refusal = NativeName::refusal(QStringLiteral("transfer"),
                                                     {operation.source, operation.destination}))
            throw TransferError::refused(NativeName::shown(lastPathComponent(operation.source)),
                                         reasonOf(*refusal));
        if (const auto reason = refusalOf(operation))
            throw TransferError::refused(lastPathComponent(operation.source), *reason);
    }
}

std::optional<LocalizedText>
DefaultFileSystemService::refusalOf(const TransferOperation &operation) const
{
    const QString &source = operation.source;
    const QString &destination = operation.destination;
    const auto sourceStatus = m_ops.status(source);
    if (!sourceStatus)
        return std::nullopt;  // The transfer itself reports the missing item.
    if (sourceStatus->type == FileType::directory && liesInside(parentOf(destination), source))
        return LocalizedText::fromKey(QStringLiteral(QT_TRID_NOOP("transfer.reason.intoItself")));
    if (operation.overwriteExisting) {
        const auto destinationStatus = m_ops.status(destination);
        if (destinationStatus && destinationStatus->sameItemAs(*sourceStatus))
            return LocalizedText::fromKey(
                QStringLiteral(QT_TRID_NOOP("transfer.reason.replaceItself")));
        if (destinationStatus && destinationStatus->type == FileType::directory
            && liesInside(parentOf(source), destination))
            return LocalizedText::fromKey(
                QStringLiteral(QT_TRID_NOOP("transfer.reason.replaceContainingFolder")));
    }
    return std::nullopt;
}

// Whether the folder `path` is `folder` or lies inside it on disk. Compared
// by device and inode along the real path, so links and spellings that the
// text does not show are seen through.
bool DefaultFileSystemService::liesInside(const QString &path, const QString &folder) const
{
    const auto target = m_ops.status(folder);
    if (!target || target->type != FileType::directory)
        return false;
    QString current;
    try {
        current = m_ops.resolvedPath(path);
    } catch (const SysError &) {
        return false;  // A missing folder: the transfer itself fails.
    }
    for (;;) {
        if (const auto status = m_ops.status(current); status && status->sameItemAs(*target))
            return true;
        if (current == QLatin1String("/"))
            return false;
        current = parentOf(current);
    }
}

void DefaultFileSystemService::batchRename(const QList<PathMapping> &plan)
{
    std::vector<RenameCompensation> records;
    // Fails with the undo's verdict: stranded names, else the item named.
    const auto fail = [&](const SysError &error, const QString &named) {
        const QStringList stranded = Undo(m_ops, m_mover)(records);
        if (!stranded.isEmpty())
            throw BatchRenameError::rollbackFailed(stranded);
        throw batchRenameErrorFrom(error, lastPathComponent(named));
    };

    if (plan.isEmpty())
        return;
    for (const PathMapping &mapping : plan) {
        if (const auto refusal
            = NativeName::refusal(QStringLiteral("rename"), {mapping.from, mapping.to}))
            throw BatchRenameError::refused(NativeName::shown(lastPathComponent(mapping.from)),
                                            reasonOf(*refusal));
    }
    // Every item leaves its old name before any takes its new one, so names
    // can be swapped or passed round a cycle.
    OperationJournalRecord journaled = journalRecord(JournalKind::batchRename);
    QStringList temporaries;
    for (const PathMapping &mapping : plan) {
        temporaries.append(temporaryName(parentOf(mapping.from), lastPathComponent(mapping.from)));
        journaled.items.append({mapping.from, mapping.to, temporaries.last()});
    }
    const std::unique_ptr<OperationJournal::Entry> entry = beginRecord(m_journal, journaled);
    for (qsizetype i = 0; i < plan.size(); ++i) {
        try {
            m_ops.renameNoReplace(plan.at(i).from, temporaries.at(i));
        } catch (const SysError &error) {
            fail(error, plan.at(i).from);
        }
        records.push_back(ToTemp {plan.at(i).from, temporaries.at(i)});
    }
    entry->enterSecondPhase();
    for (qsizetype i = 0; i < plan.size(); ++i) {
        try {
            m_ops.renameNoReplace(temporaries.at(i), plan.at(i).to);
        } catch (const SysError &error) {
            fail(error, plan.at(i).to);
        }
        records.push_back(ToFinal {temporaries.at(i), plan.at(i).to});
    }
}
