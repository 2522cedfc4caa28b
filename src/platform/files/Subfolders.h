#pragma once

#include "platform/files/OpenFolder.h"

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <memory>
#include <optional>
#include <sys/types.h>

// Small steps of a walk over folders by their native (byte) paths.

// The device id of the file system the folder `path` lies on; none when
// `path` is missing or not a folder. A symbolic link is followed only when
// `followLink` is set.
std::optional<dev_t> folderDevice(const QByteArray &path, bool followLink);

// Opens a folder met on a walk: a root (no `parent`) by its path `name`,
// through a symbolic link (a home folder may be one); any other as the entry
// `name` of its parent, never through a link.
OpenFolder openWalkedFolder(const OpenFolder *parent, const QByteArray &name);

// Hands `take` every entry directly inside `path`, in the order the file
// system lists them: its raw name (valid during the call only) and whether it
// is a folder (a symbolic link to one is not). Nothing when it cannot be read.
void forEachEntry(const QByteArray &path,
                  const std::function<void(QByteArrayView name, bool isFolder)> &take);

// Whether the paths `a` and `b` both name one file (the same inode on the
// same device), symbolic links not followed.
bool namesSameEntry(const QByteArray &a, const QByteArray &b);

// A folder on a walk's way down from its root, to recognise a folder met
// again below itself (through a bind mount), which would never end.
struct FolderAncestor {
    dev_t device;
    ino_t inode;
    std::shared_ptr<const FolderAncestor> parent;
};

// Whether the folder `device`:`inode` is `ancestors` or one above it.
bool isAmongAncestors(const FolderAncestor *ancestors, dev_t device, ino_t inode);
