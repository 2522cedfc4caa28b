#include "platform/files/FileTree.h"

#include "platform/files/Descriptor.h"
#include "platform/files/SysError.h"

#include <QFile>
#include <QList>

#include <array>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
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

void copyContent(int from, int to, const QByteArray &path)
{
    // copy_file_range lets the file system share or offload the data; where
    // it cannot (across some file systems) plain reads and writes follow.
    for (;;) {
        const ssize_t copied = ::copy_file_range(from, nullptr, to, nullptr, 1 << 30, 0);
        if (copied == 0)
            return;
        if (copied < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)
                break;
            fail(errno, "copy", path);
        }
    }
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got == 0)
            return;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            fail(errno, "read", path);
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(to, buffer.constData() + done, got - done);
            if (put < 0 && errno != EINTR)
                fail(errno, "write", path);
            done += put > 0 ? put : 0;
        }
    }
}

void copyFile(const QByteArray &from, const QByteArray &to, const struct stat &status)
{
    Descriptor source(::open(from.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (source.get() < 0)
        fail(errno, "open", from);
    Descriptor target(
        ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (target.get() < 0)
        fail(errno, "create", to);
    copyContent(source.get(), target.get(), from);
    const auto times = timesOf(status);
    if (::fchmod(target.get(), status.st_mode & 07777) != 0)
        fail(errno, "chmod", to);
    if (::futimens(target.get(), times.data()) != 0)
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
    const auto times = timesOf(status);
    if (::chmod(to.constData(), status.st_mode & 07777) != 0)
        fail(errno, "chmod", to);
    if (::utimensat(AT_FDCWD, to.constData(), times.data(), 0) != 0)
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
        return copyFile(from, to, status);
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
