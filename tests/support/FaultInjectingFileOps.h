#pragma once

#include "platform/files/FileOps.h"
#include "platform/files/SysError.h"

#include <QMap>
#include <QStringList>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <optional>

// Wraps real FileOps and fails chosen steps, so every rollback path can be
// reached. A step is one call of a changing primitive (rename, create, make
// folder, copy, remove, trash, restore), counted from 1 across the whole life
// of the wrapper, undo steps included. A failing step throws SysError and
// leaves the file system untouched.
class FaultInjectingFileOps final : public FileOps {
public:
    explicit FaultInjectingFileOps(FileOps &real)
        : m_real(real)
    { }

    // Fails that one step.
    void failStep(int step, int error = EACCES) { m_failures.insert(step, error); }
    // Fails every step from `step` on, so the undo fails too.
    void failFromStep(int step, int error = EACCES)
    {
        m_failFrom = step;
        m_failFromError = error;
    }
    // Fails the listing of every folder.
    std::optional<int> listingError;
    // Moves to the Trash succeed but report no place in it.
    bool trashReportsNoLocation = false;

    // Holds every copy at its start until releaseCopies(): a long copy (a
    // move across file systems) that a test meets while it runs. The copy
    // waits on the thread that runs it.
    void holdCopies()
    {
        const std::lock_guard lock(m_gate);
        m_holding = true;
    }
    void releaseCopies()
    {
        {
            const std::lock_guard lock(m_gate);
            m_holding = false;
        }
        m_gateOpened.notify_all();
    }
    // Whether a copy waits at the gate now.
    bool isCopyHeld() const
    {
        const std::lock_guard lock(m_gate);
        return m_held > 0;
    }

    int steps() const { return m_steps; }
    // One line per changing call, "operation path [-> path]", failed or not.
    QStringList calls;

    void renameNoReplace(const QString &from, const QString &to) override
    {
        step("rename", from, to);
        m_real.renameNoReplace(from, to);
    }
    void createExclusive(const QString &path) override
    {
        step("create", path);
        m_real.createExclusive(path);
    }
    void makeFolder(const QString &path) override
    {
        step("mkdir", path);
        m_real.makeFolder(path);
    }
    void copyTree(const QString &from, const QString &to, const QString &temporary = {}) override
    {
        {
            std::unique_lock lock(m_gate);
            ++m_held;
            m_gateOpened.wait(lock, [this] { return !m_holding; });
            --m_held;
        }
        step("copy", from, to);
        m_real.copyTree(from, to, temporary);
    }
    void removeTree(const QString &path) override
    {
        step("remove", path);
        m_real.removeTree(path);
    }
    TrashedItem moveToTrash(const QString &path) override
    {
        step("trash", path);
        const TrashedItem trashed = m_real.moveToTrash(path);
        return trashReportsNoLocation ? TrashedItem() : trashed;
    }
    void restoreFromTrash(const QString &trashedPath, const QString &originalPath) override
    {
        step("restore", trashedPath, originalPath);
        m_real.restoreFromTrash(trashedPath, originalPath);
    }

    QList<DirectoryEntry> listFolder(const QString &folder) override
    {
        if (listingError)
            throw SysError::fromErrno(*listingError, QStringLiteral("open"), folder);
        return m_real.listFolder(folder);
    }
    std::optional<FileStatus> status(const QString &path) override { return m_real.status(path); }
    QString resolvedPath(const QString &path) override { return m_real.resolvedPath(path); }

private:
    void step(const char *operation, const QString &path, const QString &other = {})
    {
        const int number = ++m_steps;
        calls.append(QString::fromLatin1(operation) + QLatin1Char(' ') + path
                     + (other.isEmpty() ? QString() : QStringLiteral(" -> ") + other));
        int error = m_failures.value(number, 0);
        if (error == 0 && m_failFrom > 0 && number >= m_failFrom)
            error = m_failFromError;
        if (error != 0)
            throw SysError::fromErrno(error, QString::fromLatin1(operation), path);
    }

    FileOps &m_real;
    QMap<int, int> m_failures;
    int m_failFrom = 0;
    int m_failFromError = EACCES;
    int m_steps = 0;
    mutable std::mutex m_gate;
    std::condition_variable m_gateOpened;
    bool m_holding = false;
    int m_held = 0;
};
