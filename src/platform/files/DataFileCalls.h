#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The system calls behind the program's own small files (its data files):
// whole reads, new files written and flushed, renames, folder flushes. Each
// throws SysError naming the operation and the path; the operations are
// named as the data files' log lines name them ("read", "create", "flush").
namespace DataFileCalls {

enum class Kind { missing, file, other };

struct Status {
    Kind kind = Kind::missing;
    qint64 size = 0;  // of a file
};

// What is at `path`, symbolic links followed; `other` for a folder or
// anything that cannot be examined. Never throws.
Status status(const QString &path);

// Where a write of `path` must go to leave a symbolic link at `path` in
// place: the end of the chain of links that starts there, with every folder
// on the way resolved; none when no link is at `path`. The end may not
// exist yet (a dangling link). Throws SysError (ELOOP) for a chain that
// does not end.
std::optional<QString> linkTarget(const QString &path);
// Makes a symbolic link at `to` (never over anything there) that leads to
// the same item as the link at `from`: a relative text is rewritten to count
// from `to`'s folder, which must exist. Throws SysError when `from` is no
// link or leads nowhere, or when the new link does not lead to that item
// (then it is removed again).
void copyLink(const QString &from, const QString &to);
// The names in `folder`, without "." and ".."; empty when it cannot be read.
// Never throws.
QStringList names(const QString &folder);

QByteArray readFile(const QString &path);
// Creates the folder and its missing parents (0700, whatever the umask); an
// existing folder is fine.
void makeFolders(const QString &path);
// Creates a new file (0600, never replacing one), writes every byte and
// flushes it to the disk. On failure no partial file is left behind.
void writeNewSynced(const QString &path, const QByteArray &bytes);
// Renames `from` to `to`, atomically replacing what is at `to`.
void replace(const QString &from, const QString &to);
// Renames `from` to `to`; fails with EEXIST when something is at `to`.
void renameNoReplace(const QString &from, const QString &to);
// Flushes a folder's entries, so a rename into it survives a crash.
void syncFolder(const QString &path);
void remove(const QString &path);
// Takes the group's and others' permissions from a folder or file of this
// user (a symbolic link, or another user's item, is left alone). Throws
// SysError when the change fails.
void makePrivate(const QString &path);

}  // namespace DataFileCalls
