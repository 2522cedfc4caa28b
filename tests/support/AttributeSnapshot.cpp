/*
 * Records, for a root and every item under it, the owner, group, modification time to the
 * nanosecond and extended attributes with hex values, as one string per relative path. lstat and
 * the l-variants of the xattr calls describe a link itself, not its target. makeAttributeRichTree
 * builds a tree carrying such metadata, so copy and move tests can compare snapshots taken before
 * and after.
 */
#include "AttributeSnapshot.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

std::string attributesOf(const QByteArray &path)
{
    // The names come back NUL-separated, as in "user.a\0user.b\0". A failed or empty listing gives
    // length 0 or less and so no names. Splitting leaves an empty last piece, which removeAll
    // drops, and sorting makes the output independent of the file system's order.
    QByteArray names(65536, '\0');
    const ssize_t length = ::llistxattr(path.constData(), names.data(), size_t(names.size()));
    QByteArrayList sorted = names.left(length > 0 ? length : 0).split('\0');
    sorted.removeAll(QByteArray());
    std::sort(sorted.begin(), sorted.end());
    std::string out;
    for (const QByteArray &name : sorted) {
        QByteArray value(65536, '\0');
        // A value that cannot be read shows as empty, the same as an attribute whose value is
        // empty.
        const ssize_t size
            = ::lgetxattr(path.constData(), name.constData(), value.data(), size_t(value.size()));
        out += " " + name.toStdString() + "="
            + value.left(size > 0 ? size : 0).toHex().toStdString();
    }
    return out;
}

bool setAttribute(const QByteArray &path, const char *name, const QByteArray &value)
{
    return ::lsetxattr(path.constData(), name, value.constData(), size_t(value.size()), 0) == 0;
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

void add(const QByteArray &root, const QByteArray &relative, AttributeSnapshot &out)
{
    // An empty relative path stands for the root itself, keyed ".".
    const QByteArray full = relative.isEmpty() ? root : root + '/' + relative;
    struct stat s { };
    // Items that vanish or cannot be examined are left out without an error.
    if (::lstat(full.constData(), &s) != 0)
        return;
    out[relative.isEmpty() ? "." : relative.toStdString()] = std::to_string(s.st_uid) + ":"
        + std::to_string(s.st_gid) + " mtime " + std::to_string(s.st_mtim.tv_sec) + "."
        + std::to_string(s.st_mtim.tv_nsec) + attributesOf(full);
    // lstat reports a link as a link, so a link to a folder is never descended.
    if (!S_ISDIR(s.st_mode))
        return;
    DIR *dir = ::opendir(full.constData());
    if (!dir)
        return;
    // readdir's order does not matter: the map keeps its keys sorted.
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            add(root, relative.isEmpty() ? name : relative + '/' + name, out);
    }
    ::closedir(dir);
}

}  // namespace

AttributeSnapshot snapshotAttributes(const QString &root)
{
    AttributeSnapshot out;
    add(root.toUtf8(), {}, out);
    return out;
}

bool makeAttributeRichTree(const QString &root)
{
    if (!QDir().mkpath(root + QStringLiteral("/inner"))
        || !writeFile(root + QStringLiteral("/a.bin"), "alpha")
        || !writeFile(root + QStringLiteral("/inner/b.txt"), "beta"))
        return false;
    const QByteArray top = root.toUtf8();
    // at("") is the root folder itself.
    const auto at = [&top](const char *item) { return QByteArray(top + item); };
    ::symlink("a.bin", at("/link").constData());
    // Only this first attribute decides the result: failing here means no user attributes. The
    // later ones are best effort.
    if (!setAttribute(at("/a.bin"), "user.xdg.origin.url", "https://example.org/a"))
        return false;
    setAttribute(at("/a.bin"), "user.binary", QByteArray("\0\1\2\xff", 4));
    setAttribute(at("/inner"), "user.tag", "folder");
    setAttribute(at(""), "user.empty", "");
    // Only a privileged process may set (and so copy) this one.
    setAttribute(at("/a.bin"), "trusted.marrowlight", "root only");
    ::chmod(at("/a.bin").constData(), 0640);
    ::chmod(at("/inner").constData(), 0750);
    // Only a process running as root can give the file another owner.
    if (::geteuid() == 0)
        ::lchown(at("/inner/b.txt").constData(), 4321, 4321);
    // Access and modification times get the same past instant. AT_SYMLINK_NOFOLLOW sets the link's
    // own times, and this step runs after everything is created.
    const timespec past[2] = {{1'000'000'000, 123'456'789}, {1'000'000'000, 123'456'789}};
    for (const char *item : {"/a.bin", "/link", "/inner/b.txt", "/inner", ""})
        ::utimensat(AT_FDCWD, at(item).constData(), past, AT_SYMLINK_NOFOLLOW);
    return true;
}
