#include "platform/files/FileData.h"

#include "platform/files/SysError.h"

#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

[[noreturn]] void fail(int code, const char *operation, const QByteArray &path)
{
    throw SysError::fromErrno(code, QLatin1String(operation), QString::fromUtf8(path));
}

// Whether copy_file_range's error means "not between these two files", so
// plain reads and writes can do the job.
bool rangeCopyUnsupported(int error)
{
    return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP
        || error == EBADF;
}

class RangeCopier {
public:
    RangeCopier(int from, int to, const QByteArray &path)
        : m_from(from)
        , m_to(to)
        , m_path(path)
    { }

    // Copies `length` bytes at `offset` to the same offset. Stops early when
    // the source has shrunk meanwhile.
    void copy(off_t offset, off_t length)
    {
        off_t in = offset;
        off_t out = offset;
        while (length > 0 && m_useRangeCopy) {
            const ssize_t copied = ::copy_file_range(m_from, &in, m_to, &out, size_t(length), 0);
            if (copied > 0) {
                length -= copied;
            } else if (copied == 0) {
                return;
            } else if (errno != EINTR) {
                if (!rangeCopyUnsupported(errno))
                    fail(errno, "copy", m_path);
                m_useRangeCopy = false;  // reads and writes go on from here
            }
        }
        while (length > 0) {
            const ssize_t got = readChunk(in, length);
            if (got == 0)
                return;
            writeChunk(out, got);
            in += got;
            out += got;
            length -= got;
        }
    }

private:
    ssize_t readChunk(off_t offset, off_t length)
    {
        if (m_buffer.isEmpty())
            m_buffer.resize(1 << 20);
        for (;;) {
            const size_t wanted = size_t(qMin<off_t>(length, m_buffer.size()));
            const ssize_t got = ::pread(m_from, m_buffer.data(), wanted, offset);
            if (got >= 0)
                return got;
            if (errno != EINTR)
                fail(errno, "read", m_path);
        }
    }

    void writeChunk(off_t offset, ssize_t length)
    {
        for (ssize_t done = 0; done < length;) {
            const ssize_t put
                = ::pwrite(m_to, m_buffer.constData() + done, size_t(length - done), offset + done);
            if (put < 0 && errno != EINTR)
                fail(errno, "write", m_path);
            done += put > 0 ? put : 0;
        }
    }

    int m_from;
    int m_to;
    const QByteArray &m_path;
    bool m_useRangeCopy = true;
    QByteArray m_buffer;
};

}  // namespace

void copyFileData(int from, int to, off_t size, const QByteArray &path)
{
    // A reflink shares every block, holes included, at no cost in time or space.
    if (::ioctl(to, FICLONE, from) == 0)
        return;

    RangeCopier copier(from, to, path);
    for (off_t offset = 0; offset < size;) {
        off_t data = ::lseek(from, offset, SEEK_DATA);
        off_t hole = size;
        if (data < 0) {
            if (errno == ENXIO)
                break;  // only a hole is left
            if (errno != EINVAL && errno != EOPNOTSUPP)
                fail(errno, "seek", path);
            data = offset;  // no hole finding here: everything is data
        } else {
            hole = ::lseek(from, data, SEEK_HOLE);
            if (hole < 0 || hole > size)
                hole = size;
        }
        if (data >= size)
            break;
        copier.copy(data, hole - data);
        offset = hole;
    }
    // Sets the length: a hole at the end is kept as a hole.
    if (::ftruncate(to, size) != 0)
        fail(errno, "truncate", path);
}
