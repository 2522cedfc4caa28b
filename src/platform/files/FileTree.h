#pragma once

#include <QByteArray>

// Whole-tree copy and removal on native (byte) paths, for LinuxFileOps. Both
// throw SysError naming the item where they stopped.

// Copies `from` to `to` (which must not exist) without following symbolic
// links: files with their content, links as links, folders with everything
// in them, named pipes as new pipes. What `cp -a` keeps is kept: holes of
// sparse files, modes, access and modification times, extended attributes,
// and owner and group where this process may set them (see FileData and
// ExtendedAttributes). Sockets and device files are refused.
// A failure leaves what was built so far at `to`.
void copyItemTree(const QByteArray &from, const QByteArray &to);

// Removes `path` and, for a folder, everything in it, depth first, never
// following links. Stops at the first item that cannot be removed.
void removeItemTree(const QByteArray &path);
