#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// The few file-system steps the data files need, each one system call or
// close to it. Every operation throws PersistenceError with the system's
// reason. Tests hand in a version that fails a chosen step.
class DataFileIO {
public:
    enum class Kind { missing, file, other };
    struct Status {
        Kind kind = Kind::missing;
        qint64 size = 0;  // of a file, in bytes
    };

    virtual ~DataFileIO() = default;

    // What is at `path`, following symbolic links; `other` for a folder or
    // anything that cannot be examined. Never throws.
    virtual Status status(const QString &path) = 0;
    // Where a write of `path` goes so that a symbolic link there stays: the
    // end of the chain of links that starts at `path` (which may not exist
    // yet); none when no link is at `path`. Throws for a chain without end.
    virtual std::optional<QString> linkTarget(const QString &path) = 0;
    // The names in `folder`; empty when it cannot be read. Never throws.
    virtual QStringList names(const QString &folder) = 0;
    virtual QByteArray read(const QString &path) = 0;
    // Creates the folder and its missing parents; an existing folder is fine.
    virtual void makeFolders(const QString &path) = 0;
    // Creates a new file (never replacing one), writes every byte and flushes
    // it to the disk before returning.
    virtual void writeNewSynced(const QString &path, const QByteArray &bytes) = 0;
    // Renames `from` to `to`, atomically replacing what is at `to`.
    virtual void replace(const QString &from, const QString &to) = 0;
    // Renames `from` to `to`; fails when something is already at `to`.
    virtual void renameNoReplace(const QString &from, const QString &to) = 0;
    // Copies the bytes of `from` into a new file `to` (flushed); fails when
    // something is already at `to`.
    virtual void copyNoReplace(const QString &from, const QString &to) = 0;
    // Makes a symbolic link at `to` that leads to the item the link at `from`
    // leads to (a relative text rewritten for `to`'s folder, which must
    // exist); fails when something is already at `to`, when `from` is no
    // link or leads nowhere, and when the new link would lead elsewhere.
    virtual void copyLink(const QString &from, const QString &to) = 0;
    // Flushes a folder's entries, so a rename into it survives a crash.
    virtual void syncFolder(const QString &path) = 0;
    virtual void remove(const QString &path) = 0;
    // Takes the group's and others' permissions from a folder or file of
    // this user; leaves a symbolic link alone.
    virtual void makePrivate(const QString &path) = 0;
};

std::unique_ptr<DataFileIO> makeDefaultDataFileIO();
