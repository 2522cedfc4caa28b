/*
 * Answers which installed desktop applications can open a file, and which one is its default, by
 * reading the desktop files and association lists fresh for each question. `Installation` loads
 * every desktop file once per question and parses each association list lazily, caching it by
 * path. `collectCandidates` walks the precedence levels for one MIME type, and `candidateIds`
 * merges the file's types. `open` expands the Exec line, wraps terminal programs in
 * x-terminal-emulator and hands the command to the ProcessLauncher.
 */
#include "platform/desktop/XdgApplicationRegistry.h"

#include "platform/desktop/DesktopEntry.h"
#include "platform/desktop/ExecCommandLine.h"
#include "platform/desktop/MimeAppsList.h"
#include "platform/desktop/ProcessLauncher.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QMap>
#include <QMimeDatabase>
#include <QSet>
#include <QStandardPaths>

#include <cerrno>

namespace {

const QString kOctetStream = QStringLiteral("application/octet-stream");

// A variable that is set but empty counts as unset, as the XDG specification asks.
QString environmentFolder(const char *name, const QString &fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

QStringList environmentFolders(const char *name, const QString &fallback)
{
    // Empty pieces are dropped: "/a::/b:" gives ["/a", "/b"], and an empty fallback gives an empty
    // list.
    QStringList folders = environmentFolder(name, fallback).split(QLatin1Char(':'));
    folders.removeAll(QString());
    return folders;
}

// One step of the precedence order of the association lists.
struct Level {
    QStringList listFiles;  // desktop-specific lists first
    QString applicationsFolder;  // empty for a config folder
};

// With desktops ["ubuntu", "gnome"] and ~/.config this gives ubuntu-mimeapps.list,
// gnome-mimeapps.list, then mimeapps.list.
QStringList listFilesIn(const QString &folder, const QStringList &desktops)
{
    QStringList files;
    for (const QString &desktop : desktops)
        files << folder + QLatin1Char('/') + desktop + QLatin1String("-mimeapps.list");
    files << folder + QLatin1String("/mimeapps.list");
    return files;
}

// Every config level comes before every data level, and within each group the home folder comes
// before the system ones; a data level's lists live in its applications folder.
QList<Level> levelsOf(const XdgFolders &folders)
{
    QList<Level> levels;
    for (const QString &config : QStringList {folders.configHome} + folders.configDirs)
        levels.append(Level {listFilesIn(config, folders.desktops), {}});
    for (const QString &data : QStringList {folders.dataHome} + folders.dataDirs) {
        const QString applications = data + QLatin1String("/applications");
        levels.append(Level {listFilesIn(applications, folders.desktops), applications});
    }
    return levels;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

DesktopApplication applicationOf(const QString &id, const DesktopEntry &entry)
{
    return DesktopApplication {id, entry.name, entry.exec, entry.workingDirectory, entry.terminal};
}

bool isUsable(const DesktopEntry &entry)
{
    return entry.isApplication && !entry.hidden && !entry.exec.isEmpty();
}

// One reading of the installed desktop files and association lists, for the
// answer to one question.
class Installation {
public:
    explicit Installation(const XdgFolders &folders)
        : m_levels(levelsOf(folders))
    {
        // Levels are read highest first, so `readDesktopFiles` can skip an id that an earlier
        // folder already stored.
        for (const Level &level : m_levels) {
            if (!level.applicationsFolder.isEmpty())
                readDesktopFiles(level.applicationsFolder);
        }
    }

    const QList<Level> &levels() const { return m_levels; }

    const DesktopEntry *entry(const QString &id) const
    {
        const auto found = m_entries.constFind(id);
        return found == m_entries.cend() ? nullptr : &found->entry;
    }

    // The desktop ids whose counting file lies in `folder`, in id order.
    QStringList idsIn(const QString &folder) const { return m_idsByFolder.value(folder); }

    // Each list is parsed on first use and kept for the rest of the question; an unreadable or
    // missing file is parsed as empty bytes.
    const MimeAppsList &list(const QString &path)
    {
        auto found = m_lists.find(path);
        if (found == m_lists.end())
            found = m_lists.insert(path, parseMimeAppsList(readFile(path)));
        return *found;
    }

private:
    struct Installed {
        DesktopEntry entry;
        QString folder;
    };

    void readDesktopFiles(const QString &folder)
    {
        QMap<QString, QString> files;  // id -> path, sorted by id
        // Names in the interface language: the start-up set the process
        // locale to it.
        const QString locale = QLocale().name();
        // Name clashes are settled by the order of desktop ids, not by this traversal order: the
        // QMap below sorts them.
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files,
                        QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        while (it.hasNext()) {
            const QString path = it.next();
            // The id is the path below the folder with slashes turned into dashes:
            // applications/kde/foo.desktop becomes "kde-foo.desktop".
            QString id = QDir(folder).relativeFilePath(path);
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            files.insert(id, path);
        }
        for (auto file = files.cbegin(); file != files.cend(); ++file) {
            if (m_entries.contains(file.key()))
                continue;  // a folder of higher precedence has this id
            // A file that does not parse is left out entirely, so a lower folder's file with the
            // same id can still count.
            if (std::optional<DesktopEntry> entry
                = parseDesktopEntry(readFile(file.value()), locale)) {
                m_entries.insert(file.key(), Installed {*entry, folder});
                // Only parsed entries get listed here, so every id from `idsIn` has an entry.
                m_idsByFolder[folder].append(file.key());
            }
        }
    }

    QList<Level> m_levels;
    QHash<QString, Installed> m_entries;
    QHash<QString, QStringList> m_idsByFolder;
    QHash<QString, MimeAppsList> m_lists;
};

// The file's own type comes first, then its ancestors: a C source file may give text/x-csrc and
// then text/plain. octet-stream stays only when it is the file's own type.
QStringList typesOf(const QString &path)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    QStringList types {type.name()};
    for (const QString &ancestor : type.allAncestors()) {
        if (ancestor != kOctetStream)
            types << ancestor;
    }
    return types;
}

// The candidates of one type, in precedence order, appended to `ids`.
void collectCandidates(Installation &installation, const QString &type, QStringList &ids,
                       QSet<QString> &seen)
{
    // Removals pile up as the levels are walked downwards. A removal therefore hides its id at its
    // own level and at every lower one, but an id that a higher level already accepted stays.
    QSet<QString> removed;
    const auto consider = [&](const QString &id) {
        if (removed.contains(id) || seen.contains(id))
            return;
        const DesktopEntry *entry = installation.entry(id);
        // Unlike defaults, candidates also leave out NoDisplay entries.
        if (!entry || !isUsable(*entry) || entry->noDisplay)
            return;
        seen.insert(id);
        ids.append(id);
    };
    for (const Level &level : installation.levels()) {
        for (const QString &file : level.listFiles) {
            // A level's removals are all gathered before its additions, so a removal in any of the
            // level's files beats an addition at that same level.
            for (const QString &id : installation.list(file).removed.value(type))
                removed.insert(id);
        }
        for (const QString &file : level.listFiles) {
            for (const QString &id : installation.list(file).added.value(type))
                consider(id);
        }
        if (level.applicationsFolder.isEmpty())
            continue;
        const QString cache = level.applicationsFolder + QLatin1String("/mimeinfo.cache");
        for (const QString &id : installation.list(cache).added.value(type))
            consider(id);
        // Desktop files come after the level's lists and its cache, in id order, and only those
        // whose file counts from this folder.
        for (const QString &id : installation.idsIn(level.applicationsFolder)) {
            // The lookup cannot be null: `idsIn` only lists stored entries.
            if (installation.entry(id)->mimeTypes.contains(type))
                consider(id);
        }
    }
}

QStringList candidateIds(Installation &installation, const QStringList &types)
{
    QStringList ids;
    // `seen` is shared across types, so an application that handles both the file's type and an
    // ancestor keeps the position of the first type.
    QSet<QString> seen;
    for (const QString &type : types)
        collectCandidates(installation, type, ids, seen);
    return ids;
}

// The desktop's terminal, empty when none is installed. Every Debian
// terminal emulator provides x-terminal-emulator, which runs the command
// after -e.
QString installedTerminal()
{
    return QStandardPaths::findExecutable(QStringLiteral("x-terminal-emulator"));
}

ProcessLaunchError noTerminalFor(const DesktopApplication &application)
{
    return ProcessLaunchError(application.name, ProcessLaunchError::Case::terminalNotFound, ENOENT,
                              QStringLiteral("it runs in a terminal, and no "
                                             "x-terminal-emulator is installed"));
}

}  // namespace

XdgFolders XdgFolders::fromEnvironment()
{
    const QString home = QDir::homePath();
    XdgFolders folders;
    folders.configHome = environmentFolder("XDG_CONFIG_HOME", home + QLatin1String("/.config"));
    folders.configDirs = environmentFolders("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
    folders.dataHome = environmentFolder("XDG_DATA_HOME", home + QLatin1String("/.local/share"));
    folders.dataDirs
        = environmentFolders("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    // XDG_CURRENT_DESKTOP may name several desktops: "ubuntu:GNOME" gives ["ubuntu", "gnome"].
    for (const QString &desktop : environmentFolders("XDG_CURRENT_DESKTOP", QString()))
        folders.desktops << desktop.toLower();
    return folders;
}

std::unique_ptr<ApplicationRegistry> makeSystemApplicationRegistry(ProcessLauncher &launcher)
{
    return std::make_unique<XdgApplicationRegistry>(launcher, XdgFolders::fromEnvironment());
}

XdgApplicationRegistry::XdgApplicationRegistry(ProcessLauncher &launcher, XdgFolders folders)
    : m_launcher(launcher)
    , m_folders(std::move(folders))
{ }

std::optional<DesktopApplication>
XdgApplicationRegistry::defaultApplication(const QString &path) const
{
    Installation installation(m_folders);
    const QStringList types = typesOf(path);
    // The type loop is outermost, so a default for the file's own type at any level beats a
    // default set for an ancestor at a higher level.
    for (const QString &type : types) {
        for (const Level &level : installation.levels()) {
            for (const QString &file : level.listFiles) {
                for (const QString &id : installation.list(file).defaults.value(type)) {
                    const DesktopEntry *entry = installation.entry(id);
                    // A default needs only a usable entry: NoDisplay and removed associations do
                    // not stop it.
                    if (entry && isUsable(*entry))
                        return applicationOf(id, *entry);
                }
            }
        }
    }
    const QStringList candidates = candidateIds(installation, types);
    if (candidates.isEmpty())
        return std::nullopt;
    // The entry exists, because `consider` admitted only ids with one.
    return applicationOf(candidates.first(), *installation.entry(candidates.first()));
}

QList<DesktopApplication> XdgApplicationRegistry::applications(const QString &path) const
{
    Installation installation(m_folders);
    QList<DesktopApplication> found;
    for (const QString &id : candidateIds(installation, typesOf(path)))
        found.append(applicationOf(id, *installation.entry(id)));
    return found;
}

void XdgApplicationRegistry::open(const QString &path, const DesktopApplication &application)
{
    // A failed expansion carries error number 0 and the Exec text itself as the detail.
    std::optional<QStringList> arguments = execArguments(application.exec, path);
    if (!arguments)
        throw ProcessLaunchError(application.name, ProcessLaunchError::Case::unusableCommandLine, 0,
                                 application.exec);
    if (application.terminal) {
        // Started without one, a terminal program (vim) ends at once and
        // shows nothing.
        const QString terminal = installedTerminal();
        if (terminal.isEmpty())
            throw noTerminalFor(application);
        // After both prepends the command is [terminal, "-e", program, arguments…].
        arguments->prepend(QStringLiteral("-e"));
        arguments->prepend(terminal);
    }
    m_launcher.startDetached(arguments->first(), arguments->mid(1), application.workingDirectory);
}

std::optional<ProcessLaunchError>
XdgApplicationRegistry::missingTerminal(const DesktopApplication &application) const
{
    // Checks the same condition that makes `open` throw, so a caller can report it before
    // launching.
    if (application.terminal && installedTerminal().isEmpty())
        return noTerminalFor(application);
    return std::nullopt;
}
