#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QStringList>

#include <functional>
#include <sys/types.h>

// The listxattr(2) call, replaceable so tests can make it fail or race.
// Same contract: fills `buffer` (or, with size 0, just answers the size) and
// returns the byte count, or -1 with errno set.
using AttributeLister = std::function<ssize_t(const char *path, char *buffer, size_t size)>;

// llistxattr(2): lists the attributes of a symbolic link itself, never its target.
AttributeLister systemAttributeLister();

// The names of the extended attributes of `path` (its bytes, as the file
// system knows them), without following a symbolic link there. A failure
// gives an empty list; a name that is not valid UTF-8 is left out. When the
// list grows between the size query and the read, the read is retried (at
// most three reads in all).
QStringList extendedAttributeNames(const QByteArray &path,
                                   const AttributeLister &list = systemAttributeLister());

// Copies the extended attributes of the open item `from` onto the open item
// `to`, as `cp -a` does: user attributes always (a failure throws SysError
// naming `path`, except where the target's file system keeps none at all);
// the others (ACLs, security and trusted attributes) where this process may
// set them, and are otherwise left out. Answers whether `from` had any.
// Set before the mode: user attributes need a copy its owner may write (a
// read-only file refuses them even to its owner), and an ACL changes the
// mode bits, which the mode set afterwards puts back as the source has them.
bool copyExtendedAttributes(int from, int to, const QByteArray &path);

// The same for a symbolic link itself, by path: a link cannot be opened.
void copyLinkExtendedAttributes(const QByteArray &from, const QByteArray &to);
