#pragma once

#include "model/lists/Bookmark.h"
#include "model/files/PathMapping.h"

#include <QList>
#include <QStringList>
#include <QUuid>

#include <optional>

// Pure functions over the bookmark list (stored order is the user's order).
// Two bookmarks are duplicates when the standardized paths of their folders
// are canonically equal.

// The bookmarks whose folder name or full path matches `query` (used as
// typed), best first; the empty query keeps every bookmark in stored order.
QList<Bookmark> filteredBookmarks(const QList<Bookmark> &bookmarks, const QString &query);

// The first bookmark of each folder, in order.
QList<Bookmark> deduplicatedBookmarks(const QList<Bookmark> &bookmarks);

// Bookmarks of renamed or moved folders (and of folders inside them) follow
// the first mapping that applies, keeping id and date; when any changed, the
// result is deduplicated (an earlier bookmark of the same folder wins).
// Otherwise the list comes back unchanged, duplicates and all.
QList<Bookmark> remappedBookmarks(const QList<Bookmark> &bookmarks,
                                  const QList<PathMapping> &mappings);

// The first dragged text that is a canonical UUID naming a bookmark.
std::optional<QUuid> bookmarkID(const QStringList &payloads, const QList<Bookmark> &bookmarks);

// Swaps the bookmark with its neighbour `offset` rows away; unchanged at the
// ends (no wrap-around), for an unknown id or without one.
QList<Bookmark> moveBookmark(const QList<Bookmark> &bookmarks, const std::optional<QUuid> &id,
                             qint64 offset);

// Moves the bookmark to the gap `dropIndex` (0 before the first row, count
// after the last); unchanged for a gap outside 0...count or an unknown id.
QList<Bookmark> moveBookmarkToIndex(const QList<Bookmark> &bookmarks, const QUuid &id,
                                    qint64 dropIndex);

// `selected` while it names a bookmark, else the first; none when empty.
std::optional<QUuid> validBookmarkSelection(const std::optional<QUuid> &selected,
                                            const QList<Bookmark> &bookmarks);

// The selection after Up (-1) or Down (+1), wrapping at the ends.
std::optional<QUuid> steppedBookmarkSelection(const std::optional<QUuid> &selected, qint64 step,
                                              const QList<Bookmark> &bookmarks);
