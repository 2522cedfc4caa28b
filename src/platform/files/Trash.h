#pragma once

#include <QString>

#include <memory>

// The desktop's Trash (freedesktop.org: the home trash, or a trash at the top
// of the item's own volume).
class Trash {
public:
    virtual ~Trash() = default;
    // Moves the item to the Trash; returns its path inside the Trash. Throws
    // SysError, and then the item is where it was.
    virtual QString moveToTrash(const QString &path) = 0;
    // Renames a trashed item back to `originalPath` without replacing
    // anything, then drops its `.trashinfo` record. Throws SysError.
    virtual void restore(const QString &trashedPath, const QString &originalPath) = 0;
};

std::unique_ptr<Trash> makeSystemTrash();
