/*
 * Wraps a non-blocking inotify descriptor and an eventfd, so one thread can block in poll() on
 * both and another can wake it with wake(). read() waits on either descriptor, clears the eventfd
 * if it fired, and then drains inotify up to about one megabyte. It turns those bytes into records
 * with parseInotifyRecords, and encodeInotifyRecord builds the same zero-padded layout that the
 * parser reads. makeSystemInotify gives null if either descriptor fails to open.
 */
#include "platform/watching/Inotify.h"

#include "platform/files/Descriptor.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Once this many bytes are gathered, read() stops draining and returns; the rest stays queued for
// the next call.
constexpr qsizetype kSliceBytes = 1024 * 1024;

class LinuxInotify final : public Inotify {
public:
    LinuxInotify(Descriptor inotifyFd, Descriptor wakeFd)
        : m_fd(std::move(inotifyFd))
        , m_wakeFd(std::move(wakeFd))
    { }

    int addWatch(const QByteArray &path, uint32_t mask) override
    {
        const int wd = ::inotify_add_watch(m_fd.get(), path.constData(), mask);
        // Failures come back as a negative errno, so a caller can tell a reason such as ENOSPC
        // from a watch descriptor, which is never negative.
        return wd >= 0 ? wd : -errno;
    }

    void removeWatch(int wd) override { ::inotify_rm_watch(m_fd.get(), wd); }

    QList<InotifyRecord> read(std::optional<std::chrono::milliseconds> timeout) override
    {
        std::array<pollfd, 2> fds {{{m_fd.get(), POLLIN, 0}, {m_wakeFd.get(), POLLIN, 0}}};
        // No timeout means waiting without end (-1); a given one is clamped to 0..1,000,000 ms, so
        // a negative duration polls without waiting and a huge one still fits in an int.
        const int waitMs = timeout ? int(std::clamp<qint64>(timeout->count(), 0, 1'000'000)) : -1;
        if (::poll(fds.data(), fds.size(), waitMs) <= 0)
            return {};  // timed out, or interrupted: the caller comes back
        // Reading the eventfd resets its counter so the next poll does not return at once; inotify
        // is still drained below, so a wake with nothing queued yields an empty list.
        if (fds[1].revents & POLLIN) {
            uint64_t count = 0;
            [[maybe_unused]] const ssize_t got = ::read(m_wakeFd.get(), &count, sizeof count);
        }
        QByteArray bytes;
        // Room for at least one record with the longest name the kernel sends.
        alignas(inotify_event) std::array<char, 64 * 1024> buffer;
        // A storm is handed over in slices, so its first changes are not held
        // back until it ends.
        while (bytes.size() < kSliceBytes) {
            const ssize_t got = ::read(m_fd.get(), buffer.data(), buffer.size());
            if (got > 0) {
                bytes.append(buffer.data(), got);
                continue;
            }
            if (got < 0 && errno == EINTR)
                continue;
            break;  // EAGAIN: all that was waiting has been read.
        }
        return parseInotifyRecords(bytes);
    }

    void wake() override
    {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t put = ::write(m_wakeFd.get(), &one, sizeof one);
    }

private:
    Descriptor m_fd;
    Descriptor m_wakeFd;
};

}  // namespace

QList<InotifyRecord> parseInotifyRecords(QByteArrayView bytes)
{
    QList<InotifyRecord> records;
    qsizetype at = 0;
    // Headers are read while a whole one remains; a record whose name runs past the end stops the
    // parse, so a truncated tail is dropped rather than read beyond the view.
    while (bytes.size() - at >= qsizetype(sizeof(inotify_event))) {
        inotify_event header;
        std::memcpy(&header, bytes.data() + at, sizeof header);
        const qsizetype nameAt = at + sizeof header;
        if (bytes.size() - nameAt < qsizetype(header.len))
            break;
        InotifyRecord record {header.wd, header.mask, header.cookie, {}};
        // The name is padded with zeros to the record's length.
        const QByteArrayView padded = bytes.sliced(nameAt, header.len);
        const qsizetype end = padded.indexOf('\0');
        record.name = padded.first(end < 0 ? padded.size() : end).toByteArray();
        records.append(std::move(record));
        at = nameAt + header.len;
    }
    return records;
}

QByteArray encodeInotifyRecord(const InotifyRecord &record)
{
    // The kernel pads names to a multiple of the header's size, at least one zero.
    const qsizetype length = record.name.isEmpty()
        ? 0
        : (record.name.size() / sizeof(inotify_event) + 1) * sizeof(inotify_event);
    // With a 16-byte header, a 5-byte name gets (5/16+1)*16 = 16, so 11 zeros follow; a 16-byte
    // name gets 32, so a terminating zero is always present.
    inotify_event header {};
    header.wd = record.wd;
    header.mask = record.mask;
    header.cookie = record.cookie;
    header.len = uint32_t(length);
    QByteArray bytes(reinterpret_cast<const char *>(&header), sizeof header);
    bytes.append(record.name);
    bytes.append(length - record.name.size(), '\0');
    return bytes;
}

std::unique_ptr<Inotify> makeSystemInotify()
{
    Descriptor fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    Descriptor wakeFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
    if (!fd.isOpen() || !wakeFd.isOpen())
        return nullptr;
    return std::make_unique<LinuxInotify>(std::move(fd), std::move(wakeFd));
}

std::optional<int> maxUserWatches(const QString &limitFile)
{
    QFile file(limitFile);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool ok = false;
    // Only the first line counts; a non-number or a negative value gives none, as does a file that
    // cannot be opened.
    const int limit = file.readLine().trimmed().toInt(&ok);
    if (!ok || limit < 0)
        return std::nullopt;
    return limit;
}
