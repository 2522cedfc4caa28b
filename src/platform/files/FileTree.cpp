#include "platform/files/FileTree.h"

#include "platform/files/Descriptor.h"
#include "platform/files/ExtendedAttributes.h"
#include "platform/files/FileData.h"
#include "platform/files/SysError.h"

#include <QFile>
#include <QList>

#include <array>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void fail(int code, const char *operation, const QByteArray &path)
{
    throw SysError::fromErrno(code, QLatin1String(operation), QFile::decodeName(path));
}

QByteArray child(const QByteArray &folder, const char *name)
{
    return folder + '/' + name;
}

// The names in a folder, without "." and "..". Read in full before the
// caller recurses, so a deep tree holds one open folder at a time.
QList<QByteArray> entryNames(const QByteArray &folder)
{
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        fail(errno, "opendir", folder);
    QList<QByteArray> names;
    errno = 0;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
        errno = 0;
    }
    const int error = errno;
    ::closedir(dir);
    if (error != 0)
        fail(error, "readdir", folder);
    return names;
}

std::array<timespec, 2> timesOf(const struct stat &status)
{
    return {status.st_atim, status.st_mtim};
}

// Keeps the owner and group where this process may, as `cp -a` and `mv` do:
// root keeps both, a user keeps a group it belongs to; otherwise the copy
// stays the caller's, which loses nothing of the content.
void keepOwnership(const std::function<int(uid_t, gid_t)> &change, const struct stat &status)
{
    if (change(status.st_uid, status.st_gid) != 0)
        change(uid_t(-1), status.st_gid);
}

void copyFile(const QByteArray &from, const QByteArray &to)
{
    // Not blocking: a pipe swapped in since the caller looked must not hang the copy.
    Descriptor source(::open(from.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (source.get() < 0)
        fail(errno, "open", from);
    struct stat status { };
    if (::fstat(source.get(), &status) != 0)
        fail(errno, "stat", from);
    if (!S_ISREG(status.st_mode))
        throw SysError(EAGAIN, QStringLiteral("copy"), QFile::decodeName(from),
                       QStringLiteral("The item changed while it was being copied"));
    Descriptor target(
        ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (target.get() < 0)
        fail(errno, "create", to);
    copyFileData(source.get(), target.get(), status.st_size, from);
    const int fd = target.get();
    keepOwnership([fd](uid_t user, gid_t group) { return ::fchown(fd, user, group); }, status);
    // After the owner: a change of owner clears the set-user-ID bit.
    if (::fchmod(fd, status.st_mode & 07777) != 0)
        fail(errno, "chmod", to);
    copyExtendedAttributes(source.get(), fd, from);
    const auto times = timesOf(status);
    if (::futimens(fd, times.data()) != 0)
        fail(errno, "utimens", to);
    if (target.close() != 0)
        fail(errno, "close", to);
}

void copyLink(const QByteArray &from, const QByteArray &to, const struct stat &status)
{
    QByteArray target(status.st_size > 0 ? status.st_size + 1 : 256, Qt::Uninitialized);
    for (;;) {
        const ssize_t length = ::readlink(from.constData(), target.data(), target.size());
        if (length < 0)
            fail(errno, "readlink", from);
        if (length < target.size()) {
            target.truncate(length);
            break;
        }
        target.resize(target.size() * 2);  // The link grew since lstat.
    }
    if (::symlink(target.constData(), to.constData()) != 0)
        fail(errno, "symlink", to);
    keepOwnership([&to](uid_t user, gid_t group) { return ::lchown(to.constData(), user, group); },
                  status);
    copyLinkExtendedAttributes(from, to);
    const auto times = timesOf(status);
    // Some file systems keep no times of their own for links; that loses nothing.
    if (::utimensat(AT_FDCWD, to.constData(), times.data(), AT_SYMLINK_NOFOLLOW) != 0
        && errno != EOPNOTSUPP)
        fail(errno, "utimens", to);
}

void copyFolder(const QByteArray &from, const QByteArray &to, const struct stat &status)
{
    // Private while it is being filled; its own mode and times are set last,
    // since adding the entries changes the times.
    if (::mkdir(to.constData(), 0700) != 0)
        fail(errno, "mkdir", to);
    for (const QByteArray &name : entryNames(from))
        copyItemTree(child(from, name.constData()), child(to, name.constData()));
    const Descriptor source(
        ::open(from.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    const Descriptor target(
        ::open(to.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!source.isOpen())
        fail(errno, "open", from);
    if (!target.isOpen())
        fail(errno, "open", to);
    const int fd = target.get();
    keepOwnership([fd](uid_t user, gid_t group) { return ::fchown(fd, user, group); }, status);
    if (::fchmod(fd, status.st_mode & 07777) != 0)
        fail(errno, "chmod", to);
    copyExtendedAttributes(source.get(), fd, from);
    const auto times = timesOf(status);
    if (::futimens(fd, times.data()) != 0)
        fail(errno, "utimens", to);
}

}  // namespace

void copyItemTree(const QByteArray &from, const QByteArray &to)
{
    struct stat status { };
    if (::lstat(from.constData(), &status) != 0)
        fail(errno, "lstat", from);
    switch (status.st_mode & S_IFMT) {
    case S_IFREG:
        return copyFile(from, to);
    case S_IFLNK:
        return copyLink(from, to, status);
    case S_IFDIR:
        return copyFolder(from, to, status);
    case S_IFIFO:
        if (::mkfifo(to.constData(), status.st_mode & 07777) != 0)
            fail(errno, "mkfifo", to);
        return;
    default:
        throw SysError(EOPNOTSUPP, QStringLiteral("copy"), QFile::decodeName(from),
                       QStringLiteral("Sockets and device files cannot be copied"));
    }
}

void removeItemTree(const QByteArray &path)
{
    struct stat status { };
    if (::lstat(path.constData(), &status) != 0)
        fail(errno, "lstat", path);
    if (!S_ISDIR(status.st_mode)) {
        if (::unlink(path.constData()) != 0)
            fail(errno, "unlink", path);
        return;
    }
    for (const QByteArray &name : entryNames(path))
        removeItemTree(child(path, name.constData()));
    if (::rmdir(path.constData()) != 0)
        fail(errno, "rmdir", path);
}
