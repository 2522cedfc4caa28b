#pragma once

#include <QString>

#include <map>
#include <string>

// What `cp -a` and `mv` keep of an item beyond its content and mode (which
// TreeSnapshot compares): owner and group, modification time to the
// nanosecond and extended attributes with their values, for `root` itself
// (as ".") and everything under it. Access times are left out: reading a
// file to compare it changes them.
using AttributeSnapshot = std::map<std::string, std::string>;

AttributeSnapshot snapshotAttributes(const QString &root);

// Builds at `root` (which must not exist) a small tree that carries all of
// it: a file with user attributes (one binary), a trusted attribute where
// the process may set one, an empty attribute on the folder, modes, a
// link, times in the past with nanoseconds and, for root, another owner.
// False when the file system keeps no user attributes.
bool makeAttributeRichTree(const QString &root);
