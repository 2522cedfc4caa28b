#include "platform/files/DataFileCalls.h"

#include "platform/files/Descriptor.h"
#include "platform/files/NoReplaceRename.h"
#include "platform/files/OpenFolder.h"
#include "platform/files/SysError.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DataFileCalls {

namespace {

[[noreturn]] void fail(int error, const char *operation, const QString &path)
{
    throw SysError::fromErrno(error, QLatin1String(operation), path);
}

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

void writeAll(int fd, const QByteArray &bytes, const QString &path)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fail(errno, "write", path);
        }
        data += written;
        left -= written;
    }
}

QByteArray readAll(int fd, const QString &path)
{
    QByteArray result;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            fail(errno, "read", path);
        }
        if (got == 0)
            return result;
        result.append(buffer, got);
    }
}

}  // namespace

Status status(const QString &path)
{
    struct stat info { };
    if (::stat(native(path).constData(), &info) != 0)
        return {errno == ENOENT ? Kind::missing : Kind::other, 0};
    if (!S_ISREG(info.st_mode))
        return {Kind::other, 0};
    return {Kind::file, qint64(info.st_size)};
}

QByteArray readFile(const QString &path)
{
    const Descriptor fd(::open(native(path).constData(), O_RDONLY | O_CLOEXEC));
    if (!fd.isOpen())
        fail(errno, "open", path);
    return readAll(fd.get(), path);
}

void makeFolders(const QString &path)
{
    const QByteArray encoded = native(path);
    for (qsizetype slash = encoded.indexOf('/', 1);; slash = encoded.indexOf('/', slash + 1)) {
        const QByteArray prefix = slash < 0 ? encoded : encoded.left(slash);
        if (::mkdir(prefix.constData(), 0755) != 0 && errno != EEXIST)
            fail(errno, "create folder", QFile::decodeName(prefix));
        if (slash < 0)
            break;
    }
    struct stat info { };
    if (::stat(encoded.constData(), &info) != 0)
        fail(errno, "create folder", path);
    if (!S_ISDIR(info.st_mode))
        fail(ENOTDIR, "create folder", path);
}

void writeNewSynced(const QString &path, const QByteArray &bytes)
{
    const QByteArray encoded = native(path);
    Descriptor fd(::open(encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (!fd.isOpen())
        fail(errno, "create", path);
    try {
        writeAll(fd.get(), bytes, path);
        if (::fsync(fd.get()) != 0)
            fail(errno, "flush", path);
        if (fd.close() != 0)
            fail(errno, "close", path);
    } catch (const SysError &) {
        // Leave no partial file behind: it could pass for a whole one.
        ::unlink(encoded.constData());
        throw;
    }
}

void replace(const QString &from, const QString &to)
{
    if (::rename(native(from).constData(), native(to).constData()) != 0)
        fail(errno, "rename", from);
}

void renameNoReplace(const QString &from, const QString &to)
{
    if (const int error = renameWithoutReplacing(native(from).constData(), native(to).constData()))
        fail(error, "move", from);
}

void syncFolder(const QString &path)
{
    const OpenFolder folder = OpenFolder::open(native(path), OpenFolder::Link::follow);
    if (!folder.isOpen())
        fail(folder.error(), "open folder", path);
    if (::fsync(folder.descriptor()) != 0)
        fail(errno, "flush folder", path);
}

void remove(const QString &path)
{
    if (::unlink(native(path).constData()) != 0)
        fail(errno, "remove", path);
}

}  // namespace DataFileCalls
