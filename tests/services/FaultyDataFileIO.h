/*
 * Wraps the default data-file IO so tests can make chosen operations throw PersistenceError while
 * all other calls go through to the real file system. Each hooked method logs and checks its step
 * before it delegates, so a refused step leaves the disk untouched.
 */
#pragma once

#include "services/datafiles/DataFileIO.h"
#include "services/datafiles/PersistenceError.h"

#include <QSet>
#include <QStringList>

// The real file calls, except those named in `failing` ("read", "write",
// "replace", "move", "copy", "link", "syncFolder", "makeFolders"), which throw as the
// system would. Root passes every permission check, so failures are injected
// here rather than staged with chmod. `calls` records "operation path".
class FaultyDataFileIO final : public DataFileIO {
public:
    QSet<QString> failing;
    QStringList calls;

    // status, linkTarget and names are neither logged nor able to be failed.
    Status status(const QString &path) override { return m_real->status(path); }
    std::optional<QString> linkTarget(const QString &path) override
    {
        return m_real->linkTarget(path);
    }
    QStringList names(const QString &folder) override { return m_real->names(folder); }
    QByteArray read(const QString &path) override
    {
        step("read", path);
        return m_real->read(path);
    }
    void makeFolders(const QString &path) override
    {
        step("makeFolders", path);
        m_real->makeFolders(path);
    }
    void writeNewSynced(const QString &path, const QByteArray &bytes) override
    {
        step("write", path);
        m_real->writeNewSynced(path, bytes);
    }
    void replace(const QString &from, const QString &to) override
    {
        step("replace", from);
        m_real->replace(from, to);
    }
    void renameNoReplace(const QString &from, const QString &to) override
    {
        // Logged under the destination path, whereas replace logs its source.
        step("move", to);
        m_real->renameNoReplace(from, to);
    }
    void copyNoReplace(const QString &from, const QString &to) override
    {
        step("copy", to);
        // Logging both steps lets a test fail a copy by refusing reads of its source; the copy
        // entry is recorded first.
        step("read", from);  // a copy reads its source
        m_real->copyNoReplace(from, to);
    }
    void copyLink(const QString &from, const QString &to) override
    {
        step("link", to);
        m_real->copyLink(from, to);
    }
    void syncFolder(const QString &path) override
    {
        step("syncFolder", path);
        m_real->syncFolder(path);
    }
    void remove(const QString &path) override
    {
        // remove and makePrivate are also logged and can be failed by these names.
        step("remove", path);
        m_real->remove(path);
    }
    void makePrivate(const QString &path) override
    {
        step("makePrivate", path);
        m_real->makePrivate(path);
    }

private:
    // The call is logged before the check, so calls also shows the step that threw. The message
    // reads like a system error, for example read "/x": Permission denied.
    void step(const char *operation, const QString &path)
    {
        calls << QString::fromLatin1(operation) + ' ' + path;
        if (failing.contains(QString::fromLatin1(operation)))
            throw PersistenceError(QString::fromLatin1(operation) + " \"" + path
                                   + "\": Permission denied");
    }

    // Each instance owns its own real implementation.
    std::unique_ptr<DataFileIO> m_real = makeDefaultDataFileIO();
};
