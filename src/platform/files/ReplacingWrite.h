#pragma once

#include "platform/files/DataFileCalls.h"

#include <QByteArray>
#include <QString>

// Writes `bytes` to `target` whole or not at all: into the new file
// `temporary` beside it (flushed), renamed over `target`, then `folder` (the
// one holding both) flushed. A failed write leaves `target` as it was and
// takes the temporary file away again.
//
// `steps` gives writeNewSynced, replace, remove and syncFolder, as
// DataFileCalls names them, each throwing `Error`: the data files hand in
// theirs, which tests fail one step of.
template<typename Error, typename Steps>
void writeReplacing(Steps &steps, const QByteArray &bytes, const QString &temporary,
                    const QString &target, const QString &folder)
{
    try {
        steps.writeNewSynced(temporary, bytes);
        steps.replace(temporary, target);
    } catch (const Error &) {
        try {
            steps.remove(temporary);
        } catch (const Error &) {
            // Never written, or left where nothing reads it.
        }
        throw;
    }
    // Without this the rename may not survive a power cut although the write
    // reported success.
    steps.syncFolder(folder);
}

// DataFileCalls' own steps, for writeReplacing; they throw SysError.
struct DataFileSteps {
    void writeNewSynced(const QString &path, const QByteArray &bytes)
    {
        DataFileCalls::writeNewSynced(path, bytes);
    }
    void replace(const QString &from, const QString &to) { DataFileCalls::replace(from, to); }
    void remove(const QString &path) { DataFileCalls::remove(path); }
    void syncFolder(const QString &path) { DataFileCalls::syncFolder(path); }
};
