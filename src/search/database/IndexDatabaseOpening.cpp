#include "search/database/IndexDatabaseOpening.h"

#include "model/basics/FileNameStamp.h"
#include "platform/files/DataFileCalls.h"
#include "platform/files/SysError.h"
#include "search/database/SearchIndexDatabase.h"
#include "services/logging/Log.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <QFileInfo>

#include <algorithm>

namespace {

void logIndex(const QString &message)
{
    ML_LOG(LogCategory::index, message, LogLevel::error);
}

// Whether SQLite's error says the file's content is wrong, rather than that
// it cannot be reached or written (those leave the file alone).
bool isDamage(int code)
{
    switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_ERROR:  // a table of another layout
    case SQLITE_SCHEMA:
    case SQLITE_MISMATCH:
    case SQLITE_CONSTRAINT:
        return true;
    default:
        return false;
    }
}

// Whether the file alone is shorter than its header says it is. Only
// while no write-ahead log holds pages of it: those may not have reached
// the file yet.
bool isTorn(const QString &path)
{
    const QFileInfo log(path + QStringLiteral("-wal"));
    if (log.exists() && log.size() > 0)
        return false;
    SQLite::Database db(QFile::encodeName(path).toStdString(), SQLite::OPEN_READONLY);
    const qint64 pages = db.execAndGet("PRAGMA page_count").getInt64();
    const qint64 pageSize = db.execAndGet("PRAGMA page_size").getInt64();
    return pages * pageSize > QFileInfo(path).size();
}

const QString kBroken = QStringLiteral(".broken-");

QStringList databaseFiles(const QString &path)
{
    return {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")};
}

// Removes the files an earlier start set aside beside `path` (and their
// logs), all but those of `stamp`: each is as large as the index, and the
// newest is the one worth looking at.
void removeOlderSetAside(const QString &path, const QString &stamp)
{
    const QString folder = QFileInfo(path).absolutePath();
    const QStringList files = databaseFiles(QFileInfo(path).fileName());
    for (const QString &name : DataFileCalls::names(folder)) {
        const bool older = std::ranges::any_of(files, [&](const QString &file) {
            return name.startsWith(file + kBroken) && name != file + kBroken + stamp;
        });
        if (!older)
            continue;
        const QString aside = folder + QLatin1Char('/') + name;
        try {
            DataFileCalls::remove(aside);
            logIndex(QStringLiteral("Removed \"%1\", an older damaged index database").arg(aside));
        } catch (const SysError &error) {
            logIndex(QStringLiteral("Cannot remove the older damaged index database \"%1\": %2")
                         .arg(aside, QString::fromUtf8(error.what())));
        }
    }
}

void setAside(const QString &path, const Clock &clock)
{
    const QString stamp = fileNameStamp(clock);
    bool setAsideWhole = false;
    for (const QString &file : databaseFiles(path)) {
        if (DataFileCalls::status(file).kind == DataFileCalls::Kind::missing)
            continue;
        const QString aside = file + kBroken + stamp;
        try {
            DataFileCalls::renameNoReplace(file, aside);
            logIndex(QStringLiteral("Set the damaged index database file \"%1\" aside as \"%2\"")
                         .arg(file, aside));
            setAsideWhole = setAsideWhole || file == path;
        } catch (const SysError &error) {
            // A log of the old file beside a new one would be read into it.
            try {
                DataFileCalls::remove(file);
                logIndex(QStringLiteral("Removed \"%1\", which could not be set aside: %2")
                             .arg(file, QString::fromUtf8(error.what())));
            } catch (const SysError &) {
                throw error;
            }
        }
    }
    // When this one could not be kept, the one set aside before stays.
    if (setAsideWhole)
        removeOlderSetAside(path, stamp);
}

// The index names every file of the user: its folder is made 0700 and the
// file 0600 before SQLite opens it, whose "-wal" and "-shm" files then take
// the file's permissions.
void preparePrivateFile(const QString &path)
{
    try {
        DataFileCalls::makeFolders(QFileInfo(path).absolutePath());
        const DataFileCalls::Kind kind = DataFileCalls::status(path).kind;
        if (kind == DataFileCalls::Kind::missing)
            DataFileCalls::writeNewSynced(path, {});  // an empty file is an empty database
        else if (kind == DataFileCalls::Kind::file)
            DataFileCalls::makePrivate(path);
    } catch (const SysError &) {
        // Opening the database reports what is wrong there.
    }
}

}  // namespace

std::unique_ptr<SearchIndexDatabase> openIndexDatabase(const QString &path, const Clock &clock)
{
    preparePrivateFile(path);
    const bool isFile = DataFileCalls::status(path).kind == DataFileCalls::Kind::file;
    try {
        auto database = std::make_unique<SearchIndexDatabase>(path);
        if (!isFile || !isTorn(path))
            return database;
        logIndex(
            QStringLiteral("The index database \"%1\" is shorter than its header says").arg(path));
    } catch (const SQLite::Exception &error) {
        if (!isFile || !isDamage(error.getErrorCode())) {
            logIndex(QStringLiteral("Cannot open the index database \"%1\" (%2); the index "
                                    "lives in memory for this run")
                         .arg(path, QString::fromUtf8(error.what())));
            return nullptr;
        }
        logIndex(QStringLiteral("The index database \"%1\" is damaged: %2")
                     .arg(path, QString::fromUtf8(error.what())));
    } catch (const std::exception &error) {
        logIndex(QStringLiteral("Cannot open the index database \"%1\" (%2); the index lives in "
                                "memory for this run")
                     .arg(path, QString::fromUtf8(error.what())));
        return nullptr;
    }
    try {
        setAside(path, clock);
        preparePrivateFile(path);
        return std::make_unique<SearchIndexDatabase>(path);
    } catch (const std::exception &error) {
        logIndex(QStringLiteral("Cannot make a new index database at \"%1\" (%2); the index "
                                "lives in memory for this run")
                     .arg(path, QString::fromUtf8(error.what())));
        return nullptr;
    }
}
