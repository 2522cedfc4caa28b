#include "services/datafiles/DefaultPersistenceService.h"

#include "model/datafiles/AppSettingsJson.h"
#include "model/datafiles/CollectionFilesJson.h"
#include "model/datafiles/JsonError.h"
#include "model/files/Paths.h"
#include "model/datafiles/SessionJson.h"
#include "services/logging/Log.h"
#include "services/datafiles/PersistenceError.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

const QString kAppSettings = QStringLiteral("app-settings.json");
const QString kBookmarks = QStringLiteral("bookmark.json");
const QString kFolderSettings = QStringLiteral("folder-settings.json");
const QString kSession = QStringLiteral("session.json");
const QString kTags = QStringLiteral("tags.json");
const QString kVisitHistory = QStringLiteral("visit-history.json");

// An environment folder as the XDG rules take it: set, not empty, absolute.
std::optional<QString> absoluteEnvironmentFolder(const char *name)
{
    const QString value = qEnvironmentVariable(name);
    if (value.isEmpty() || !value.startsWith(QLatin1Char('/')))
        return std::nullopt;
    return value;
}

std::optional<QString> environmentValue(const char *name)
{
    if (!qEnvironmentVariableIsSet(name))
        return std::nullopt;
    return qEnvironmentVariable(name);
}

void logPersistence(const QString &message, LogLevel level)
{
    ML_LOG(LogCategory::persistence, message, level);
}

}  // namespace

DefaultPersistenceService::DefaultPersistenceService(QString baseURL, Clock &clock,
                                                     UuidSource &uuids)
    : m_baseURL(std::move(baseURL))
    , m_clock(clock)
    , m_uuids(uuids)
    , m_ownIO(makeDefaultDataFileIO())
    , m_io(*m_ownIO)
{ }

DefaultPersistenceService::DefaultPersistenceService(QString baseURL, Clock &clock,
                                                     UuidSource &uuids, DataFileIO &io)
    : m_baseURL(std::move(baseURL))
    , m_clock(clock)
    , m_uuids(uuids)
    , m_io(io)
{ }

DefaultPersistenceService::~DefaultPersistenceService() = default;

QString DefaultPersistenceService::defaultBaseURL()
{
    return baseURLForConfigHome(environmentValue("XDG_CONFIG_HOME"));
}

QString DefaultPersistenceService::baseURLForConfigHome(const std::optional<QString> &configHome)
{
    // A relative folder would put the user's data wherever the program was
    // started from, so it is ignored like an unset one (the XDG rule).
    const bool usable = configHome && configHome->startsWith(QLatin1Char('/'));
    const QString home = usable
        ? *configHome
        : appendingPathComponent(QDir::homePath(), QStringLiteral(".config"));
    return appendingPathComponent(home, QStringLiteral("marrowlight"));
}

QString DefaultPersistenceService::defaultLegacyFolder()
{
    const QString dataHome = absoluteEnvironmentFolder("XDG_DATA_HOME")
                                 .value_or(QDir::homePath() + QStringLiteral("/.local/share"));
    return appendingPathComponent(dataHome, QStringLiteral("Marrowlight"));
}

void DefaultPersistenceService::ensureDirectory()
{
    m_io.makeFolders(m_baseURL);
}

void DefaultPersistenceService::writeAtomically(const QByteArray &bytes, const QString &target)
{
    const qsizetype slash = target.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash <= 0 ? QStringLiteral("/") : target.left(slash);
    const QString temporary = appendingPathComponent(folder,
                                                     QLatin1Char('.') + lastPathComponent(target)
                                                         + ".tmp-"_L1 + uuidText(m_uuids.make()));
    try {
        m_io.writeNewSynced(temporary, bytes);
        m_io.replace(temporary, target);
    } catch (const PersistenceError &) {
        try {
            m_io.remove(temporary);
        } catch (const PersistenceError &) {
            // Hidden by its leading "." and never read; nothing more to do.
        }
        throw;
    }
    // Without this the rename may not survive a power cut although the save
    // reported success.
    m_io.syncFolder(folder);
}

bool DefaultPersistenceService::quarantine(const QString &file, const QString &reason)
{
    const QString stamp = m_clock.now().toUTC().toString(u"yyyy-MM-dd'T'HH-mm-ss'Z'");
    const QString aside = file + QLatin1Char('.') + reason + QLatin1Char('-') + stamp;
    try {
        m_io.renameNoReplace(file, aside);
        logPersistence(QStringLiteral("Moved \"%1\" aside to \"%2\" (%3)").arg(file, aside, reason),
                       LogLevel::warn);
        return true;
    } catch (const PersistenceError &moveError) {
        try {
            m_io.copyNoReplace(file, aside);
            logPersistence(QStringLiteral("Could not move \"%1\" aside (%2); copied it to \"%3\"")
                               .arg(file, moveError.message(), aside),
                           LogLevel::warn);
            return true;
        } catch (const PersistenceError &copyError) {
            logPersistence(QStringLiteral("Could neither move nor copy \"%1\" aside (%2; %3)")
                               .arg(file, moveError.message(), copyError.message()),
                           LogLevel::error);
            return false;
        }
    }
}

void DefaultPersistenceService::keepUntouched(const QString &name, const QString &why)
{
    m_untouchable.insert(name);
    logPersistence(QStringLiteral("\"%1\" will not be overwritten in this run: %2")
                       .arg(appendingPathComponent(m_baseURL, name), why),
                   LogLevel::error);
}

void DefaultPersistenceService::save(const QString &name, const std::function<QByteArray()> &encode)
{
    const QString path = appendingPathComponent(m_baseURL, name);
    if (m_untouchable.contains(name))
        throw PersistenceError(
            QStringLiteral("not overwriting \"%1\": it could not be read or set aside").arg(path));
    ensureDirectory();
    QByteArray bytes;
    try {
        bytes = encode();
    } catch (const JsonError &error) {
        throw PersistenceError(QStringLiteral("encode \"%1\": %2").arg(path, error.message()));
    }
    writeAtomically(bytes, path);
}

bool DefaultPersistenceService::load(const QString &name,
                                     const std::function<qint64(const QByteArray &)> &decode)
{
    const QString path = appendingPathComponent(m_baseURL, name);
    switch (m_io.kind(path)) {
    case DataFileIO::Kind::missing:
        return false;
    case DataFileIO::Kind::other:
        // A folder of that name, or something that cannot be examined: left
        // where it is, and never written over.
        keepUntouched(name, QStringLiteral("it is not a readable file"));
        return false;
    case DataFileIO::Kind::file:
        break;
    }
    QByteArray bytes;
    try {
        bytes = m_io.read(path);
    } catch (const PersistenceError &error) {
        logPersistence(QStringLiteral("Cannot read \"%1\": %2").arg(path, error.message()),
                       LogLevel::error);
        if (!quarantine(path, QStringLiteral("broken")))
            keepUntouched(name, error.message());
        return false;
    }
    qint64 version = 0;
    try {
        version = decode(bytes);
    } catch (const JsonError &error) {
        logPersistence(QStringLiteral("Cannot decode \"%1\": %2").arg(path, error.message()),
                       LogLevel::error);
        if (!quarantine(path, QStringLiteral("broken")))
            keepUntouched(name, error.message());
        return false;
    }
    if (version >= 2) {
        logPersistence(
            QStringLiteral("\"%1\" has the newer format version %2").arg(path).arg(version),
            LogLevel::error);
        if (!quarantine(path, QStringLiteral("unknown-version")))
            keepUntouched(name, QStringLiteral("its format version is newer"));
        return false;
    }
    return true;
}

void DefaultPersistenceService::migrateLegacyFiles(const std::optional<QString> &legacyFolder)
{
    const QString from = legacyFolder.value_or(defaultLegacyFolder());
    for (const QString &name : {kSession, kFolderSettings, kAppSettings}) {
        const QString oldFile = appendingPathComponent(from, name);
        const QString newFile = appendingPathComponent(m_baseURL, name);
        if (m_io.kind(oldFile) == DataFileIO::Kind::missing
            || m_io.kind(newFile) != DataFileIO::Kind::missing)
            continue;
        try {
            ensureDirectory();
            m_io.copyNoReplace(oldFile, newFile);
        } catch (const PersistenceError &error) {
            logPersistence(QStringLiteral("Cannot copy \"%1\": %2").arg(oldFile, error.message()),
                           LogLevel::warn);
        }
    }
}

void DefaultPersistenceService::saveAppSettings(const AppSettings &settings)
{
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
                                                        File (*decode)(const QByteArray &))
{
    std::optional<File> file;
    if (!load(name, [&](const QByteArray &bytes) {
            file = decode(bytes);
            return file->schemaVersion;
        }))
        return std::nullopt;
    return file;
}

std::optional<AppSettings> DefaultPersistenceService::loadAppSettings()
{
    const auto file = loadFile(kAppSettings, decodeAppSettingsFile);
    return file ? std::optional(file->settings) : std::nullopt;
}

std::optional<QList<Bookmark>> DefaultPersistenceService::loadBookmarks()
{
    const auto file = loadFile(kBookmarks, decodeBookmarkFile);
    return file ? std::optional(file->bookmarks) : std::nullopt;
}

std::optional<QMap<QString, FolderSettings>> DefaultPersistenceService::loadFolderSettings()
{
    const auto file = loadFile(kFolderSettings, decodeFolderSettingsStoreFile);
    return file ? std::optional(file->folders) : std::nullopt;
}

std::optional<Session> DefaultPersistenceService::loadSession()
{
    return loadFile(kSession, decodeSession);
}

std::optional<QMap<QString, QString>> DefaultPersistenceService::loadTags()
{
    const auto file = loadFile(kTags, decodeTagStoreFile);
    return file ? std::optional(file->tags) : std::nullopt;
}

std::optional<QList<VisitHistoryEntry>> DefaultPersistenceService::loadVisitHistory()
{
    const auto file = loadFile(kVisitHistory, decodeVisitHistoryFile);
    return file ? std::optional(file->entries) : std::nullopt;
}
