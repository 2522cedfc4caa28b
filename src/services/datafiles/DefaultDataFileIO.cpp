/*
 * Implements DataFileIO by passing each step to DataFileCalls and turning a SysError into a
 * PersistenceError that names the operation, the path and the system's text. status and names call
 * straight through without that translation. copyNoReplace is built from this class's own read and
 * writeNewSynced rather than from a single call. makeDefaultDataFileIO hands out a fresh instance.
 */
#include "services/datafiles/DataFileIO.h"

#include "platform/files/DataFileCalls.h"
#include "platform/files/SysError.h"
#include "services/datafiles/PersistenceError.h"

namespace {

// Runs one step, reporting the system's refusal as the data files report
// every failure.
template<typename Step>
auto reported(Step step)
{
    try {
        // The step's result passes through unchanged; only SysError is translated, and any other
        // exception goes on as it is.
        return step();
    } catch (const SysError &error) {
        // For operation open, path /d/a.json and text "No such file" the message reads: open
        // "/d/a.json": No such file.
        throw PersistenceError(
            QStringLiteral("%1 \"%2\": %3").arg(error.operation, error.path, error.text));
    }
}

class DefaultDataFileIO final : public DataFileIO {
public:
    Status status(const QString &path) override
    {
        const DataFileCalls::Status found = DataFileCalls::status(path);
        // Only the file kind carries a size; missing and other report 0.
        switch (found.kind) {
        case DataFileCalls::Kind::missing:
            return {Kind::missing, 0};
        case DataFileCalls::Kind::file:
            return {Kind::file, found.size};
        case DataFileCalls::Kind::other:
            break;
        }
        // An other kind, or a value outside the three cases, ends here.
        return {Kind::other, 0};
    }

    std::optional<QString> linkTarget(const QString &path) override
    {
        return reported([&] { return DataFileCalls::linkTarget(path); });
    }

    QStringList names(const QString &folder) override { return DataFileCalls::names(folder); }

    QByteArray read(const QString &path) override
    {
        return reported([&] { return DataFileCalls::readFile(path); });
    }

    void makeFolders(const QString &path) override
    {
        reported([&] { DataFileCalls::makeFolders(path); });
    }

    void writeNewSynced(const QString &path, const QByteArray &bytes) override
    {
        reported([&] { DataFileCalls::writeNewSynced(path, bytes); });
    }

    void replace(const QString &from, const QString &to) override
    {
        reported([&] { DataFileCalls::replace(from, to); });
    }

    void renameNoReplace(const QString &from, const QString &to) override
    {
        reported([&] { DataFileCalls::renameNoReplace(from, to); });
    }

    void copyNoReplace(const QString &from, const QString &to) override
    {
        // The whole file is read into memory first; if the read throws, nothing is created at to.
        writeNewSynced(to, read(from));
    }

    void copyLink(const QString &from, const QString &to) override
    {
        reported([&] { DataFileCalls::copyLink(from, to); });
    }

    void syncFolder(const QString &path) override
    {
        reported([&] { DataFileCalls::syncFolder(path); });
    }

    void remove(const QString &path) override
    {
        reported([&] { DataFileCalls::remove(path); });
    }

    void makePrivate(const QString &path) override
    {
        reported([&] { DataFileCalls::makePrivate(path); });
    }
};

}  // namespace

std::unique_ptr<DataFileIO> makeDefaultDataFileIO()
{
    return std::make_unique<DefaultDataFileIO>();
}
