#pragma once

#include "platform/files/Descriptor.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// The calls through which a journal is taken over, flushed and removed.
// Tests replace them to refuse writing (CI runs as root, where a file's mode
// stops nothing) or to see what a crash would leave on the disk.
struct JournalFileCalls {
    // open(2) without a mode: a descriptor, or -1 with errno set.
    std::function<int(const char *path, int flags)> open;
    // unlink(2): 0, or -1 with errno set.
    std::function<int(const char *path)> unlink;
    // fdatasync(2): 0, or -1 with errno set.
    std::function<int(int fd)> flushData;

    static JournalFileCalls real();
};

// Which file a journal is and how it stood when taken over: the same
// device and inode, unchanged since when the size and the modification time
// (to the nanosecond) are too.
struct JournalFileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modified = 0;  // nanoseconds since the epoch

    friend bool operator==(const JournalFileIdentity &, const JournalFileIdentity &) = default;
};

// A small file that records an operation while it runs, held open with an
// exclusive lock (flock) until the operation ends. The lock goes with the
// process, so a file whose lock can be taken belongs to a process that ended
// (killed, or crashed) and never finished its operation.
class JournalFile {
public:
    JournalFile() = default;

    // Creates `path` (0600, never over an existing file), locks it, writes
    // `bytes` and flushes it and its folder to the disk, so the record
    // survives a crash that comes after, and so later writes within those
    // bytes change no metadata. Throws SysError; then nothing stays.
    static JournalFile create(const QString &path, const QByteArray &bytes,
                              JournalFileCalls calls = JournalFileCalls::real());
    // The journal at `path` when no running process holds it, locked for the
    // caller; none when it is held, or gone. Opened only for reading when
    // writing is refused (a read-only file system, a file of mode 0400): its
    // lock holds all the same. Its bytes are read only when it holds at most
    // `largest` of them (else see isTooLarge). Throws SysError when it cannot
    // be opened or read, or is not a regular file (a pipe, a socket, a
    // folder, a link), which it never waits on.
    static std::optional<JournalFile> takeOver(const QString &path, qint64 largest,
                                               const JournalFileCalls &calls
                                               = JournalFileCalls::real());

    bool isOpen() const { return m_fd.isOpen(); }
    // Taken over only for reading.
    bool isReadOnly() const { return m_readOnly; }
    // Taken over without reading a byte, as it holds more than the bound.
    bool isTooLarge() const { return m_tooLarge; }
    // Reads the first `count` bytes of a file taken over unread (fewer where
    // it is shorter) as its bytes. Throws SysError.
    void readFirst(qint64 count);
    // Its size in bytes when it was taken over or created.
    qint64 size() const { return m_size; }
    // The file as it was taken over; none for one created.
    const JournalFileIdentity &identity() const { return m_identity; }
    // What the file holds: as read, created or overwritten.
    const QByteArray &bytes() const { return m_bytes; }
    // Writes `bytes` at `offset`, not yet flushed. Throws SysError.
    void overwrite(qint64 offset, const QByteArray &bytes);
    // Flushes the written bytes to the disk (fdatasync): within the bytes the
    // file was created with, no file-system commit, so no wait for other
    // files' data. Throws SysError.
    void flushData();
    // Removes the file and lets it go. Never throws; returns whether the file
    // was removed.
    bool remove();

private:
    JournalFile(QString path, Descriptor fd, QByteArray bytes,
                JournalFileCalls calls = JournalFileCalls::real());

    QString m_path;
    Descriptor m_fd;
    QByteArray m_bytes;
    qint64 m_size = 0;
    JournalFileIdentity m_identity;
    bool m_tooLarge = false;
    bool m_readOnly = false;
    JournalFileCalls m_calls;
};
