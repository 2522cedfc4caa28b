#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// The few file-system steps the data files need, each one system call or
// close to it. Every operation throws PersistenceError with the system's
// reason. Tests hand in a version that fails a chosen step.
class DataFileIO {
public:
    enum class Kind { missing, file, other };

    virtual ~DataFileIO() = default;

    // What is at `path`, following symbolic links; `other` for a folder or
    // anything that cannot be examined.
    virtual Kind kind(const QString &path) = 0;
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
    // Flushes a folder's entries, so a rename into it survives a crash.
    virtual void syncFolder(const QString &path) = 0;
    virtual void remove(const QString &path) = 0;
};

std::unique_ptr<DataFileIO> makeDefaultDataFileIO();
