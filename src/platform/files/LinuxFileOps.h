#pragma once

#include "platform/files/FileOps.h"

class Trash;

// FileOps on Linux system calls: renameat2(RENAME_NOREPLACE), O_EXCL
// creation, an openat/readdir/fstatat listing, and the Trash it is given.
//
// Paths are encoded as UTF-8 byte for byte. A name that is not valid UTF-8
// was shown with U+FFFD in its place and no longer addresses the item: an
// operation that then finds nothing fails with EILSEQ and says why, instead of
// "No such file or directory".
class LinuxFileOps final : public FileOps {
public:
    explicit LinuxFileOps(Trash &trash);

    void renameNoReplace(const QString &from, const QString &to) override;
    void createExclusive(const QString &path) override;
    void makeFolder(const QString &path) override;
    void copyTree(const QString &from, const QString &to, const QString &temporary = {}) override;
    void removeTree(const QString &path) override;
    QString moveToTrash(const QString &path) override;
    void restoreFromTrash(const QString &trashedPath, const QString &originalPath) override;

    QList<DirectoryEntry> listFolder(const QString &folder) override;
    std::optional<FileStatus> status(const QString &path) override;
    QString resolvedPath(const QString &path) override;

private:
    Trash &m_trash;
};
