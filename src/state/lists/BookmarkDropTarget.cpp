/*
 * Free helpers for dragging bookmarks within the list: tracking the hovered target, turning a
 * target into an insertion index, and packing or unpacking a bookmark id as plain text.
 */
#include "state/lists/BookmarkDropTarget.h"

#include "model/basics/UuidSource.h"

std::optional<BookmarkDropTarget>
trackedDropIndicator(const std::optional<BookmarkDropTarget> &current,
                     const BookmarkDropTarget &target, bool isTargeted)
{
    if (isTargeted)
        return target;
    // On leaving, if current is row B and row A reports leaving, B stays; only B leaving clears
    // the indicator.
    return current == target ? std::nullopt : current;
}

std::optional<qint64> dropGapIndex(const BookmarkDropTarget &target,
                                   const QList<Bookmark> &bookmarks)
{
    if (target.kind == BookmarkDropTarget::Kind::tail)
        return bookmarks.size();
    for (qsizetype i = 0; i < bookmarks.size(); ++i) {
        if (bookmarks.at(i).id == target.id)
            return i;
    }
    return std::nullopt;
}

std::unique_ptr<QMimeData> bookmarkDragData(const QUuid &id)
{
    auto data = std::make_unique<QMimeData>();
    data->setText(uuidText(id));
    return data;
}

QStringList plainTextPayloads(const QMimeData *data)
{
    // hasText() also answers for file URLs, which text() then lists.
    if (!data || !data->hasFormat(QStringLiteral("text/plain")))
        return {};
    return {data->text()};
}
