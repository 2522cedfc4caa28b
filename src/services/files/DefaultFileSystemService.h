#pragma once

#include "model/operations/OperationJournalRecord.h"
#include "services/files/FileSystemService.h"
#include "services/files/ItemMover.h"

#include <optional>

class FileOps;
class OperationJournal;
class UuidSource;
struct DirectoryEntry;

// FileSystemService over the FileOps primitives. It keeps no state between
// calls; `uuids` names the temporary items of renames. Move, copy, batch
// rename and moves to the Trash record in `journal` every name they may make
// before they make one, their undo's too (see JournalSweep). A move or copy
// that would send an item to the Trash is refused, nothing changed, when its
// record cannot be written; the others then go on without one.
class DefaultFileSystemService final : public FileSystemService {
public:
    DefaultFileSystemService(FileOps &ops, UuidSource &uuids, OperationJournal &journal);
    // Without a journal: for tests and benchmarks that never kill an operation.
    DefaultFileSystemService(FileOps &ops, UuidSource &uuids);

    QList<FileItem> listDirectory(const QString &folder, bool showHidden) override;
    QList<FileItem> listEntries(const QString &folder, const QStringList &names,
                                bool showHidden) override;
    QString rename(const QString &item, const QString &newName) override;
    void moveToTrash(const QStringList &paths) override;
    QList<PathMapping> move(const QList<TransferOperation> &operations) override;
    void copy(const QList<TransferOperation> &operations) override;
    void createFile(const QString &path) override;
    void createFolder(const QString &path) override;
    void batchRename(const QList<PathMapping> &plan) override;

    // The display kind of an entry: "Folder", or a fixed text from the
    // lower-cased extension (the part after the last "." that is not the
    // name's first character), "File" without one, else the extension in
    // upper case.
    static QString kindText(const QString &name, bool isDirectory);

private:
    FileItem makeFileItem(const QString &folder, const DirectoryEntry &entry) const;
    // The folder whose entries `folder` shows: a link's target.
    QString listedFolder(const QString &folder) const;
    QString caseOnlyRename(const QString &item, const QString &destination, const QString &folder,
                           const QString &newName);
    bool isCaseOnlyTwin(const QString &item, const QString &destination) const;
    static std::optional<QString> otherSpelling(const QString &name);
    QString temporaryName(const QString &folder, const QString &name) const;
    OperationJournalRecord transferRecord(JournalKind kind,
                                          const QList<TransferOperation> &operations) const;

    // Why an operation must not start, checked for all before any changes.
    std::optional<LocalizedText> refusalOf(const TransferOperation &operation) const;
    void checkTransfers(const QList<TransferOperation> &operations) const;
    bool liesInside(const QString &path, const QString &folder) const;

    FileOps &m_ops;
    UuidSource &m_uuids;
    OperationJournal &m_journal;
    ItemMover m_mover;
};
