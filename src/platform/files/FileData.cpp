#include "platform/files/FileData.h"

#include "platform/files/SysError.h"

#include <QString>

#include <algorithm>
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

// Whether a refused reflink or copy_file_range means "not between these two
// file systems" (or not on this kernel), so that asking again for the next
// file from the same device is pointless and the slower way does the job.
// A refusal for one file alone (EINVAL for a file btrfs keeps without
// copy-on-write, say) is counted too: the slower way is always correct.
bool refusedHere(int error)
{
    return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP
        || error == ENOTTY || error == EBADF;
}

bool holds(const std::vector<dev_t> &devices, dev_t device)
{
    return std::find(devices.begin(), devices.end(), device) != devices.end();
}

// Whether the file may have holes: fewer blocks on disk than its length
// needs. A file without is copied as one stretch, without looking for them.
bool mayHaveHoles(const struct stat &status)
{
    return off_t(status.st_blocks) * 512 < status.st_size;
}

constexpr qsizetype kBufferSize = 1 << 20;

}  // namespace

FileDataCopier::Calls FileDataCopier::systemCalls()
{
    return {[](int to, int from) { return ::ioctl(to, FICLONE, from); },
            [](int from, off_t *fromOffset, int to, off_t *toOffset, size_t length) {
                return ::copy_file_range(from, fromOffset, to, toOffset, length, 0);
            }};
}

FileDataCopier::FileDataCopier(Calls calls)
    : m_calls(calls)
{ }

void FileDataCopier::copy(int from, int to, const struct stat &status, const QByteArray &path)
{
    const off_t size = status.st_size;
    if (size == 0)
        return;
    // A reflink shares every block, holes included, at no cost in time or space.
    if (!holds(m_noClone, status.st_dev)) {
        if (m_calls.clone(to, from) == 0)
            return;
        if (refusedHere(errno))
            m_noClone.push_back(status.st_dev);
    }

    off_t end = 0;  // of the data written, and so of `to`
    if (!mayHaveHoles(status)) {
        end = copyRange(from, to, 0, size, status, path);
    } else {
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
            end = copyRange(from, to, data, hole - data, status, path);
            offset = hole;
        }
    }
    // Sets the length where the data stopped short of it: a hole at the end
    // stays a hole, and a source that shrank meanwhile still gives a copy of
    // the length it had.
    if (end != size && ::ftruncate(to, size) != 0)
        fail(errno, "truncate", path);
}

// Copies `length` bytes at `offset` to the same offset and answers where the
// copy ends: short of `offset + length` when the source has shrunk meanwhile.
off_t FileDataCopier::copyRange(int from, int to, off_t offset, off_t length,
                                const struct stat &status, const QByteArray &path)
{
    off_t in = offset;
    off_t out = offset;
    while (length > 0 && !holds(m_noRangeCopy, status.st_dev)) {
        const ssize_t copied = m_calls.copyRange(from, &in, to, &out, size_t(length));
        if (copied > 0) {
            length -= copied;
        } else if (copied == 0) {
            return out;
        } else if (errno != EINTR) {
            if (!refusedHere(errno))
                fail(errno, "copy", path);
            m_noRangeCopy.push_back(status.st_dev);  // reads and writes go on from here
        }
    }
    while (length > 0) {
        const ssize_t got = readChunk(from, in, length, path);
        if (got == 0)
            return out;
        writeChunk(to, out, got, path);
        in += got;
        out += got;
        length -= got;
    }
    return out;
}

ssize_t FileDataCopier::readChunk(int from, off_t offset, off_t length, const QByteArray &path)
{
    if (m_buffer.isEmpty())
        m_buffer.resize(kBufferSize);
    for (;;) {
        const size_t wanted = size_t(qMin<off_t>(length, m_buffer.size()));
        const ssize_t got = ::pread(from, m_buffer.data(), wanted, offset);
        if (got >= 0)
            return got;
        if (errno != EINTR)
            fail(errno, "read", path);
    }
}

void FileDataCopier::writeChunk(int to, off_t offset, ssize_t length, const QByteArray &path)
{
    for (ssize_t done = 0; done < length;) {
        const ssize_t put
            = ::pwrite(to, m_buffer.constData() + done, size_t(length - done), offset + done);
        if (put < 0 && errno != EINTR)
            fail(errno, "write", path);
        done += put > 0 ? put : 0;
    }
}
