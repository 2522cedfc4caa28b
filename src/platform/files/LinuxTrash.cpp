#include "platform/files/LinuxTrash.h"

#include "platform/files/DataFileCalls.h"
#include "platform/files/Descriptor.h"
#include "platform/files/LocalDateStamp.h"
#include "platform/files/NoReplaceRename.h"
#include "platform/files/ReadBytes.h"
#include "platform/files/SysError.h"
#include "platform/files/TrashInfo.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// One trash, open: the folder and the descriptors of its two halves.
struct LinuxTrash::Folder {
    QByteArray path;  // $XDG_DATA_HOME/Trash, <top>/.Trash/<uid> or <top>/.Trash-<uid>
    QByteArray top;  // the volume's top folder; empty for the home trash
    Descriptor files;
    Descriptor info;
};

namespace {

const QByteArray kInfoSuffix = ".trashinfo";
// Tries of a name in the trash before giving up: a name taken by another
// item, and a name the file system finds too long, each cost one.
constexpr int kNameAttempts = 40;
// Below this a name is no longer worth shortening.
constexpr qsizetype kShortestName = 12;

const QString kOperation = QStringLiteral("moveToTrash");

QByteArray parentOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

QByteArray joined(const QByteArray &folder, const QByteArray &name)
{
    return folder.endsWith('/') ? QByteArray(folder + name) : QByteArray(folder + '/' + name);
}

[[noreturn]] void fail(int code, const QString &item, const QString &text)
{
    throw SysError(code, kOperation, item, text);
}

[[noreturn]] void failOn(int code, const QString &item, const QByteArray &place)
{
    fail(code, item,
         qt_error_string(code) + QStringLiteral(" (") + QString::fromUtf8(place)
             + QLatin1Char(')'));
}

enum class Owner { anyone, thisUser };

// Opens the folder `name` inside `parent`, creating it 0700 when missing. It
// must be a real folder, not a symbolic link, and with `Owner::thisUser` the
// user's own. Throws SysError saying which check failed.
Descriptor openTrashFolder(const TrashSystem &system, int parent, const QByteArray &name,
                           const QByteArray &path, Owner owner, const QString &item)
{
    if (system.mkdirat(parent, name.constData(), 0700) != 0 && errno != EEXIST)
        failOn(errno, item, path);
    struct stat status { };
    if (::fstatat(parent, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        failOn(errno, item, path);
    if (S_ISLNK(status.st_mode))
        fail(ELOOP, item,
             QStringLiteral("The Trash folder %1 is a symbolic link, so it is not used")
                 .arg(QString::fromUtf8(path)));
    if (!S_ISDIR(status.st_mode))
        fail(ENOTDIR, item,
             QStringLiteral("The Trash folder %1 is not a folder").arg(QString::fromUtf8(path)));
    if (owner == Owner::thisUser && status.st_uid != ::geteuid())
        fail(EPERM, item,
             QStringLiteral("The Trash folder %1 belongs to another user, so it is not used")
                 .arg(QString::fromUtf8(path)));
    Descriptor folder(system.openat(parent, name.constData(),
                                    O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC, 0));
    if (!folder.isOpen())
        failOn(errno, item, path);
    // The checks above hold for what was opened, not for something swapped in since.
    struct stat opened { };
    if (::fstat(folder.get(), &opened) != 0 || opened.st_ino != status.st_ino
        || opened.st_dev != status.st_dev)
        fail(EAGAIN, item,
             QStringLiteral("The Trash folder %1 changed while it was opened")
                 .arg(QString::fromUtf8(path)));
    return folder;
}

dev_t deviceOf(int fd)
{
    struct stat status { };
    return ::fstat(fd, &status) == 0 ? status.st_dev : dev_t(-1);
}

// The device of `path`, or of its nearest ancestor that exists.
dev_t deviceOfNearest(QByteArray path)
{
    for (;;) {
        struct stat status { };
        if (::stat(path.constData(), &status) == 0)
            return status.st_dev;
        if (path == "/")
            return dev_t(-1);
        path = parentOf(path);
    }
}

QByteArray homeTrashPath()
{
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return dataHome.isEmpty() ? QByteArray() : QDir::cleanPath(dataHome).toUtf8() + "/Trash";
}

QByteArray realTopFolderOf(const QByteArray &folder)
{
    struct stat own { };
    if (::stat(folder.constData(), &own) != 0)
        return folder;
    QByteArray top = folder;
    while (top != "/") {
        const QByteArray up = parentOf(top);
        struct stat above { };
        if (::stat(up.constData(), &above) != 0 || above.st_dev != own.st_dev)
            break;
        top = up;
    }
    return top;
}

// Writes all of `bytes`; 0 or the errno value.
int writeAll(int fd, const QByteArray &bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t put = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return put < 0 ? errno : EIO;
        done += put;
    }
    return 0;
}

qsizetype nameLimit(int files, int info)
{
    long limit = 255;
    for (const int folder : {files, info}) {
        const long own = ::fpathconf(folder, _PC_NAME_MAX);
        if (own > 0 && own < limit)
            limit = own;
    }
    return qsizetype(limit) - kInfoSuffix.size();
}

struct Record {
    QByteArray text;
    QDateTime modified;  // local time
};

// How far a record's date can lie before the time it was written at, read
// as UTC: the furthest zone west is 12 hours behind, and an hour more
// covers a clock shifted for summer time.
constexpr qint64 kZoneMarginSeconds = (12 + 1) * 3600;

// The record `name` in the folder `info`: a regular file, read without
// following a link or waiting on a pipe. None when it cannot be read.
std::optional<Record> readRecord(int info, const QByteArray &name)
{
    const Descriptor file(
        ::openat(info, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status { };
    if (!file.isOpen() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    try {
        // A record holds a path and a date: more than this is not one.
        const QByteArray text
            = readBytes(file.get(), QString::fromUtf8(name), ReadFrom::position, 64 * 1024);
        return Record {text, QDateTime::fromSecsSinceEpoch(status.st_mtim.tv_sec).toLocalTime()};
    } catch (const SysError &) {
        return std::nullopt;
    }
}

// An item's path as a trash records it, and where it lies.
struct Resolved {
    QByteArray path;  // every folder on the way that exists resolved, links too
    QByteArray folder;  // the nearest of its folders that exists, resolved
    dev_t device = 0;  // that folder's
};

// The path of the item at `item` (absolute and clean) as the trash that took
// it recorded it. A folder removed since, with those below it, is taken as
// it was: it lay in the nearest folder that exists, on its file system, so
// an item it held is still found in the trash that took it. None when no
// folder on the way can be resolved.
std::optional<Resolved> resolvedPath(const QByteArray &item)
{
    QByteArray folder = parentOf(item);
    QByteArray below = item.mid(item.lastIndexOf('/') + 1);
    for (;;) {
        char *real = ::realpath(folder.constData(), nullptr);
        if (real) {
            Resolved resolved {{}, QByteArray(real), 0};
            std::free(real);
            struct stat status { };
            if (::stat(resolved.folder.constData(), &status) != 0)
                return std::nullopt;
            resolved.path = joined(resolved.folder, below);
            resolved.device = status.st_dev;
            return resolved;
        }
        if ((errno != ENOENT && errno != ENOTDIR) || folder == "/")
            return std::nullopt;
        below = folder.mid(folder.lastIndexOf('/') + 1) + '/' + below;
        folder = parentOf(folder);
    }
}

// An item as the records of the trash on the volume with top folder `top`
// name it.
struct Recorded {
    QByteArray path;  // relative to the top, so the volume can be mounted elsewhere
    QByteArray name;
};

Recorded recordedIn(const QByteArray &top, const QByteArray &original)
{
    const QByteArray prefix = top.endsWith('/') ? top : top + '/';
    return {!top.isEmpty() && original.startsWith(prefix) ? original.mid(prefix.size()) : original,
            original.mid(original.lastIndexOf('/') + 1)};
}

// What the record of an item trashed at or after `since` may carry.
struct Bounds {
    // The file's time is exact, to the second; the record's date is not.
    explicit Bounds(const QDateTime &since)
        : earliest(since.toLocalTime().addSecs(-1))
        , earliestDate(since.toUTC().addSecs(-kZoneMarginSeconds - 1))
    { }

    QDateTime earliest;  // local: a file made at or after the time asked for
    // A record dated (writtenDate) at or after this may have been made at or
    // after the time asked for, in whatever zone.
    QDateTime earliestDate;
};

}  // namespace

TrashSystem TrashSystem::real()
{
    TrashSystem system;
    system.openat = [](int folder, const char *name, int flags, mode_t mode) {
        return ::openat(folder, name, flags, mode);
    };
    system.mkdirat
        = [](int folder, const char *name, mode_t mode) { return ::mkdirat(folder, name, mode); };
    system.rename = [](int fromFolder, const char *from, int toFolder, const char *to) {
        return renameWithoutReplacingAt(fromFolder, from, toFolder, to);
    };
    system.topFolderOf = realTopFolderOf;
    system.now = [] { return QDateTime::currentDateTime(); };
    return system;
}

std::unique_ptr<Trash> makeSystemTrash()
{
    return std::make_unique<LinuxTrash>();
}

LinuxTrash::LinuxTrash(TrashSystem system)
    : m_system(std::move(system))
{ }

TrashedItem LinuxTrash::moveToTrash(const QString &path)
{
    const QByteArray item = QDir::cleanPath(path).toUtf8();
    const QByteArray name = item.mid(item.lastIndexOf('/') + 1);
    if (!item.startsWith('/') || name.isEmpty() || name == "." || name == "..")
        fail(EINVAL, path, QStringLiteral("Only an item in a folder can go to the Trash"));

    // Everything below is relative to the item's folder as opened here.
    const QByteArray folderPath = parentOf(item);
    const Descriptor folder(::open(folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isOpen())
        failOn(errno, path, folderPath);
    struct stat status { };
    if (::fstatat(folder.get(), name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        throw SysError::fromErrno(errno, kOperation, path);
    char *resolved = ::realpath(folderPath.constData(), nullptr);
    if (!resolved)
        failOn(errno, path, folderPath);
    const QByteArray realFolder(resolved);
    std::free(resolved);

    // A link lives in its folder's file system, whatever it points to.
    const Folder trash = trashFolderFor(deviceOf(folder.get()), realFolder, path);
    const TrashInfo record {recordedIn(trash.top, joined(realFolder, name)).path, m_system.now()};
    const QByteArray placed = placeInTrash(folder.get(), name, trash, record.text(), path);
    return {QString::fromUtf8(trash.path + "/files/" + placed),
            QString::fromLatin1(record.dateText())};
}

LinuxTrash::Folder LinuxTrash::trashFolderFor(dev_t device, const QByteArray &realFolder,
                                              const QString &item) const
{
    try {
        Folder home = homeTrash(item);
        if (deviceOf(home.files.get()) == device)
            return home;
    } catch (const SysError &) {
        // Only the items that belong in the home trash need it.
        if (device == deviceOfNearest(homeTrashPath()))
            throw;
    }
    return volumeTrash(m_system.topFolderOf(realFolder), item);
}

LinuxTrash::Folder LinuxTrash::homeTrash(const QString &item) const
{
    const QByteArray path = homeTrashPath();
    if (path.isEmpty())
        fail(ENOENT, item, QStringLiteral("There is no home folder for the Trash"));
    try {
        // A missing base folder is made private, parents too, as the XDG
        // rules ask: a shared ~/.local/share would let anyone plant files
        // that the desktop runs.
        DataFileCalls::makeFolders(QString::fromUtf8(parentOf(path)));
    } catch (const SysError &) {
        // The Trash folder below then cannot be made, and says why.
    }
    // The home trash may be a link the user made; only its halves are checked.
    if (m_system.mkdirat(AT_FDCWD, path.constData(), 0700) != 0 && errno != EEXIST)
        failOn(errno, item, path);
    const Descriptor trash(
        m_system.openat(AT_FDCWD, path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
    if (!trash.isOpen())
        failOn(errno, item, path);
    return trashIn(trash.get(), {}, path, {}, item);
}

LinuxTrash::Folder LinuxTrash::volumeTrash(const QByteArray &top, const QString &item) const
{
    const Descriptor topFolder(::open(top.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!topFolder.isOpen())
        failOn(errno, item, top);
    const QByteArray uid = QByteArray::number(::getuid());

    // A shared `.Trash` counts only as a real folder with the sticky bit, so
    // no user can remove or swap another's folder in it.
    struct stat shared { };
    if (::fstatat(topFolder.get(), ".Trash", &shared, AT_SYMLINK_NOFOLLOW) == 0
        && S_ISDIR(shared.st_mode) && (shared.st_mode & S_ISVTX) != 0) {
        const Descriptor sharedFolder(m_system.openat(
            topFolder.get(), ".Trash", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC, 0));
        if (sharedFolder.isOpen()) {
            try {
                return trashIn(sharedFolder.get(), uid, joined(top, ".Trash/" + uid), top, item);
            } catch (const SysError &) {
                // Not usable for this user: the private trash below is.
            }
        }
    }
    return trashIn(topFolder.get(), ".Trash-" + uid, joined(top, ".Trash-" + uid), top, item);
}

LinuxTrash::Folder LinuxTrash::trashIn(int folder, const QByteArray &name, const QByteArray &path,
                                       const QByteArray &top, const QString &item) const
{
    Descriptor own;
    int trash = folder;
    if (!name.isEmpty()) {
        own = openTrashFolder(m_system, folder, name, path, Owner::thisUser, item);
        trash = own.get();
    }
    Folder result {path, top, {}, {}};
    result.files = openTrashFolder(m_system, trash, "files", path + "/files", Owner::anyone, item);
    result.info = openTrashFolder(m_system, trash, "info", path + "/info", Owner::anyone, item);
    return result;
}

QByteArray LinuxTrash::placeInTrash(int parent, const QByteArray &name, const Folder &trash,
                                    const QByteArray &record, const QString &item) const
{
    qsizetype limit = nameLimit(trash.files.get(), trash.info.get());
    int lastError = 0;
    // Whether `error` calls for another name: a taken one, or one too long.
    const auto anotherName = [&](int error, const QByteArray &candidate) {
        lastError = error;
        if (error == ENAMETOOLONG)
            limit = candidate.size() / 2;
        return error == EEXIST || error == ENAMETOOLONG;
    };
    for (int attempt = 0; attempt < kNameAttempts && limit >= kShortestName; ++attempt) {
        const QByteArray candidate
            = trashEntryName(name, attempt, limit, QRandomGenerator::global()->generate());
        struct stat taken { };
        if (::fstatat(trash.files.get(), candidate.constData(), &taken, AT_SYMLINK_NOFOLLOW) == 0) {
            lastError = EEXIST;  // an item whose record is missing keeps its name
            continue;
        }
        // The record comes first: an item in the Trash is never without one.
        const QByteArray recordName = candidate + kInfoSuffix;
        Descriptor file(m_system.openat(trash.info.get(), recordName.constData(),
                                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                        0600));
        if (!file.isOpen()) {
            if (anotherName(errno, candidate))
                continue;
            failOn(lastError, item, trash.path + "/info");
        }
        int error = writeAll(file.get(), record);
        if (file.close() != 0 && error == 0)
            error = errno;
        if (error != 0) {
            ::unlinkat(trash.info.get(), recordName.constData(), 0);
            failOn(error, item, trash.path + "/info");
        }
        error = m_system.rename(parent, name.constData(), trash.files.get(), candidate.constData());
        if (error == 0)
            return candidate;
        ::unlinkat(trash.info.get(), recordName.constData(), 0);
        if (!anotherName(error, candidate))
            throw SysError::fromErrno(error, kOperation, item);
    }
    fail(lastError ? lastError : EEXIST, item,
         QStringLiteral("No name in the Trash could be used for this item (%1)")
             .arg(qt_error_string(lastError ? lastError : EEXIST)));
}

void LinuxTrash::restore(const QString &trashedPath, const QString &originalPath)
{
    const int error = renameWithoutReplacing(trashedPath.toUtf8().constData(),
                                             originalPath.toUtf8().constData());
    if (error != 0)
        throw SysError::fromErrno(error, QStringLiteral("restoreFromTrash"), originalPath);
    // A record left behind only shows a stale entry in the Trash window.
    ::unlink(trashInfoPath(trashedPath).toUtf8().constData());
}

// The trash that would take an item, and the item as its records name it.
struct LinuxTrash::PlaceOf {
    Folder trash;
    Recorded item;
};

// A trash's records, unread.
struct LinuxTrash::TrashEntry {
    QByteArray record;  // its name in `info`
    QByteArray item;  // the name of its item in `files`
    bool itemThere = false;  // `files` holds an item of that name
};

std::optional<LinuxTrash::PlaceOf> LinuxTrash::placeOf(const QString &path) const
{
    const std::optional<Resolved> resolved = resolvedPath(QDir::cleanPath(path).toUtf8());
    std::optional<Folder> trash
        = resolved ? trashOf(resolved->device, resolved->folder, path) : std::nullopt;
    if (!trash)
        return std::nullopt;
    Recorded item = recordedIn(trash->top, resolved->path);
    return PlaceOf {std::move(*trash), std::move(item)};
}

std::optional<LinuxTrash::Folder> LinuxTrash::trashOf(dev_t device, const QByteArray &realFolder,
                                                      const QString &item) const
{
    try {
        return trashFolderFor(device, realFolder, item);
    } catch (const SysError &) {
        return std::nullopt;
    }
}

QList<LinuxTrash::TrashEntry> LinuxTrash::entriesOf(const Folder &trash)
{
    QList<TrashEntry> entries;
    const QString infoFolder = QString::fromUtf8(trash.path + "/info");
    for (const QString &listed :
         QDir(infoFolder).entryList({QStringLiteral("*.trashinfo")}, QDir::Files | QDir::Hidden)) {
        TrashEntry entry;
        entry.record = QFile::encodeName(listed);
        entry.item = entry.record.chopped(kInfoSuffix.size());
        struct stat taken { };
        entry.itemThere
            = ::fstatat(trash.files.get(), entry.item.constData(), &taken, AT_SYMLINK_NOFOLLOW)
            == 0;
        entries.append(entry);
    }
    return entries;
}

QStringList LinuxTrash::removeOrphanRecords(const QStringList &paths, const QDateTime &since)
{
    // Each trash is found once for the items of a folder and listed once for
    // all the items it would take: a cut-off operation of many thousand items
    // in a few folders meets a Trash of as many records. One trash's folders
    // are held open at a time, however many items.
    struct Items {
        Folder trash;
        qsizetype nameLimit = 0;  // the longest name the trash gives an item
        QSet<QByteArray> recorded;  // the items' paths as the trash's records hold them
        QList<QByteArray> names;
    };
    std::map<QByteArray, Items> byTrash;
    QHash<QByteArray, std::optional<QByteArray>> trashOfFolder;  // none: the folder has none
    for (const QString &path : paths) {
        const std::optional<Resolved> resolved = resolvedPath(QDir::cleanPath(path).toUtf8());
        if (!resolved)
            continue;
        auto known = trashOfFolder.constFind(resolved->folder);
        if (known == trashOfFolder.cend()) {
            std::optional<Folder> trash = trashOf(resolved->device, resolved->folder, path);
            std::optional<QByteArray> trashPath;
            if (trash) {
                trashPath = trash->path;
                Items &items = byTrash[trash->path];
                if (!items.trash.files.isOpen()) {
                    items.nameLimit = nameLimit(trash->files.get(), trash->info.get());
                    items.trash = std::move(*trash);
                }
            }
            known = trashOfFolder.insert(resolved->folder, trashPath);
        }
        if (!*known)
            continue;
        Items &items = byTrash[**known];
        Recorded item = recordedIn(items.trash.top, resolved->path);
        items.recorded.insert(item.path);
        items.names.append(item.name);
    }
    const Bounds bounds(since);
    QStringList removed;
    for (auto &[path, items] : byTrash) {
        for (const TrashEntry &entry : entriesOf(items.trash)) {
            if (entry.itemThere)
                continue;
            const std::optional<Record> record = readRecord(items.trash.info.get(), entry.record);
            if (!record)
                continue;
            if (const std::optional<TrashInfo> info = TrashInfo::parse(record->text)) {
                if (!items.recorded.contains(info->path) || info->writtenDate < bounds.earliestDate)
                    continue;
            } else if (record->modified < bounds.earliest
                       || std::ranges::none_of(items.names, [&](const QByteArray &name) {
                              return isTrashEntryNameOf(entry.item, name, items.nameLimit);
                          })) {
                // An empty or torn record (a trash cut off before writing it)
                // names no item: its name and time must be an item's.
                continue;
            }
            if (::unlinkat(items.trash.info.get(), entry.record.constData(), 0) == 0)
                removed.append(QString::fromUtf8(path + "/info/" + entry.record));
        }
    }
    return removed;
}

QStringList LinuxTrash::itemsTrashedFrom(const QString &path, const QDateTime &since)
{
    const Bounds bounds(since);
    QStringList items;
    for (const TrashedItem &item : itemsRecordedAs(path, EntryNames::ownOnly)) {
        if (writtenDate(item.recordDate) >= bounds.earliestDate)
            items.append(item.path);
    }
    return items;
}

QList<TrashedItem> LinuxTrash::trashedItemsOf(const QString &path)
{
    return itemsRecordedAs(path, EntryNames::any);
}

QList<TrashedItem> LinuxTrash::itemsRecordedAs(const QString &path, EntryNames names) const
{
    const std::optional<PlaceOf> place = placeOf(path);
    if (!place)
        return {};
    const qsizetype limit = nameLimit(place->trash.files.get(), place->trash.info.get());
    QList<std::pair<QDateTime, TrashedItem>> found;
    for (const TrashEntry &entry : entriesOf(place->trash)) {
        // This Trash gives an item a name made from its own: with
        // EntryNames::ownOnly only those records are read.
        if (!entry.itemThere
            || (names == EntryNames::ownOnly
                && !isTrashEntryNameOf(entry.item, place->item.name, limit)))
            continue;
        const std::optional<Record> record = readRecord(place->trash.info.get(), entry.record);
        const std::optional<TrashInfo> info
            = record ? TrashInfo::parse(record->text) : std::nullopt;
        if (info && info->path == place->item.path)
            found.append({info->writtenDate,
                          {QString::fromUtf8(place->trash.path + "/files/" + entry.item),
                           QString::fromLatin1(info->dateText()), record->modified}});
    }
    std::sort(found.begin(), found.end(),
              [](const auto &one, const auto &other) { return one.first > other.first; });
    QList<TrashedItem> items;
    for (const auto &[date, item] : found)
        items.append(item);
    return items;
}

std::optional<QString> LinuxTrash::recordDateOf(const QString &trashedPath, const QString &path)
{
    const std::optional<PlaceOf> place = placeOf(path);
    const QByteArray trashed = trashedPath.toUtf8();
    const QByteArray files = place ? place->trash.path + "/files/" : QByteArray();
    if (!place || !trashed.startsWith(files))
        return std::nullopt;
    const QByteArray entry = trashed.mid(files.size());
    struct stat taken { };
    if (entry.isEmpty() || entry == "." || entry == ".." || entry.contains('/')
        || ::fstatat(place->trash.files.get(), entry.constData(), &taken, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    const std::optional<Record> record = readRecord(place->trash.info.get(), entry + kInfoSuffix);
    const std::optional<TrashInfo> info = record ? TrashInfo::parse(record->text) : std::nullopt;
    if (!info || info->path != place->item.path)
        return std::nullopt;
    return QString::fromLatin1(info->dateText());
}

QString LinuxTrash::trashInfoPath(const QString &trashedPath)
{
    const qsizetype slash = trashedPath.lastIndexOf(QLatin1Char('/'));
    const QString files = trashedPath.left(slash);
    return files.left(files.lastIndexOf(QLatin1Char('/'))) + QStringLiteral("/info/")
        + trashedPath.mid(slash + 1) + QStringLiteral(".trashinfo");
}
