#include "platform/files/DataFileCalls.h"

#include "platform/files/Descriptor.h"
#include "platform/files/FolderEntries.h"
#include "platform/files/NoReplaceRename.h"
#include "platform/files/OpenFolder.h"
#include "platform/files/ReadBytes.h"
#include "platform/files/SysError.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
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

QString parentOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// The folder with every link on its way resolved, or as given when it
// cannot be resolved.
QString realFolder(const QString &folder)
{
    char *resolved = ::realpath(native(folder).constData(), nullptr);
    if (!resolved)
        return folder;
    const QString result = QFile::decodeName(resolved);
    std::free(resolved);
    return result;
}

// The text of the symbolic link at `path`; none when no link is there.
std::optional<QByteArray> linkTextAt(const QByteArray &path)
{
    struct stat info { };
    if (::lstat(path.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
        return std::nullopt;
    QByteArray text(info.st_size > 0 ? info.st_size + 1 : 256, Qt::Uninitialized);
    for (;;) {
        const ssize_t length = ::readlink(path.constData(), text.data(), text.size());
        if (length < 0)
            return std::nullopt;
        if (length < text.size())
            return text.left(length);
        text.resize(text.size() * 2);  // The link grew since lstat.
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

std::optional<QString> linkTarget(const QString &path)
{
    // The kernel's own bound on a chain of links.
    constexpr int maximumLinks = 40;
    QString at = path;
    for (int hop = 0; hop < maximumLinks; ++hop) {
        const std::optional<QByteArray> text = linkTextAt(native(at));
        if (!text)
            return hop == 0 ? std::nullopt : std::optional(at);
        const QString target = QFile::decodeName(*text);
        // A relative link counts from the folder it is in, as the kernel
        // resolves it: that folder's own links first.
        at = QDir::cleanPath(target.startsWith(QLatin1Char('/'))
                                 ? target
                                 : realFolder(parentOf(at)) + QLatin1Char('/') + target);
    }
    fail(ELOOP, "resolve", path);
}

void copyLink(const QString &from, const QString &to)
{
    const QByteArray source = native(from);
    const std::optional<QByteArray> text = linkTextAt(source);
    if (!text)
        fail(EINVAL, "read link", from);
    struct stat led { };
    if (::stat(source.constData(), &led) != 0)
        fail(errno, "follow link", from);
    QByteArray newText = *text;
    if (!text->startsWith('/')) {
        // Where the kernel takes the text: from the link's real folder, and a
        // ".." in it after a linked folder goes up from where that folder
        // leads. Only the last name is kept as written, so a chain of links
        // stays a chain.
        const QString written = QFile::decodeName(*text);
        const QString item
            = realFolder(parentOf(realFolder(parentOf(from)) + QLatin1Char('/') + written))
            + QLatin1Char('/') + written.section(QLatin1Char('/'), -1);
        newText = native(QDir(realFolder(parentOf(to))).relativeFilePath(item));
    }
    const QByteArray destination = native(to);
    if (::symlink(newText.constData(), destination.constData()) != 0)
        fail(errno, "link", to);
    struct stat made { };
    if (::stat(destination.constData(), &made) != 0 || made.st_dev != led.st_dev
        || made.st_ino != led.st_ino) {
        ::unlink(destination.constData());
        throw SysError(ENOENT, QStringLiteral("link"), to,
                       QStringLiteral("would not lead where \"%1\" leads").arg(from));
    }
}

QStringList names(const QString &folder)
{
    const OpenFolder opened = OpenFolder::open(native(folder), OpenFolder::Link::follow);
    QStringList result;
    FolderEntries entries(opened);
    while (entries.next())
        result.append(QFile::decodeName(entries.name().toByteArray()));
    return result;
}

QByteArray readFile(const QString &path)
{
    const Descriptor fd(::open(native(path).constData(), O_RDONLY | O_CLOEXEC));
    if (!fd.isOpen())
        fail(errno, "open", path);
    return readBytes(fd.get(), path, ReadFrom::position);
}

void makeFolders(const QString &path)
{
    const QByteArray encoded = native(path);
    for (qsizetype slash = encoded.indexOf('/', 1);; slash = encoded.indexOf('/', slash + 1)) {
        const QByteArray prefix = slash < 0 ? encoded : encoded.left(slash);
        // Private whatever the umask: the program's folders name every file
        // of the user (the search index, the visit history).
        if (::mkdir(prefix.constData(), 0700) != 0 && errno != EEXIST)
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
    Descriptor fd(::open(encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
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

void makePrivate(const QString &path)
{
    // Not through a link: what it leads to may not be the program's own.
    struct stat info { };
    const QByteArray encoded = native(path);
    if (::lstat(encoded.constData(), &info) != 0 || info.st_uid != ::geteuid())
        return;
    const mode_t wanted = S_ISDIR(info.st_mode) ? (info.st_mode & 07700) : (info.st_mode & 07600);
    if ((S_ISDIR(info.st_mode) || S_ISREG(info.st_mode)) && (info.st_mode & 07777) != wanted
        && ::chmod(encoded.constData(), wanted) != 0)
        fail(errno, "chmod", path);
}

}  // namespace DataFileCalls
