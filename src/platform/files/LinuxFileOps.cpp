#include "platform/files/LinuxFileOps.h"

#include "platform/files/Descriptor.h"
#include "platform/files/FileTree.h"
#include "platform/files/FolderEntries.h"
#include "platform/files/NativeName.h"
#include "platform/files/NoReplaceRename.h"
#include "platform/files/OpenFolder.h"
#include "platform/files/SysError.h"
#include "platform/files/TemporaryName.h"
#include "platform/files/Trash.h"

#include <QFile>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const QChar kReplacement = QChar::ReplacementCharacter;

// The bytes of a path the program only looks at: its exact name, also when
// that is not valid UTF-8.
QByteArray native(const QString &path)
{
    return NativeName::encode(path);
}

// The bytes of a path the program is about to change (or list, which leads
// to changing what is in it). An undecodable name is refused before any
// system call: the program does not act on what it cannot show exactly.
QByteArray changed(const QString &operation, const QString &path)
{
    NativeName::refuse(operation, path);
    return native(path);
}

QString parentOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

bool isValidUtf8(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

// Whether `folder` holds an entry whose bytes are not UTF-8 and that shows as `name`.
bool holdsUndecodableName(const QString &folder, const QString &name)
{
    const OpenFolder opened = OpenFolder::open(native(folder), OpenFolder::Link::follow);
    FolderEntries entries(opened);
    while (entries.next()) {
        const QByteArray bytes = entries.name().toByteArray();
        if (!isValidUtf8(bytes) && QString::fromUtf8(bytes) == name)
            return true;
    }
    return false;
}

// Whether `path` failed to resolve because one of its names stands for bytes
// that are not valid UTF-8 (see LinuxFileOps).
bool reachesUndecodableName(const QString &path)
{
    if (!path.contains(kReplacement))
        return false;
    QString reached;
    for (const QString &name : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const QString folder = reached.isEmpty() ? QStringLiteral("/") : reached;
        reached += QLatin1Char('/') + name;
        struct stat status { };
        if (::lstat(native(reached).constData(), &status) == 0)
            continue;
        return name.contains(kReplacement) && holdsUndecodableName(folder, name);
    }
    return false;
}

[[noreturn]] void fail(int code, const QString &operation, const QString &path,
                       const QString &otherPath = {})
{
    if (code == ENOENT || code == ENOTDIR) {
        for (const QString &candidate : {path, otherPath}) {
            if (reachesUndecodableName(candidate))
                throw SysError(EILSEQ, operation, candidate,
                               QStringLiteral("The name is not valid UTF-8 text, so this "
                                              "program cannot change the item"));
        }
    }
    throw SysError::fromErrno(code, operation, path);
}

FileStatus fileStatusOf(const struct stat &s)
{
    FileStatus status;
    switch (s.st_mode & S_IFMT) {
    case S_IFREG:
        status.type = FileType::regular;
        break;
    case S_IFDIR:
        status.type = FileType::directory;
        break;
    case S_IFLNK:
        status.type = FileType::symlink;
        break;
    default:
        status.type = FileType::other;
    }
    status.device = s.st_dev;
    status.inode = s.st_ino;
    status.linkCount = s.st_nlink;
    status.size = s.st_size;
    status.modificationDate = QDateTime::fromMSecsSinceEpoch(
        qint64(s.st_mtim.tv_sec) * 1000 + s.st_mtim.tv_nsec / 1'000'000, Qt::UTC);
    return status;
}

// The hidden name a copy is built under, beside its final place.
QString temporarySibling(const QString &path)
{
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    return parentOf(path) + QLatin1Char('/')
        + temporaryItemName(name, uuid, TemporaryVisibility::hidden);
}

}  // namespace

LinuxFileOps::LinuxFileOps(Trash &trash)
    : m_trash(trash)
{ }

void LinuxFileOps::renameNoReplace(const QString &from, const QString &to)
{
    const QString operation = QStringLiteral("rename");
    const QByteArray source = changed(operation, from);
    const QByteArray target = changed(operation, to);
    if (const int error = renameWithoutReplacing(source.constData(), target.constData()))
        fail(error, operation, from, to);
}

void LinuxFileOps::createExclusive(const QString &path)
{
    const Descriptor fd(::open(changed(QStringLiteral("create"), path).constData(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!fd.isOpen())
        fail(errno, QStringLiteral("create"), path);
}

void LinuxFileOps::makeFolder(const QString &path)
{
    if (::mkdir(changed(QStringLiteral("mkdir"), path).constData(), 0777) != 0)
        fail(errno, QStringLiteral("mkdir"), path);
}

void LinuxFileOps::copyTree(const QString &from, const QString &to, const QString &temporary)
{
    for (const QString &path : {from, to, temporary})
        NativeName::refuse(QStringLiteral("copy"), path);
    // Refused before any copying: a taken name would only show at the end.
    struct stat target { };
    if (::lstat(native(to).constData(), &target) == 0)
        throw SysError::fromErrno(EEXIST, QStringLiteral("copy"), to);
    struct stat source { };
    if (::lstat(native(from).constData(), &source) != 0)
        fail(errno, QStringLiteral("copy"), from);

    const QString building = temporary.isEmpty() ? temporarySibling(to) : temporary;
    try {
        copyItemTree(native(from), native(building));
    } catch (const SysError &) {
        try {
            removeItemTree(native(building));
        } catch (const SysError &) {
            // What stays is hidden and incomplete; the copy's own error matters.
        }
        throw;
    }
    if (const int error
        = renameWithoutReplacing(native(building).constData(), native(to).constData())) {
        try {
            removeItemTree(native(building));
        } catch (const SysError &) { }
        fail(error, QStringLiteral("rename"), to);
    }
}

void LinuxFileOps::removeTree(const QString &path)
{
    struct stat status { };
    if (::lstat(changed(QStringLiteral("remove"), path).constData(), &status) != 0)
        fail(errno, QStringLiteral("remove"), path);
    removeItemTree(native(path));
}

TrashedItem LinuxFileOps::moveToTrash(const QString &path)
{
    struct stat status { };
    if (::lstat(changed(QStringLiteral("moveToTrash"), path).constData(), &status) != 0)
        fail(errno, QStringLiteral("moveToTrash"), path);
    return m_trash.moveToTrash(path);
}

void LinuxFileOps::restoreFromTrash(const QString &trashedPath, const QString &originalPath)
{
    for (const QString &path : {trashedPath, originalPath})
        NativeName::refuse(QStringLiteral("restore"), path);
    m_trash.restore(trashedPath, originalPath);
}

QList<DirectoryEntry> LinuxFileOps::listFolder(const QString &folder)
{
    // Everything listed in a folder of an undecodable name would be named
    // by it: the folder is refused as a whole.
    const OpenFolder opened
        = OpenFolder::open(changed(QStringLiteral("open"), folder), OpenFolder::Link::follow);
    if (!opened.isOpen())
        fail(opened.error(), QStringLiteral("open"), folder);
    const int fd = opened.descriptor();
    std::vector<QByteArray> names;
    FolderEntries entries(opened);
    while (entries.next())
        names.emplace_back(entries.name().toByteArray());
    if (entries.error() != 0)
        fail(entries.error(), QStringLiteral("readdir"), folder);

    // Each entry is looked at on its own: a folder of 100,000 entries is
    // looked at by a few threads side by side, which waits a fraction of
    // the time for the file system.
    std::vector<std::optional<DirectoryEntry>> looked(names.size());
    const auto lookAt = [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            const char *name = names[i].constData();
            struct stat own { };
            if (::fstatat(fd, name, &own, AT_SYMLINK_NOFOLLOW) != 0)
                continue;  // gone since it was read
            const QString exact = NativeName::decode(names[i]);
            DirectoryEntry item {NativeName::shown(exact), exact, fileStatusOf(own), false};
            if (S_ISLNK(own.st_mode)) {
                struct stat target { };
                item.leadsToDirectory
                    = ::fstatat(fd, name, &target, 0) == 0 && S_ISDIR(target.st_mode);
            }
            looked[i] = std::move(item);
        }
    };
    constexpr std::size_t kPerThread = 8192;
    const std::size_t threads
        = std::clamp<std::size_t>(names.size() / kPerThread, 1,
                                  std::max(1U, std::min(4U, std::thread::hardware_concurrency())));
    std::vector<std::thread> helpers;
    for (std::size_t t = 1; t < threads; ++t)
        helpers.emplace_back(lookAt, names.size() * t / threads, names.size() * (t + 1) / threads);
    lookAt(0, names.size() / threads);
    for (std::thread &helper : helpers)
        helper.join();

    QList<DirectoryEntry> listed;
    listed.reserve(qsizetype(names.size()));
    for (std::optional<DirectoryEntry> &item : looked) {
        if (item)
            listed.append(std::move(*item));
    }
    return listed;
}

std::optional<FileStatus> LinuxFileOps::status(const QString &path)
{
    struct stat s { };
    if (::lstat(native(path).constData(), &s) != 0)
        return std::nullopt;
    return fileStatusOf(s);
}

bool itemExists(const QString &path)
{
    struct stat s { };
    return ::lstat(native(path).constData(), &s) == 0;
}

bool isDanglingLink(const QString &path)
{
    const QByteArray name = native(path);
    struct stat s { };
    if (::lstat(name.constData(), &s) != 0 || !S_ISLNK(s.st_mode))
        return false;
    // A link that cannot be followed for want of permission still leads
    // somewhere; only a missing end (or a file standing where a folder
    // should) or a loop leads nowhere.
    return ::stat(name.constData(), &s) != 0
        && (errno == ENOENT || errno == ENOTDIR || errno == ELOOP);
}

QString LinuxFileOps::resolvedPath(const QString &path)
{
    char *resolved = ::realpath(native(path).constData(), nullptr);
    if (!resolved)
        fail(errno, QStringLiteral("realpath"), path);
    const QString result = NativeName::decode(resolved);
    std::free(resolved);
    return result;
}
