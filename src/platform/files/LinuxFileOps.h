#pragma once

#include "platform/files/FileOps.h"

class Trash;

// FileOps on Linux system calls: renameat2(RENAME_NOREPLACE), O_EXCL
// creation, an openat/readdir/fstatat listing, and the Trash it is given.
//
// Paths are encoded as UTF-8 byte for byte, a name that is not valid UTF-8 by
// NativeName's escape. Such a name is listed (shown with U+FFFD) and can be
// looked at, but every change of it, and the listing of a folder so named,
// fails with EILSEQ before any system call. A path that names such an item by
// its shown text (U+FFFD) and so finds nothing fails with EILSEQ too, and says
// why, instead of "No such file or directory".
class LinuxFileOps final : public FileOps {
public:
    explicit LinuxFileOps(Trash &trash);

    void renameNoReplace(const QString &from, const QString &to) override;
    void createExclusive(const QString &path) override;
    void makeFolder(const QString &path) override;
    void copyTree(const QString &from, const QString &to, const QString &temporary = {}) override;
    void removeTree(const QString &path) override;
    TrashedItem moveToTrash(const QString &path) override;
    void restoreFromTrash(const QString &trashedPath, const QString &originalPath) override;

    QList<DirectoryEntry> listFolder(const QString &folder) override;
    std::optional<FileStatus> status(const QString &path) override;
    QString resolvedPath(const QString &path) override;

private:
    Trash &m_trash;
};
