#pragma once

#include "model/lists/Bookmark.h"

#include <QList>
#include <QMimeData>
#include <QStringList>
#include <QUuid>

#include <memory>
#include <optional>

// Where a dragged bookmark hovers in the bookmark list: the drop zone of a
// row (the dragged bookmark would land directly above it) or the zone after
// the last row.
struct BookmarkDropTarget {
    enum class Kind { row, tail };

    Kind kind = Kind::tail;
    QUuid id;  // the row's bookmark; null for the tail

    static BookmarkDropTarget row(const QUuid &id) { return {Kind::row, id}; }
    static BookmarkDropTarget tail() { return {Kind::tail, QUuid()}; }

    friend bool operator==(const BookmarkDropTarget &, const BookmarkDropTarget &) = default;
};

// The drop indicator after a target reports that a drag entered it
// (`isTargeted`) or left it. Leaving clears the indicator only while it
// still names that target, so a target entered before its neighbour
// reports leaving keeps it.
std::optional<BookmarkDropTarget>
trackedDropIndicator(const std::optional<BookmarkDropTarget> &current,
                     const BookmarkDropTarget &target, bool isTargeted);

// The gap a drop on `target` moves the dragged bookmark into (see
// moveBookmarkToIndex): a row's own index, or the count for the tail. None
// when the row's bookmark is no longer stored.
std::optional<qint64> dropGapIndex(const BookmarkDropTarget &target,
                                   const QList<Bookmark> &bookmarks);

// What a dragged row carries: its id as upper-case UUID text, plain text only.
std::unique_ptr<QMimeData> bookmarkDragData(const QUuid &id);

// The plain-text items of a drop; empty when it carries no text (files,
// images): only text can name a bookmark.
QStringList plainTextPayloads(const QMimeData *data);
