/*
 * Reads a descriptor into memory in chunks of at most 64 KiB until end of file or `limit`. It uses
 * pread from offset 0 upward or read from the current position.
 */
#include "platform/files/ReadBytes.h"

#include "platform/files/SysError.h"

#include <cerrno>
#include <unistd.h>

QByteArray readBytes(int fd, const QString &path, ReadFrom from, qint64 limit)
{
    QByteArray bytes;
    char buffer[65536];
    while (bytes.size() < limit) {
        // The request shrinks to what the limit leaves. With a limit of 100000 and 65536 bytes
        // read, 34464 are asked for.
        const size_t wanted = size_t(qMin<qint64>(sizeof buffer, limit - bytes.size()));
        const ssize_t got = from == ReadFrom::start
            ? ::pread(fd, buffer, wanted, off_t(bytes.size()))
            : ::read(fd, buffer, wanted);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw SysError::fromErrno(errno, QStringLiteral("read"), path);
        // A zero read is end of file.
        if (got == 0)
            break;
        bytes.append(buffer, got);
    }
    return bytes;
}
