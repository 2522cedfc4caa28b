#pragma once

#include <QString>

#include <map>
#include <string>

// Everything under a folder, for comparing a tree before and after: each
// relative path maps to its type, permission bits and content (a file's bytes,
// a link's target). Times are left out. Hidden entries are included, so a
// leftover temporary name shows.
using TreeSnapshot = std::map<std::string, std::string>;

TreeSnapshot snapshotTree(const QString &root);
