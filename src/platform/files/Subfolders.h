#pragma once

#include <QByteArray>
#include <QList>

#include <memory>
#include <optional>
#include <sys/stat.h>
#include <sys/types.h>

#include <dirent.h>
#include <fcntl.h>

// Small steps of a walk over folders by their native (byte) paths.

// Whether a listed name is "." or "..", which every listing holds.
inline bool isDotOrDotDot(const char *name)
{
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

// Whether the entry `name` of the open folder `folderFd`, listed with the
// type `type` (a dirent's d_type), is a folder; a symbolic link to one is
// not. Some file systems do not fill in the type: that entry alone is then
// asked for. Inline: walks call it for every entry.
inline bool isFolderEntry(int folderFd, const char *name, unsigned char type)
{
    if (type != DT_UNKNOWN)
        return type == DT_DIR;
    struct stat status { };
    return ::fstatat(folderFd, name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode);
}

// The device id of the file system the folder `path` lies on; none when
// `path` is missing or not a folder. A symbolic link is followed only when
// `followLink` is set.
std::optional<dev_t> folderDevice(const QByteArray &path, bool followLink);

// The names (raw bytes) of the folders directly inside `path`, symbolic
// links to folders not counted; empty when it cannot be read.
QList<QByteArray> subfolderNames(const QByteArray &path);

// A folder on a walk's way down from its root, to recognise a folder met
// again below itself (through a bind mount), which would never end.
struct FolderAncestor {
    dev_t device;
    ino_t inode;
    std::shared_ptr<const FolderAncestor> parent;
};

// Whether the folder `device`:`inode` is `ancestors` or one above it.
bool isAmongAncestors(const FolderAncestor *ancestors, dev_t device, ino_t inode);
