/*
 * Records a tree by walking it depth first with opendir and lstat on byte paths, writing one map
 * entry per item: folders and files with their permission bits, files with their bytes, and links
 * with their target. Items that cannot be listed or stat'd are left out.
 */
#include "TreeSnapshot.h"
#include "LinkText.h"

#include <QByteArray>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Read through the byte path: a name that is not UTF-8 must still be read.
std::string contentOf(const QByteArray &path)
{
    std::string content;
    // O_NONBLOCK keeps the open of a fifo from waiting for a writer.
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return "<unreadable>";
    char buffer[4096];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        content.append(buffer, got);
    ::close(fd);
    return content;
}

void walk(const QByteArray &root, const QByteArray &relative, TreeSnapshot &out)
{
    const QByteArray folder = relative.isEmpty() ? root : root + '/' + relative;
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        const QByteArray rel = relative.isEmpty() ? name : relative + '/' + name;
        const QByteArray full = root + '/' + rel;
        struct stat s { };
        // lstat, not stat, so a link is recorded as itself and a linked folder is never walked
        // into.
        if (::lstat(full.constData(), &s) != 0)
            continue;
        // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
        // type, so a 0644 file reads "file 420 ...".
        const std::string mode = std::to_string(s.st_mode & 07777);
        if (S_ISDIR(s.st_mode)) {
            out[rel.toStdString()] = "folder " + mode;
            walk(root, rel, out);
        } else if (S_ISLNK(s.st_mode)) {
            out[rel.toStdString()] = "link -> " + linkBytes(full).toStdString();
        } else {
            out[rel.toStdString()] = "file " + mode + " " + contentOf(full);
        }
    }
    ::closedir(dir);
}

}  // namespace

TreeSnapshot snapshotTree(const QString &root)
{
    TreeSnapshot out;
    walk(root.toUtf8(), {}, out);
    return out;
}
