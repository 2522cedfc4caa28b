/*
 * Opens folders as descriptors, either by a path or as one entry of a folder already opened, and
 * reads each one's device, inode and timestamps with fstat at once. A failed open or a failed
 * fstat leaves a closed folder that carries the errno value instead.
 */
#include "platform/files/OpenFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

quint64 nanoseconds(const timespec &time)
{
    // Times before the epoch become 0. For example, tv_sec 3 and tv_nsec 250 give 3000000250.
    if (time.tv_sec < 0)
        return 0;
    return quint64(time.tv_sec) * 1'000'000'000u + quint64(time.tv_nsec);
}

}  // namespace

OpenFolder::OpenFolder(Descriptor fd, int error)
    : m_fd(std::move(fd))
    , m_error(error)
{
    if (!m_fd.isOpen())
        return;
    struct stat status { };
    // A failed fstat closes the descriptor again, so isOpen() turns false and error() reports why.
    if (::fstat(m_fd.get(), &status) != 0) {
        m_error = errno;
        m_fd = Descriptor();
        return;
    }
    m_status
        = {status.st_dev, status.st_ino, nanoseconds(status.st_mtim), nanoseconds(status.st_ctim)};
}

OpenFolder OpenFolder::open(const QByteArray &path, Link link)
{
    Descriptor fd(::open(path.constData(), folderFlags | (link == Link::refuse ? O_NOFOLLOW : 0)));
    const int error = fd.isOpen() ? 0 : errno;
    return OpenFolder(std::move(fd), error);
}

OpenFolder OpenFolder::failed(int error)
{
    return OpenFolder(Descriptor(), error);
}

OpenFolder OpenFolder::child(const QByteArray &name) const
{
    // O_NOFOLLOW is always added here, so an entry that is a symbolic link fails to open rather
    // than leading the walk elsewhere.
    Descriptor fd(::openat(m_fd.get(), name.constData(), folderFlags | O_NOFOLLOW));
    const int error = fd.isOpen() ? 0 : errno;
    return OpenFolder(std::move(fd), error);
}

bool OpenFolder::meansGone(int error)
{
    return error == ENOENT || error == ENOTDIR || error == ELOOP;
}
