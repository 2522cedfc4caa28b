#pragma once

#include "platform/files/TrashedItem.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

enum class FileType { regular, directory, symlink, other };

// What lstat(2) tells about one item (links are not followed).
struct FileStatus {
    FileType type = FileType::other;
    quint64 device = 0;
    quint64 inode = 0;
    quint64 linkCount = 0;
    qint64 size = 0;
    QDateTime modificationDate;

    // The same item on disk: one device, one inode.
    bool sameItemAs(const FileStatus &other) const
    {
        return device == other.device && inode == other.inode;
    }
};

// One entry of a folder as the listing reads it.
struct DirectoryEntry {
    // The name as shown: bytes that are not valid UTF-8 as U+FFFD.
    QString name;
    // The name that addresses the entry, losslessly decoded (NativeName);
    // equal to `name` for every valid UTF-8 name.
    QString exactName;
    FileStatus status;  // of the entry itself
    // For a symbolic link: whether what it leads to is a folder (false when broken).
    bool leadsToDirectory = false;
};

// Whether anything is at `path`: a file, a folder, a symbolic link (a
// dangling one too) or any other item. The program's one test of presence:
// it never follows a symbolic link, so an item counts exactly where its
// folder lists it. A path that cannot be examined counts as empty.
bool itemExists(const QString &path);

// Whether `path` is a symbolic link that leads nowhere: followed to its end,
// the chain reaches no item (a target that was removed, or a loop).
bool isDanglingLink(const QString &path);

// The file-system primitives every file operation is built from. Paths are
// absolute; they reach the file system byte for byte as their UTF-8 encoding
// (NativeName::encode), never normalised. A path holding a name that is not
// valid UTF-8 is only looked at (status), never changed or listed: that fails
// with EILSEQ. Every function throws SysError on failure and, unless it says
// otherwise, has changed nothing then.
//
// The changing primitives never replace an existing item.
class FileOps {
public:
    virtual ~FileOps() = default;

    // Renames `from` to `to` on the same file system; fails with EEXIST when
    // anything stands at `to`, with EXDEV across file systems.
    virtual void renameNoReplace(const QString &from, const QString &to) = 0;
    // Creates an empty file; fails with EEXIST when anything stands there,
    // hidden or not, so an existing file is never truncated.
    virtual void createExclusive(const QString &path) = 0;
    // Creates one folder; its parent must exist.
    virtual void makeFolder(const QString &path) = 0;
    // Copies the file, link or folder tree at `from` to `to` (which must not
    // exist) without following links, keeping modes and modification times.
    // The copy is built under a hidden temporary name beside `to` and renamed
    // into place, so `to` appears complete or not at all: the path
    // `temporary` when given (so a caller can record it before it exists),
    // else a fresh one.
    virtual void copyTree(const QString &from, const QString &to, const QString &temporary = {})
        = 0;
    // Removes the item and, for a folder, everything in it, for good. A
    // failure part-way leaves what could not be removed yet.
    virtual void removeTree(const QString &path) = 0;
    // Moves the item to the Trash; returns where it went there, an empty path
    // when the Trash reports no location (it can then not be put back).
    virtual TrashedItem moveToTrash(const QString &path) = 0;
    // Puts a trashed item back at `originalPath` without replacing anything
    // and forgets its Trash record.
    virtual void restoreFromTrash(const QString &trashedPath, const QString &originalPath) = 0;

    // The entries of a folder in the order the file system gives them. An
    // entry whose status cannot be read (it vanished meanwhile) is left out.
    virtual QList<DirectoryEntry> listFolder(const QString &folder) = 0;
    // The item's status, or none when it cannot be read (missing, ...).
    // Its presence answers as itemExists does.
    virtual std::optional<FileStatus> status(const QString &path) = 0;
    // The path with every symbolic link along it resolved (realpath).
    virtual QString resolvedPath(const QString &path) = 0;
};
