#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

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
    // Removes the records that name an item at `paths` as trashed at or
    // after `since` while no trashed item belongs to them: a move to the
    // Trash that was cut off between writing its record and moving the item.
    // A record cut off before it was written (empty, or not readable as one)
    // goes too when its name is one such an item would take there and it was
    // made since `since`. Returns the records removed. Never throws.
    virtual QStringList removeOrphanRecords(const QStringList &paths, const QDateTime &since) = 0;
    // The paths inside the Trash of the items whose records name the item at
    // `path` as trashed at or after `since`, the newest first. Never throws.
    virtual QStringList itemsTrashedFrom(const QString &path, const QDateTime &since) = 0;
};

std::unique_ptr<Trash> makeSystemTrash();
