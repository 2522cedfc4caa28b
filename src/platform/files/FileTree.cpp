#include "platform/files/FileTree.h"

#include "platform/files/Descriptor.h"
#include "platform/files/ExtendedAttributes.h"
#include "platform/files/FileData.h"
#include "platform/files/FolderEntries.h"
#include "platform/files/OpenFolder.h"
#include "platform/files/SysError.h"

#include <QFile>
#include <QList>

#include <array>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

[[noreturn]] void fail(int code, const char *operation, const QByteArray &path)
{
    throw SysError::fromErrno(code, QLatin1String(operation), QFile::decodeName(path));
}

// One item as the walk reaches it: the entry `name` of an open folder. The
// calls go through the folder's descriptor, so no path limit applies at any
// depth; `path` only names the item in errors.
struct Entry {
    const OpenFolder &folder;
    QByteArray name;
    QByteArray path;
    // Whether `folder` is one this copy made and has not finished: private
    // to this process (mode 0700) until its own mode is set after its
    // entries, as are all folders above it up to the copy's own. Nothing
    // else can open an item in it meanwhile.
    bool inPrivateFolder = false;

    int at() const { return folder.descriptor(); }
    Entry child(const OpenFolder &opened, const QByteArray &childName,
                bool privateFolder = false) const
    {
        return {opened, childName, path + '/' + childName, privateFolder};
    }
    // The item by a path the kernel takes, for the calls that have no form
    // relative to a folder (the attributes of a link): its own path while
    // that fits the limit, below it a path through the folder's descriptor
    // in /proc.
    QByteArray reachablePath() const
    {
        if (path.size() < PATH_MAX)
            return path;
        return "/proc/self/fd/" + QByteArray::number(at()) + '/' + name;
    }
};

// The folder `name` inside `folder`, never through a link.
OpenFolder openChild(const Entry &entry)
{
    OpenFolder opened = entry.folder.child(entry.name);
    if (!opened.isOpen())
        fail(opened.error(), "open", entry.path);
    return opened;
}

// The folder that holds `path`, and the entry `path` is in it.
std::pair<OpenFolder, QByteArray> parentAndName(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray parent = slash <= 0 ? QByteArray("/") : path.left(slash);
    OpenFolder folder = OpenFolder::open(parent, OpenFolder::Link::follow);
    if (!folder.isOpen())
        fail(folder.error(), "open", parent);
    return {std::move(folder), path.mid(slash + 1)};
}

// An entry of a folder listing.
struct Listed {
    QByteArray name;
    bool isFile = false;  // as the listing says; false where it says nothing
};

// The entries of a folder, without "." and "..". Read in full before the
// caller recurses, so what the recursion adds or removes cannot disturb
// the listing.
QList<Listed> entriesOf(const OpenFolder &folder, const QByteArray &path)
{
    QList<Listed> listed;
    FolderEntries entries(folder);
    while (entries.next())
        listed.append({entries.name().toByteArray(), entries.isListedAsFile()});
    if (entries.error() != 0)
        fail(entries.error(), "readdir", path);
    return listed;
}

struct stat statusOf(const Entry &entry)
{
    struct stat status { };
    if (::fstatat(entry.at(), entry.name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        fail(errno, "lstat", entry.path);
    return status;
}

std::array<timespec, 2> timesOf(const struct stat &status)
{
    return {status.st_atim, status.st_mtim};
}

// Keeps the owner and group where this process may, as `cp -a` and `mv` do:
// root keeps both, a user keeps a group it belongs to; otherwise the copy
// stays the caller's, which loses nothing of the content.
void keepOwnership(const std::function<int(uid_t, gid_t)> &change, const struct stat &status)
{
    if (change(status.st_uid, status.st_gid) != 0)
        change(uid_t(-1), status.st_gid);
}

// Gives the open copy `to` of the open item `from` the owner, attributes,
// mode and times of `status`, changing only what differs from what the copy
// was made with. The attributes go before the mode (see
// copyExtendedAttributes), so the copy must still be writable by its owner.
void finishCopy(int from, int to, const struct stat &status, const Entry &target,
                const QByteArray &source)
{
    struct stat made { };
    if (::fstat(to, &made) != 0)
        fail(errno, "stat", target.path);
    const bool newOwner = made.st_uid != status.st_uid || made.st_gid != status.st_gid;
    if (newOwner)
        keepOwnership([to](uid_t user, gid_t group) { return ::fchown(to, user, group); }, status);
    const bool hadAttributes = copyExtendedAttributes(from, to, source);
    // After the owner, which clears the set-user-ID bit, and after an ACL,
    // which sets the group bits.
    if ((newOwner || hadAttributes || (made.st_mode & 07777) != (status.st_mode & 07777))
        && ::fchmod(to, status.st_mode & 07777) != 0)
        fail(errno, "chmod", target.path);
    const auto times = timesOf(status);
    if (::futimens(to, times.data()) != 0)
        fail(errno, "utimens", target.path);
}

void copyFile(const Entry &from, const Entry &to, FileDataCopier &data)
{
    // Not blocking: a pipe swapped in since the caller looked must not hang the copy.
    Descriptor source(
        ::openat(from.at(), from.name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (source.get() < 0)
        fail(errno, "open", from.path);
    struct stat status { };
    if (::fstat(source.get(), &status) != 0)
        fail(errno, "stat", from.path);
    if (!S_ISREG(status.st_mode))
        throw SysError(EAGAIN, QStringLiteral("copy"), QFile::decodeName(from.path),
                       QStringLiteral("The item changed while it was being copied"));
    // Private while it is being filled, unless nothing else can reach it
    // anyway: then it starts with its final permissions, which spares a
    // change of mode per file. Writable by its owner until finished (see
    // finishCopy); the special bits come after the owner.
    const mode_t mode = to.inPrivateFolder ? (status.st_mode & 0777) | S_IWUSR : 0600;
    Descriptor target(::openat(to.at(), to.name.constData(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (target.get() < 0)
        fail(errno, "create", to.path);
    data.copy(source.get(), target.get(), status, from.path);
    finishCopy(source.get(), target.get(), status, to, from.path);
    if (target.close() != 0)
        fail(errno, "close", to.path);
}

void copyLink(const Entry &from, const Entry &to, const struct stat &status)
{
    QByteArray target(status.st_size > 0 ? status.st_size + 1 : 256, Qt::Uninitialized);
    for (;;) {
        const ssize_t length
            = ::readlinkat(from.at(), from.name.constData(), target.data(), target.size());
        if (length < 0)
            fail(errno, "readlink", from.path);
        if (length < target.size()) {
            target.truncate(length);
            break;
        }
        target.resize(target.size() * 2);  // The link grew since lstat.
    }
    if (::symlinkat(target.constData(), to.at(), to.name.constData()) != 0)
        fail(errno, "symlink", to.path);
    keepOwnership(
        [&to](uid_t user, gid_t group) {
            return ::fchownat(to.at(), to.name.constData(), user, group, AT_SYMLINK_NOFOLLOW);
        },
        status);
    copyLinkExtendedAttributes(from.reachablePath(), to.reachablePath());
    const auto times = timesOf(status);
    // Some file systems keep no times of their own for links; that loses nothing.
    if (::utimensat(to.at(), to.name.constData(), times.data(), AT_SYMLINK_NOFOLLOW) != 0
        && errno != EOPNOTSUPP)
        fail(errno, "utimens", to.path);
}

void copyEntry(const Entry &from, const Entry &to, FileDataCopier &data);

void copyFolder(const Entry &from, const Entry &to, const struct stat &status, FileDataCopier &data)
{
    const OpenFolder source = openChild(from);
    // Private while it is being filled; its own mode and times are set last,
    // since adding the entries changes the times.
    if (::mkdirat(to.at(), to.name.constData(), 0700) != 0)
        fail(errno, "mkdir", to.path);
    const OpenFolder target = openChild(to);
    for (const Listed &entry : entriesOf(source, from.path)) {
        const Entry fromChild = from.child(source, entry.name);
        const Entry toChild = to.child(target, entry.name, true);
        // A file as listed needs no look of its own: copyFile checks what it opened.
        if (entry.isFile)
            copyFile(fromChild, toChild, data);
        else
            copyEntry(fromChild, toChild, data);
    }
    finishCopy(source.descriptor(), target.descriptor(), status, to, from.path);
}

void copyEntry(const Entry &from, const Entry &to, FileDataCopier &data)
{
    const struct stat status = statusOf(from);
    switch (status.st_mode & S_IFMT) {
    case S_IFREG:
        return copyFile(from, to, data);
    case S_IFLNK:
        return copyLink(from, to, status);
    case S_IFDIR:
        return copyFolder(from, to, status, data);
    case S_IFIFO:
        if (::mkfifoat(to.at(), to.name.constData(), status.st_mode & 07777) != 0)
            fail(errno, "mkfifo", to.path);
        return;
    default:
        throw SysError(EOPNOTSUPP, QStringLiteral("copy"), QFile::decodeName(from.path),
                       QStringLiteral("Sockets and device files cannot be copied"));
    }
}

void removeEntry(const Entry &entry)
{
    if (!S_ISDIR(statusOf(entry).st_mode)) {
        if (::unlinkat(entry.at(), entry.name.constData(), 0) != 0)
            fail(errno, "unlink", entry.path);
        return;
    }
    {
        const OpenFolder folder = openChild(entry);
        for (const Listed &listed : entriesOf(folder, entry.path))
            removeEntry(entry.child(folder, listed.name));
    }
    if (::unlinkat(entry.at(), entry.name.constData(), AT_REMOVEDIR) != 0)
        fail(errno, "rmdir", entry.path);
}

}  // namespace

void copyItemTree(const QByteArray &from, const QByteArray &to)
{
    const auto [source, sourceName] = parentAndName(from);
    const auto [target, targetName] = parentAndName(to);
    FileDataCopier data;
    copyEntry({source, sourceName, from}, {target, targetName, to}, data);
}

void removeItemTree(const QByteArray &path)
{
    const auto [folder, name] = parentAndName(path);
    removeEntry({folder, name, path});
}
