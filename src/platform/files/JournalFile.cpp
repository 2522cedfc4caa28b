/*
 * Creates and takes over journal files, each held open under an exclusive flock. create makes a
 * new file only where none exists, writes its bytes, and flushes both the file and its folder; on
 * any failure it unlinks the name again. takeOver opens an existing file without blocking, falling
 * back to read-only when writing is refused. It then takes the lock without waiting, checks that
 * the name still leads to the opened inode, records that inode's identity, and reads the bytes
 * unless the file exceeds `largest`. overwrite keeps m_bytes in step with the disk, while
 * flushData and remove go through m_calls.
 */
#include "platform/files/JournalFile.h"

#include "platform/files/ReadBytes.h"
#include "platform/files/SysError.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Throws a SysError built from the given errno value; being noreturn, callers need no return after
// it.
[[noreturn]] void fail(int error, const char *operation, const QString &path)
{
    throw SysError::fromErrno(error, QLatin1String(operation), path);
}

void writeAll(int fd, qint64 offset, const QByteArray &bytes, const QString &path)
{
    // pwrite may write fewer bytes than asked, so the loop continues from `done`; an interrupted
    // call is retried.
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t put = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done),
                                     off_t(offset + done));
        if (put < 0 && errno == EINTR)
            continue;
        // A zero-byte write would loop forever, so it is reported as EIO.
        if (put <= 0)
            fail(put < 0 ? errno : EIO, "write", path);
        done += put;
    }
}

void syncFolderOf(const QString &path)
{
    // Everything before the last slash: "/run/app/j" gives "/run/app", and "/j" gives "/" because
    // qMax raises the length 0 to 1.
    const QString folder = path.left(qMax<qsizetype>(1, path.lastIndexOf(QLatin1Char('/'))));
    const Descriptor fd(
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Flushing the folder makes the new directory entry itself survive a crash, not just the
    // file's data.
    if (!fd.isOpen() || ::fsync(fd.get()) != 0)
        fail(errno, "flush", folder);
}

}  // namespace

JournalFileCalls JournalFileCalls::real()
{
    return {[](const char *path, int flags) { return ::open(path, flags); },
            [](const char *path) { return ::unlink(path); },
            [](int fd) { return ::fdatasync(fd); }};
}

JournalFile::JournalFile(QString path, Descriptor fd, QByteArray bytes, JournalFileCalls calls)
    : m_path(std::move(path))
    , m_fd(std::move(fd))
    , m_bytes(std::move(bytes))
    , m_size(m_bytes.size())
    , m_calls(std::move(calls))
{ }

JournalFile JournalFile::create(const QString &path, const QByteArray &bytes,
                                JournalFileCalls calls)
{
    const QByteArray native = QFile::encodeName(path);
    Descriptor fd(
        ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.isOpen())
        fail(errno, "create", path);
    try {
        // Not waiting: if another process took the lock first, creation fails and the name is
        // removed below.
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
            fail(errno, "lock", path);
        writeAll(fd.get(), 0, bytes, path);
        if (::fsync(fd.get()) != 0)
            fail(errno, "flush", path);
        syncFolderOf(path);
    } catch (const SysError &) {
        ::unlink(native.constData());
        throw;
    }
    return JournalFile(path, std::move(fd), bytes, std::move(calls));
}

std::optional<JournalFile> JournalFile::takeOver(const QString &path, qint64 largest,
                                                 const JournalFileCalls &calls)
{
    // Without blocking: a pipe of that name would wait for a writer for
    // ever, and its read too. Only a regular file is a journal.
    const QByteArray native = QFile::encodeName(path);
    constexpr int flags = O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC;
    Descriptor fd(calls.open(native.constData(), O_RDWR | flags));
    bool readOnly = false;
    // Only refusals of write access retry read-only; other errors reach the check below with errno
    // unchanged.
    if (!fd.isOpen() && (errno == EROFS || errno == EACCES || errno == EPERM)) {
        // What it tells can still be settled; flock takes no write access.
        fd = Descriptor(calls.open(native.constData(), O_RDONLY | flags));
        readOnly = true;
    }
    if (!fd.isOpen()) {
        if (errno == ENOENT)
            return std::nullopt;
        fail(errno, "open", path);
    }
    struct stat opened { };
    if (::fstat(fd.get(), &opened) != 0)
        fail(errno, "examine", path);
    if (!S_ISREG(opened.st_mode))
        throw SysError(EINVAL, QStringLiteral("open"), path,
                       QStringLiteral("not a regular file, so not a journal"));
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        // EWOULDBLOCK means a live process still holds the lock.
        if (errno == EWOULDBLOCK)
            return std::nullopt;  // Its operation is still running.
        fail(errno, "lock", path);
    }
    // Its owner may have removed it, ending its operation, after the open.
    struct stat named { };
    // Comparing device and inode rejects a file removed or replaced at that name after the open.
    if (::lstat(QFile::encodeName(path).constData(), &named) != 0 || opened.st_ino != named.st_ino
        || opened.st_dev != named.st_dev)
        return std::nullopt;
    const JournalFileIdentity identity {
        quint64(opened.st_dev), quint64(opened.st_ino), qint64(opened.st_size),
        qint64(opened.st_mtim.tv_sec) * 1'000'000'000 + opened.st_mtim.tv_nsec};
    if (named.st_size > largest) {
        // Read whole, a gigabyte held up the start for half a minute.
        JournalFile unread(path, std::move(fd), {}, calls);
        // Set here because the constructor derives m_size from the empty bytes.
        unread.m_size = named.st_size;
        unread.m_tooLarge = true;
        unread.m_readOnly = readOnly;
        unread.m_identity = identity;
        return unread;
    }
    QByteArray bytes = readBytes(fd.get(), path, ReadFrom::start, largest);
    JournalFile taken(path, std::move(fd), std::move(bytes), calls);
    taken.m_readOnly = readOnly;
    taken.m_identity = identity;
    return taken;
}

void JournalFile::readFirst(qint64 count)
{
    m_bytes = readBytes(m_fd.get(), m_path, ReadFrom::start, count);
    m_tooLarge = false;
}

void JournalFile::overwrite(qint64 offset, const QByteArray &bytes)
{
    writeAll(m_fd.get(), offset, bytes, m_path);
    // Writing past the held copy grows it with zeros first: 10 bytes with 4 written at 8 becomes
    // 12.
    if (offset + bytes.size() > m_bytes.size())
        m_bytes.resize(offset + bytes.size(), '\0');
    m_bytes.replace(offset, bytes.size(), bytes);
}

void JournalFile::flushData()
{
    if (m_calls.flushData(m_fd.get()) != 0)
        fail(errno, "flush", m_path);
}

bool JournalFile::remove()
{
    // A default-constructed or already removed journal has nothing to remove.
    if (!m_fd.isOpen())
        return false;
    // Unlinked while still locked, so no other process takes it over meanwhile.
    const bool removed = m_calls.unlink(QFile::encodeName(m_path).constData()) == 0;
    // Closing only after the unlink releases the lock when the name is already gone.
    m_fd.close();
    return removed;
}
