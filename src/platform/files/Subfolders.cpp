#include "platform/files/Subfolders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

std::optional<dev_t> folderDevice(const QByteArray &path, bool followLink)
{
    struct stat status { };
    const int result
        = followLink ? ::stat(path.constData(), &status) : ::lstat(path.constData(), &status);
    if (result != 0 || !S_ISDIR(status.st_mode))
        return std::nullopt;
    return status.st_dev;
}

QList<QByteArray> subfolderNames(const QByteArray &path)
{
    DIR *folder = ::opendir(path.constData());
    if (!folder)
        return {};
    QList<QByteArray> names;
    while (const dirent *entry = ::readdir(folder)) {
        if (!isDotOrDotDot(entry->d_name)
            && isFolderEntry(::dirfd(folder), entry->d_name, entry->d_type))
            names.append(QByteArray(entry->d_name));
    }
    ::closedir(folder);
    return names;
}

bool isAmongAncestors(const FolderAncestor *ancestors, dev_t device, ino_t inode)
{
    for (const FolderAncestor *a = ancestors; a; a = a->parent.get()) {
        if (a->device == device && a->inode == inode)
            return true;
    }
    return false;
}
