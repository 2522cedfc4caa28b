#pragma once

#include "model/files/FileItem.h"
#include "model/files/PathMapping.h"
#include "model/files/Paths.h"
#include "model/operations/BatchRenameError.h"
#include "model/operations/DeleteError.h"
#include "model/operations/RenameError.h"
#include "model/operations/TransferError.h"
#include "model/operations/TransferOperation.h"
#include "platform/files/SysError.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The one way the browsing state touches files and folders. Every call runs
// synchronously on the caller's thread and stands alone. Paths are absolute
// and standardized.
//
// The multi-item operations are all or nothing: at the first failing step the
// completed steps are undone in reverse order, and the error either names the
// item that failed (everything is back) or lists the items the undo could not
// put back (`rollbackFailed`). Deleting only ever moves to the Trash.
class FileSystemService {
public:
    virtual ~FileSystemService() = default;

    // The folder's entries in the file system's order; hidden ones (names
    // starting with ".") only with `showHidden`. Throws SysError.
    virtual QList<FileItem> listDirectory(const QString &folder, bool showHidden) = 0;
    // The entries of `folder` with these names as listDirectory gives them,
    // in the order of `names`; a name with nothing under it (any longer) is
    // left out, a hidden one too unless `showHidden`. Throws SysError when
    // the folder cannot be read. This default lists the whole folder; a
    // service that can look at single entries should.
    virtual QList<FileItem> listEntries(const QString &folder, const QStringList &names,
                                        bool showHidden)
    {
        QHash<QString, FileItem> byName;
        for (FileItem &item : listDirectory(folder, showHidden))
            byName.insert(lastPathComponent(item.url), std::move(item));  // the exact name
        QList<FileItem> found;
        for (const QString &name : names) {
            if (const auto item = byName.constFind(name); item != byName.cend())
                found.append(*item);
        }
        return found;
    }
    // Gives one item a new name in its folder, never replacing another item;
    // returns its new path. Throws RenameError.
    virtual QString rename(const QString &item, const QString &newName) = 0;
    // Throws DeleteError.
    virtual void moveToTrash(const QStringList &paths) = 0;
    // One mapping per operation, in order. Throws TransferError.
    virtual QList<PathMapping> move(const QList<TransferOperation> &operations) = 0;
    // Throws TransferError.
    virtual void copy(const QList<TransferOperation> &operations) = 0;
    // Creates an empty file; an existing item of that name, hidden or not, is
    // never truncated: that fails. Throws SysError.
    virtual void createFile(const QString &path) = 0;
    // Creates one folder (not its parents). Throws SysError.
    virtual void createFolder(const QString &path) = 0;
    // Renames every `from` to its `to` through temporary names, so names may
    // be swapped or passed around. Throws BatchRenameError.
    virtual void batchRename(const QList<PathMapping> &plan) = 0;
};
