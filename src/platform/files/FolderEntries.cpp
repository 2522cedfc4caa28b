/*
 * Reads the entries of an open folder as raw getdents64 records in a shared or own buffer, skips
 * "." and "..", and exposes each name and listed type. The constructor sizes the buffer and turns
 * a closed folder into an already ended listing carrying its error. `next` refills the buffer once
 * its records are used up and steps through them by each record's length.
 */
#include "platform/files/FolderEntries.h"

#include "platform/files/OpenFolder.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// getdents64 returns as many entries as fit; 64 KiB holds about a thousand.
constexpr qsizetype listingBufferSize = 64 * 1024;

bool isDotOrDotDot(const char *name)
{
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

}  // namespace

FolderEntries::FolderEntries(const OpenFolder &folder)
    : FolderEntries(folder, m_ownBuffer)
{ }

FolderEntries::FolderEntries(const OpenFolder &folder, QByteArray &buffer)
    : m_fd(folder.descriptor())
    , m_buffer(buffer)
{
    if (m_buffer.size() < listingBufferSize)
        m_buffer.resize(listingBufferSize);
    if (!folder.isOpen()) {
        m_ended = true;
        m_error = folder.error() != 0 ? folder.error() : EBADF;
    }
}

bool FolderEntries::next()
{
    while (!m_ended) {
        if (m_offset >= m_length) {
            const ssize_t length = ::getdents64(m_fd, m_buffer.data(), size_t(m_buffer.size()));
            if (length < 0 && errno == EINTR)
                continue;
            // Zero bytes read is the end of the folder, so the error stays 0.
            if (length <= 0) {
                m_error = length < 0 ? errno : 0;
                m_ended = true;
                break;
            }
            m_length = length;
            m_offset = 0;
        }
        const auto *entry = reinterpret_cast<const dirent64 *>(m_buffer.constData() + m_offset);
        // Stepping past the record before the dot check lets skipped entries move the walk on too.
        m_offset += entry->d_reclen;
        if (isDotOrDotDot(entry->d_name))
            continue;
        // The view points into the buffer, so a refill in `next` overwrites it.
        m_name = QByteArrayView(entry->d_name, qsizetype(std::strlen(entry->d_name)));
        m_type = entry->d_type;
        return true;
    }
    m_name = {};
    return false;
}

bool FolderEntries::isFolder() const
{
    if (m_type != DT_UNKNOWN)
        return m_type == DT_DIR;
    // The type is unknown here, so the entry itself is asked without following a link; a vanished
    // entry answers false.
    struct stat status { };
    return ::fstatat(m_fd, m_name.data(), &status, AT_SYMLINK_NOFOLLOW) == 0
        && S_ISDIR(status.st_mode);
}

bool FolderEntries::isListedAsFile() const
{
    return m_type == DT_REG;
}
