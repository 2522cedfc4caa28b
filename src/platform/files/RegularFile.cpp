/*
 * Opens a path as a QFile only after checking twice, by stat and then by fstat on the opened
 * descriptor, that it is a regular file. Otherwise it names a MIME type from the item's kind or
 * extension without opening it.
 */
#include "platform/files/RegularFile.h"

#include "platform/files/Descriptor.h"
#include "platform/files/NativeName.h"

#include <QMimeDatabase>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::unique_ptr<QFile> openRegularFile(const QString &path)
{
    // Only read: an undecodable name is looked at by its exact bytes.
    const QByteArray native = NativeName::encode(path);
    struct stat info { };
    // The kind is checked before any open, so a pipe or device is never opened.
    if (::stat(native.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return nullptr;
    // O_NONBLOCK keeps the open from waiting if a pipe was swapped in after stat. O_NOCTTY keeps a
    // terminal from becoming the controlling one.
    Descriptor fd(::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    // The check again on the descriptor catches an item replaced between stat and open.
    if (!fd.isOpen() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return nullptr;
    auto file = std::make_unique<QFile>();
    // If QFile refuses, the Descriptor still owns the handle and closes it.
    if (!file->open(fd.get(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return nullptr;
    // Only after QFile took it with AutoCloseHandle, or the handle would be closed twice.
    fd.release();  // The file closes it now.
    return file;
}

QMimeType mimeTypeWithoutOpening(const QString &path)
{
    const QMimeDatabase mimes;
    struct stat info { };
    // stat follows links, so a link to a folder is reported as inode/directory.
    if (::stat(NativeName::encode(path).constData(), &info) == 0) {
        const char *kind = S_ISDIR(info.st_mode) ? "inode/directory"
            : S_ISFIFO(info.st_mode)             ? "inode/fifo"
            : S_ISCHR(info.st_mode)              ? "inode/chardevice"
            : S_ISBLK(info.st_mode)              ? "inode/blockdevice"
            : S_ISSOCK(info.st_mode)             ? "inode/socket"
                                                 : nullptr;
        if (kind)
            return mimes.mimeTypeForName(QLatin1String(kind));
    }
    // Regular files, and paths stat cannot read, are typed by extension only.
    return mimes.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
}
