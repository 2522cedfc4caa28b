#pragma once

#include "platform/files/TrashedItem.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// The desktop's Trash (freedesktop.org: the home trash, or a trash at the top
// of the item's own volume).
class Trash {
public:
    virtual ~Trash() = default;
    // Moves the item to the Trash; returns where it went. Throws SysError,
    // and then the item is where it was.
    virtual TrashedItem moveToTrash(const QString &path) = 0;
    // Renames a trashed item back to `originalPath` without replacing
    // anything, then drops its `.trashinfo` record. Throws SysError.
    virtual void restore(const QString &trashedPath, const QString &originalPath) = 0;
    // A record's deletion date is local time without a zone, written in the
    // zone of whoever trashed the item, which may not be today's: "since"
    // below reads it as any zone could have written it (UTC−12 … UTC+14),
    // so a record counts when its date is not before `since`'s UTC time
    // less 12 hours (and an hour's slack for a clock shift).

    // Removes the records that name an item at `paths` as trashed since
    // `since` while no trashed item belongs to them: a move to the Trash
    // that was cut off between writing its record and moving the item. A
    // record cut off before it was written (empty, or not readable as one)
    // goes too when its name is one such an item would take there and the
    // file was made at or after `since`. Returns the records removed. Never
    // throws.
    virtual QStringList removeOrphanRecords(const QStringList &paths, const QDateTime &since) = 0;
    // The paths inside the Trash of the items whose records name the item at
    // `path` as trashed since `since`, under a name made from the item's
    // own, the newest first. Never throws.
    virtual QStringList itemsTrashedFrom(const QString &path, const QDateTime &since) = 0;
    // The items in the Trash whose records name the item at `path`, trashed
    // at any time, by any tool, under any name, each with its record's
    // DeletionDate as written and the time its file was written, the newest
    // first. Reads every record of that trash. Never throws.
    virtual QList<TrashedItem> trashedItemsOf(const QString &path) = 0;
    // The DeletionDate, as written, of the record of `trashedPath` when that
    // is an item in the Trash that would take the item at `path` and its
    // record names `path`; none otherwise. Never throws.
    virtual std::optional<QString> recordDateOf(const QString &trashedPath, const QString &path)
        = 0;
};

std::unique_ptr<Trash> makeSystemTrash();
