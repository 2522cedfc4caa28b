/*
 * Saves and loads the program's JSON data files, each under a fixed name: visit history, session
 * and folder settings in the state folder, the rest in the config folder. A save encodes the data,
 * then writes a temporary file beside the destination and renames it over the destination,
 * following a symbolic link at the path. A load clears leftover temporaries, checks kind and size,
 * reads, decodes, and rejects format versions 2 and up and a missing payload key. A file that
 * fails is moved or copied aside; if even that fails, its name becomes untouchable and save
 * refuses it for the rest of the run. All file-system work goes through m_io, either an owned
 * default or one handed in.
 */
#include "services/datafiles/DefaultPersistenceService.h"

#include "model/basics/FileNameStamp.h"
#include "model/datafiles/AppSettingsJson.h"
#include "model/datafiles/CollectionFilesJson.h"
#include "model/datafiles/JsonError.h"
#include "model/datafiles/LargestDataFile.h"
#include "model/datafiles/SessionJson.h"
#include "model/datafiles/WrapperPayload.h"
#include "model/files/PathMapping.h"
#include "model/files/Paths.h"
#include "platform/files/ReplacingWrite.h"
#include "services/datafiles/PersistenceError.h"
#include "services/language/DefaultTagNames.h"
#include "services/language/LanguageEnvironment.h"
#include "services/logging/Log.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

// The data file names; folderFor compares names against three of these to send them to the state
// folder.
const QString kAppSettings = QStringLiteral("app-settings.json");
const QString kBookmarks = QStringLiteral("bookmark.json");
const QString kFolderSettings = QStringLiteral("folder-settings.json");
const QString kSession = QStringLiteral("session.json");
const QString kTags = QStringLiteral("tags.json");
const QString kVisitHistory = QStringLiteral("visit-history.json");

// An environment folder as the XDG rules take it: set, not empty, absolute.
std::optional<QString> absoluteEnvironmentFolder(const char *name)
{
    // An unset variable reads as empty, so unset, empty and relative values all give none.
    const QString value = qEnvironmentVariable(name);
    if (value.isEmpty() || !value.startsWith(QLatin1Char('/')))
        return std::nullopt;
    return value;
}

void logPersistence(const QString &message, LogLevel level)
{
    ML_LOG(LogCategory::persistence, message, level);
}

QString folderOf(const QString &path)
{
    // A path without a parent falls back to the root folder.
    return parentPath(path).value_or(QStringLiteral("/"));
}

// The temporary name of a write of the file `file`, with `uuid` in the text
// isLeftoverOf recognises.
QString temporaryName(const QString &file, const QString &uuid)
{
    // For file tags.json and uuid U this gives .tags.json.tmp-U; with an empty uuid it is the
    // prefix isLeftoverOf matches.
    return QLatin1Char('.') + file + ".tmp-"_L1 + uuid;
}

// Whether `name` is a temporary file that a write of `file` leaves behind only
// when the process dies during it: "." + file + ".tmp-" + a UUID in upper case.
bool isLeftoverOf(const QString &name, const QString &file)
{
    // Only names exactly 36 characters longer than the prefix qualify, the length of a hyphenated
    // UUID text.
    const qsizetype prefix = temporaryName(file, {}).size();
    if (name.size() != prefix + 36 || !name.startsWith(temporaryName(file, {})))
        return false;
    const QStringView uuid = QStringView(name).sliced(prefix);
    // The tail must parse as a UUID and print back identically through uuidText, so any tail that
    // uuidText would not have written is left alone.
    return uuidText(QUuid::fromString(uuid)) == uuid;
}

}  // namespace

// Builds its own default DataFileIO and points m_io at it.
DefaultPersistenceService::DefaultPersistenceService(DataFolders folders, Clock &clock,
                                                     UuidSource &uuids)
    : m_folders(std::move(folders))
    , m_clock(clock)
    , m_uuids(uuids)
    , m_ownIO(makeDefaultDataFileIO())
    , m_io(*m_ownIO)
{ }

// All three folders become the one baseURL folder.
DefaultPersistenceService::DefaultPersistenceService(QString baseURL, Clock &clock,
                                                     UuidSource &uuids)
    : DefaultPersistenceService(DataFolders::inOne(baseURL), clock, uuids)
{ }

// Uses the io handed in, which is held by reference and must outlive the service.
DefaultPersistenceService::DefaultPersistenceService(DataFolders folders, Clock &clock,
                                                     UuidSource &uuids, DataFileIO &io)
    : m_folders(std::move(folders))
    , m_clock(clock)
    , m_uuids(uuids)
    , m_io(io)
{ }

DefaultPersistenceService::DefaultPersistenceService(QString baseURL, Clock &clock,
                                                     UuidSource &uuids, DataFileIO &io)
    : DefaultPersistenceService(DataFolders::inOne(baseURL), clock, uuids, io)
{ }

DefaultPersistenceService::~DefaultPersistenceService() = default;

QString DefaultPersistenceService::defaultBaseURL()
{
    return DataFolders::forEnvironment().config;
}

QString DefaultPersistenceService::baseURLForConfigHome(const std::optional<QString> &configHome)
{
    return DataFolders::folderIn(configHome, QStringLiteral(".config"));
}

const QString &DefaultPersistenceService::folderFor(const QString &name) const
{
    // Visit history, session and folder settings go to the state folder; every other name, known
    // or not, goes to the config folder.
    const bool state = name == kVisitHistory || name == kSession || name == kFolderSettings;
    return state ? m_folders.state : m_folders.config;
}

QString DefaultPersistenceService::pathOf(const QString &name) const
{
    return appendingPathComponent(folderFor(name), name);
}

QString DefaultPersistenceService::defaultLegacyFolder()
{
    // Falls back to ~/.local/share when XDG_DATA_HOME is unset, empty or relative.
    const QString dataHome = absoluteEnvironmentFolder("XDG_DATA_HOME")
                                 .value_or(QDir::homePath() + QStringLiteral("/.local/share"));
    return appendingPathComponent(dataHome, QStringLiteral("Marrowlight"));
}

void DefaultPersistenceService::ensureDirectory()
{
    // Creates only the config folder; save creates each file's own folder through folderFor.
    m_io.makeFolders(m_folders.config);
}

void DefaultPersistenceService::writeAtomically(const QByteArray &bytes, const QString &target)
{
    // A data file kept as a symbolic link (as dotfile managers keep them) is
    // written where the link leads, so the link stays; the rename that makes
    // the write atomic only works within the target's own folder.
    const QString destination = m_io.linkTarget(target).value_or(target);
    // The temporary sits beside the final target of the link chain, not beside the link; for a
    // plain file both are the target's folder.
    const QString folder = folderOf(destination);
    const QString temporary = appendingPathComponent(
        folder, temporaryName(lastPathComponent(destination), uuidText(m_uuids.make())));
    writeReplacing<PersistenceError>(m_io, bytes, temporary, destination, folder);
}

QString DefaultPersistenceService::asidePath(const QString &file, const QString &reason) const
{
    const QString stamp = fileNameStamp(m_clock);
    // For file /c/tags.json and reason broken this gives /c/tags.json.broken- followed by the
    // stamp fileNameStamp takes from the clock.
    return file + QLatin1Char('.') + reason + QLatin1Char('-') + stamp;
}

bool DefaultPersistenceService::quarantine(const QString &file, const QString &reason)
{
    const QString aside = asidePath(file, reason);
    try {
        // A rename is tried first, which clears the path for the next save; renameNoReplace
        // refuses when an aside of that name already exists.
        m_io.renameNoReplace(file, aside);
        logPersistence(QStringLiteral("Moved \"%1\" aside to \"%2\" (%3)").arg(file, aside, reason),
                       LogLevel::warn);
        return true;
    } catch (const PersistenceError &moveError) {
        try {
            // When the rename fails, a copy keeps the bytes while leaving the original in place;
            // true tells the caller the content is kept, so the name is not marked untouchable.
            m_io.copyNoReplace(file, aside);
            logPersistence(QStringLiteral("Could not move \"%1\" aside (%2); copied it to \"%3\"")
                               .arg(file, moveError.message(), aside),
                           LogLevel::warn);
            return true;
        } catch (const PersistenceError &copyError) {
            logPersistence(QStringLiteral("Could neither move nor copy \"%1\" aside (%2; %3)")
                               .arg(file, moveError.message(), copyError.message()),
                           LogLevel::error);
            // Neither worked, and the caller then keeps the file untouched.
            return false;
        }
    }
}

void DefaultPersistenceService::setAsideUnread(const QString &file, const QString &name,
                                               qint64 size)
{
    const QString aside = asidePath(file, QStringLiteral("too-large"));
    try {
        // Only a rename is tried, so a file larger than kLargestDataFile is never read; on success
        // the path is free and later saves may write it.
        m_io.renameNoReplace(file, aside);
        logPersistence(QStringLiteral("\"%1\" holds %2 bytes, more than any data file; moved it "
                                      "aside unread to \"%3\"")
                           .arg(file)
                           .arg(size)
                           .arg(aside),
                       LogLevel::error);
    } catch (const PersistenceError &error) {
        // Not copied instead: the copy would read it all, on the GUI thread.
        keepUntouched(name, UnsavedDataFile::Reason::tooLarge,
                      QStringLiteral("it holds %1 bytes and cannot be moved aside (%2)")
                          .arg(size)
                          .arg(error.message()));
    }
}

void DefaultPersistenceService::removeLeftoverTemporaryFiles(const QString &file)
{
    // Leftovers are searched both beside the path and beside where its link leads, since
    // writeAtomically puts the temporary beside the link's target.
    QStringList written {file};
    try {
        if (const std::optional<QString> target = m_io.linkTarget(file))
            written.append(*target);
    } catch (const PersistenceError &) {
        // A chain of links without end: no write ever got through it.
    }
    for (const QString &each : std::as_const(written)) {
        const QString folder = folderOf(each);
        // A folder that cannot be read yields no names, so nothing is removed there.
        for (const QString &name : m_io.names(folder)) {
            if (!isLeftoverOf(name, lastPathComponent(each)))
                continue;
            const QString leftover = appendingPathComponent(folder, name);
            try {
                // A failed removal is only logged, and the load goes on.
                m_io.remove(leftover);
                logPersistence(QStringLiteral("Removed \"%1\", left by a write that did not finish")
                                   .arg(leftover),
                               LogLevel::info);
            } catch (const PersistenceError &error) {
                logPersistence(
                    QStringLiteral("Cannot remove \"%1\": %2").arg(leftover, error.message()),
                    LogLevel::warn);
            }
        }
    }
}

void DefaultPersistenceService::keepUntouched(const QString &name, UnsavedDataFile::Reason reason,
                                              const QString &why)
{
    // The path is listed in m_unsaved once per name however often this is called for it, while the
    // log line repeats each time.
    if (!m_untouchable.contains(name))
        m_unsaved.append({pathOf(name), reason});
    m_untouchable.insert(name);
    logPersistence(
        QStringLiteral("\"%1\" will not be overwritten in this run: %2").arg(pathOf(name), why),
        LogLevel::error);
}

void DefaultPersistenceService::save(const QString &name, const std::function<QByteArray()> &encode)
{
    const QString path = pathOf(name);
    // A name marked by a failed load is refused for the whole run.
    if (m_untouchable.contains(name))
        throw PersistenceError(
            QStringLiteral("not overwriting \"%1\": it could not be read or set aside").arg(path));
    // The folder is created before encoding; a JsonError from encode becomes a PersistenceError
    // naming the path, and nothing is written.
    m_io.makeFolders(folderFor(name));
    QByteArray bytes;
    try {
        bytes = encode();
    } catch (const JsonError &error) {
        throw PersistenceError(QStringLiteral("encode \"%1\": %2").arg(path, error.message()));
    }
    writeAtomically(bytes, path);
}

bool DefaultPersistenceService::load(const QString &name, std::optional<QLatin1String> payloadKey,
                                     const std::function<qint64(const QByteArray &)> &decode)
{
    const QString path = pathOf(name);
    // Loads run once, at start-up: no write of this run can be under way.
    removeLeftoverTemporaryFiles(path);
    // status follows symbolic links, so a link that leads to a file counts as a file.
    const DataFileIO::Status status = m_io.status(path);
    switch (status.kind) {
    // No file: nothing is loaded and nothing is marked, so the next save creates it.
    case DataFileIO::Kind::missing:
        return false;
    case DataFileIO::Kind::other:
        // A folder of that name, or something that cannot be examined: left
        // where it is, and never written over.
        keepUntouched(name, UnsavedDataFile::Reason::notAFile,
                      QStringLiteral("it is not a readable file"));
        return false;
    case DataFileIO::Kind::file:
        break;
    }
    // The size is checked before reading, so an oversized file is never loaded into memory.
    if (status.size > kLargestDataFile) {
        setAsideUnread(path, name, status.size);
        return false;
    }
    QByteArray bytes;
    try {
        bytes = m_io.read(path);
    } catch (const PersistenceError &error) {
        logPersistence(QStringLiteral("Cannot read \"%1\": %2").arg(path, error.message()),
                       LogLevel::error);
        // A file that cannot be read is set aside as broken; only if that fails too is the name
        // kept untouched.
        if (!quarantine(path, QStringLiteral("broken")))
            keepUntouched(name, UnsavedDataFile::Reason::unreadable, error.message());
        return false;
    }
    qint64 version = 0;
    try {
        // decode returns the file's schema version, which the checks below use.
        version = decode(bytes);
    } catch (const JsonError &error) {
        logPersistence(QStringLiteral("Cannot decode \"%1\": %2").arg(path, error.message()),
                       LogLevel::error);
        if (!quarantine(path, QStringLiteral("broken")))
            keepUntouched(name, UnsavedDataFile::Reason::damaged, error.message());
        return false;
    }
    // Versions 0 and 1 load; a file with version 3, say, is set aside under the reason
    // unknown-version and false is returned.
    if (version >= 2) {
        logPersistence(
            QStringLiteral("\"%1\" has the newer format version %2").arg(path).arg(version),
            LogLevel::error);
        if (!quarantine(path, QStringLiteral("unknown-version")))
            keepUntouched(name, UnsavedDataFile::Reason::newerVersion,
                          QStringLiteral("its format version is newer"));
        return false;
    }
    // Read as empty, it would be overwritten by the next save, with whatever
    // it holds under another key.
    if (payloadKey && !hasWrapperPayload(bytes, *payloadKey)) {
        logPersistence(
            QStringLiteral("Cannot decode \"%1\": it holds no \"%2\"").arg(path, *payloadKey),
            LogLevel::error);
        if (!quarantine(path, QStringLiteral("broken")))
            keepUntouched(name, UnsavedDataFile::Reason::damaged,
                          QStringLiteral("it holds no \"%1\"").arg(*payloadKey));
        return false;
    }
    // True only when the file was decoded and passed every check.
    return true;
}

void DefaultPersistenceService::migrateLegacyFiles(const std::optional<QString> &legacyFolder)
{
    // An explicit legacyFolder overrides the XDG data folder.
    const QString from = legacyFolder.value_or(defaultLegacyFolder());
    // Only session, folder settings and app settings are copied from the legacy folder.
    for (const QString &name : {kSession, kFolderSettings, kAppSettings}) {
        const QString oldFile = appendingPathComponent(from, name);
        const QString newFile = pathOf(name);
        // Copied only when something is at the old path and nothing at the new one, so repeating
        // this never overwrites newer data; the old file stays where it is.
        if (m_io.status(oldFile).kind == DataFileIO::Kind::missing
            || m_io.status(newFile).kind != DataFileIO::Kind::missing)
            continue;
        try {
            m_io.makeFolders(folderFor(name));
            m_io.copyNoReplace(oldFile, newFile);
        } catch (const PersistenceError &error) {
            logPersistence(QStringLiteral("Cannot copy \"%1\": %2").arg(oldFile, error.message()),
                           LogLevel::warn);
        }
    }
}

void DefaultPersistenceService::moveFromOldPlace(const QString &oldFolder)
{
    // Each name gets a call of its own, so a file already at the new place blocks only its own
    // name.
    for (const QString &name : {kVisitHistory, kSession, kFolderSettings})
        moveOnce({name}, oldFolder, folderFor(name));
}

void DefaultPersistenceService::moveOnce(const QStringList &names, const QString &from,
                                         const QString &to)
{
    // The two folders are the same once standardized, so there is nothing to move.
    if (standardizedPath(from) == standardizedPath(to))
        return;
    // Every name is checked before anything moves: one name already present at the destination
    // cancels the whole group.
    QStringList found;
    for (const QString &name : names) {
        // Never over a file there: that one is newer than the old place's.
        if (m_io.status(appendingPathComponent(to, name)).kind != DataFileIO::Kind::missing)
            return;
        // Only regular files, or links leading to one, are moved; anything else at the old path is
        // left.
        if (m_io.status(appendingPathComponent(from, name)).kind == DataFileIO::Kind::file)
            found.append(name);
    }
    for (const QString &name : std::as_const(found)) {
        const QString oldFile = appendingPathComponent(from, name);
        const QString newFile = appendingPathComponent(to, name);
        try {
            m_io.makeFolders(to);
            // A link at the old path is recreated at the new one and then removed, so the user's
            // file itself stays where it is.
            if (m_io.linkTarget(oldFile)) {
                // A link (as dotfile managers make them) moved as it is would
                // count a relative text from its new folder and lead nowhere;
                // copied, the file would no longer be the user's. A link that
                // leads to the same file takes its place.
                m_io.copyLink(oldFile, newFile);
                m_io.remove(oldFile);
            } else {
                // If the fallback copy succeeds but the removal fails, both files remain and the
                // failure is logged below.
                try {
                    m_io.renameNoReplace(oldFile, newFile);
                } catch (const PersistenceError &) {
                    // Another file system: a copy, then the old file goes.
                    m_io.copyNoReplace(oldFile, newFile);
                    m_io.remove(oldFile);
                }
            }
            logPersistence(QStringLiteral("Moved \"%1\" to its place \"%2\"").arg(oldFile, newFile),
                           LogLevel::info);
        } catch (const PersistenceError &error) {
            logPersistence(QStringLiteral("Cannot move \"%1\" to \"%2\": %3")
                               .arg(oldFile, newFile, error.message()),
                           LogLevel::warn);
        }
    }
}

void DefaultPersistenceService::makePrivate()
{
    for (const QString &folder : m_folders.all()) {
        // A missing folder is skipped; the folder itself and each entry directly inside it are
        // made private, but nothing deeper.
        if (m_io.status(folder).kind == DataFileIO::Kind::missing)
            continue;
        QStringList paths {folder};
        for (const QString &name : m_io.names(folder))
            paths.append(appendingPathComponent(folder, name));
        for (const QString &path : std::as_const(paths)) {
            try {
                // Each failure is logged and the remaining paths still go through.
                m_io.makePrivate(path);
            } catch (const PersistenceError &error) {
                logPersistence(
                    QStringLiteral("Cannot make \"%1\" private: %2").arg(path, error.message()),
                    LogLevel::warn);
            }
        }
    }
}

void DefaultPersistenceService::saveAppSettings(const AppSettings &settings)
{
    // The save methods other than saveSession wrap their data with schema version 1, a version
    // load accepts.
    save(kAppSettings, [&] { return encodeAppSettingsFile({1, settings}); });
}

void DefaultPersistenceService::saveBookmarks(const QList<Bookmark> &bookmarks)
{
    save(kBookmarks, [&] { return encodeBookmarkFile({1, bookmarks}); });
}

void DefaultPersistenceService::saveFolderSettings(const QMap<QString, FolderSettings> &folders)
{
    save(kFolderSettings, [&] { return encodeFolderSettingsStoreFile({1, folders}); });
}

void DefaultPersistenceService::saveSession(const Session &session)
{
    save(kSession, [&] { return encodeSession(session); });
}

void DefaultPersistenceService::saveTags(const QMap<QString, QString> &tags)
{
    save(kTags, [&] { return encodeTagStoreFile({1, tags}); });
}

void DefaultPersistenceService::saveVisitHistory(const QList<VisitHistoryEntry> &entries)
{
    save(kVisitHistory, [&] { return encodeVisitHistoryFile({1, entries}); });
}

template<typename File>
std::optional<File> DefaultPersistenceService::loadFile(const QString &name,
                                                        std::optional<QLatin1String> payloadKey,
                                                        File (*decode)(const QByteArray &))
{
    std::optional<File> file;
    // The callback stores the decoded file and hands its schemaVersion to load for the version
    // check; load can still return false after decode succeeded.
    if (!load(name, payloadKey, [&](const QByteArray &bytes) {
            file = decode(bytes);
            return file->schemaVersion;
        }))
        return std::nullopt;
    // Here file holds a value, since load returns true only after the callback ran.
    return file;
}

std::optional<AppSettings> DefaultPersistenceService::loadAppSettings()
{
    // A palette an older version wrote names the default colours in the
    // language of its first start; those names still follow the language.
    const auto file = loadFile<AppSettingsFile>(
        kAppSettings, WrapperPayload::appSettings, [](const QByteArray &bytes) {
            // The starting tag names come from the default language table folder.
            return decodeAppSettingsFile(
                bytes, startingTagNames(LanguageEnvironment::defaultTableFolder()));
        });
    return file ? std::optional(file->settings) : std::nullopt;
}

std::optional<QList<Bookmark>> DefaultPersistenceService::loadBookmarks()
{
    const auto file = loadFile(kBookmarks, WrapperPayload::bookmarks, decodeBookmarkFile);
    // Each loader hands back only the payload member of the decoded file, or none when load
    // failed.
    return file ? std::optional(file->bookmarks) : std::nullopt;
}

std::optional<QMap<QString, FolderSettings>> DefaultPersistenceService::loadFolderSettings()
{
    const auto file
        = loadFile(kFolderSettings, WrapperPayload::folderSettings, decodeFolderSettingsStoreFile);
    return file ? std::optional(file->folders) : std::nullopt;
}

std::optional<Session> DefaultPersistenceService::loadSession()
{
    // The session has no payload key, so only the kind, size, decode and version checks apply.
    return loadFile(kSession, std::nullopt, decodeSession);
}

std::optional<QMap<QString, QString>> DefaultPersistenceService::loadTags()
{
    const auto file = loadFile(kTags, WrapperPayload::tags, decodeTagStoreFile);
    return file ? std::optional(file->tags) : std::nullopt;
}

std::optional<QList<VisitHistoryEntry>> DefaultPersistenceService::loadVisitHistory()
{
    const auto file = loadFile(kVisitHistory, WrapperPayload::visitHistory, decodeVisitHistoryFile);
    return file ? std::optional(file->entries) : std::nullopt;
}
