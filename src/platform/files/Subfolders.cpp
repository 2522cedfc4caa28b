/*
 * Supplies the checks and opens a folder walk builds on. A root is opened by its path and deeper
 * folders through their parent's descriptor. A linked chain of ancestor device and inode pairs
 * lets the walk notice a folder it already stands inside.
 */
#include "platform/files/Subfolders.h"

#include "platform/files/FolderEntries.h"
#include "platform/files/OpenFolder.h"

#include <sys/stat.h>

std::optional<dev_t> folderDevice(const QByteArray &path, bool followLink)
{
    struct stat status { };
    const int result
        = followLink ? ::stat(path.constData(), &status) : ::lstat(path.constData(), &status);
    // A file and a missing path both give none.
    if (result != 0 || !S_ISDIR(status.st_mode))
        return std::nullopt;
    return status.st_dev;
}

OpenFolder openWalkedFolder(const OpenFolder *parent, const QByteArray &name)
{
    // Only a root follows a symbolic link; child() always refuses one.
    return parent ? parent->child(name) : OpenFolder::open(name, OpenFolder::Link::follow);
}

void forEachEntry(const QByteArray &path,
                  const std::function<void(QByteArrayView name, bool isFolder)> &take)
{
    // A failed open is passed to FolderEntries as it is; the listing then yields nothing.
    const OpenFolder folder = OpenFolder::open(path, OpenFolder::Link::follow);
    FolderEntries entries(folder);
    while (entries.next())
        take(entries.name(), entries.isFolder());
}

bool namesSameEntry(const QByteArray &a, const QByteArray &b)
{
    struct stat first { };
    struct stat second { };
    // The && short-circuits, so a path that lstat cannot read gives false without comparing.
    return ::lstat(a.constData(), &first) == 0 && ::lstat(b.constData(), &second) == 0
        && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool isAmongAncestors(const FolderAncestor *ancestors, dev_t device, ino_t inode)
{
    // Follows parent pointers up to the root, whose parent is null, so the cost grows with the
    // depth.
    for (const FolderAncestor *a = ancestors; a; a = a->parent.get()) {
        if (a->device == device && a->inode == inode)
            return true;
    }
    return false;
}
