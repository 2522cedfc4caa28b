/*
 * Pure operations on the bookmark list: filtering through the fuzzy ranker, deduplication by
 * folder, remapping after folder moves, resolving dragged ids, reordering and keeping a selection
 * valid. Each returns a new list or id and leaves its input as it was. Bookmarks are found by id
 * through a linear scan, so with a repeated id the first row wins.
 */
#include "model/lists/BookmarkListOperations.h"

#include "model/keys/FuzzyMatcher.h"
#include "model/basics/HexText.h"
#include "model/lists/ListRules.h"
#include "model/files/Paths.h"

namespace {

std::optional<qsizetype> indexOf(const QList<Bookmark> &bookmarks, const QUuid &id)
{
    for (qsizetype i = 0; i < bookmarks.size(); ++i) {
        if (bookmarks.at(i).id == id)
            return i;
    }
    return std::nullopt;
}

}  // namespace

QList<Bookmark> filteredBookmarks(const QList<Bookmark> &bookmarks, const QString &query)
{
    QList<Bookmark> result;
    // The ranker yields hits best first; only the bookmarks are kept, in that order.
    for (const FuzzyMatcher::FuzzyHit<Bookmark> &hit :
         FuzzyMatcher::rankBookmarks(bookmarks, query))
        result.append(hit.item);
    return result;
}

QList<Bookmark> deduplicatedBookmarks(const QList<Bookmark> &bookmarks)
{
    return firstOfEachFolder(bookmarks);
}

QList<Bookmark> remappedBookmarks(const QList<Bookmark> &bookmarks,
                                  const QList<PathMapping> &mappings)
{
    if (mappings.isEmpty() || bookmarks.isEmpty())
        return bookmarks;
    bool changed = false;
    QList<Bookmark> result;
    result.reserve(bookmarks.size());
    for (const Bookmark &bookmark : bookmarks) {
        // The path is standardized before mapping, so a remapped bookmark stores the mapping's
        // output rather than its old spelling.
        const std::optional<QString> to = remappedPath(standardizedPath(bookmark.url), mappings);
        if (to) {
            changed = true;
            result.append({bookmark.id, *to, bookmark.addedAt});
        } else {
            result.append(bookmark);
        }
    }
    // Deduplicating only after a change leaves the input untouched otherwise; when one bookmark is
    // remapped onto the folder of another, the earlier of the two survives.
    return changed ? deduplicatedBookmarks(result) : bookmarks;
}

std::optional<QUuid> bookmarkID(const QStringList &payloads, const QList<Bookmark> &bookmarks)
{
    for (const QString &payload : payloads) {
        const std::optional<QUuid> id = canonicalUuid(payload);
        // A payload that is a valid UUID of no present bookmark is skipped, not returned.
        if (id && indexOf(bookmarks, *id))
            return id;
    }
    return std::nullopt;
}

QList<Bookmark> moveBookmark(const QList<Bookmark> &bookmarks, const std::optional<QUuid> &id,
                             qint64 offset)
{
    const std::optional<qsizetype> from = id ? indexOf(bookmarks, *id) : std::nullopt;
    if (!from)
        return bookmarks;
    const qint64 to = *from + offset;
    if (to < 0 || to >= bookmarks.size())
        return bookmarks;
    QList<Bookmark> result = bookmarks;
    // A swap, not a move: from row 0 with offset 2, rows 0 and 2 exchange and row 1 stays put.
    result.swapItemsAt(*from, static_cast<qsizetype>(to));
    return result;
}

QList<Bookmark> moveBookmarkToIndex(const QList<Bookmark> &bookmarks, const QUuid &id,
                                    qint64 dropIndex)
{
    if (dropIndex < 0 || dropIndex > bookmarks.size() || bookmarks.isEmpty())
        return bookmarks;
    const std::optional<qsizetype> from = indexOf(bookmarks, id);
    if (!from)
        return bookmarks;
    QList<Bookmark> result = bookmarks;
    const Bookmark moving = result.takeAt(*from);
    // Taking the row out shifts later gaps down by one. In [A,B,C,D], moving A to gap 3 gives
    // [B,C,A,D], moving D to gap 1 gives [A,D,B,C], and B dropped at gap 1 or 2 stays where it
    // was.
    const qsizetype insertAt = *from < dropIndex ? dropIndex - 1 : dropIndex;
    result.insert(insertAt, moving);
    return result;
}

std::optional<QUuid> validBookmarkSelection(const std::optional<QUuid> &selected,
                                            const QList<Bookmark> &bookmarks)
{
    if (bookmarks.isEmpty())
        return std::nullopt;
    if (selected && indexOf(bookmarks, *selected))
        return selected;
    return bookmarks.first().id;
}

std::optional<QUuid> steppedBookmarkSelection(const std::optional<QUuid> &selected, qint64 step,
                                              const QList<Bookmark> &bookmarks)
{
    // An id not in the list counts as no current row, so Up lands on the last bookmark and Down on
    // the first.
    const std::optional<qsizetype> index = steppedListIndex(
        selected ? indexOf(bookmarks, *selected) : std::nullopt, step, bookmarks.size());
    return index ? std::optional(bookmarks.at(*index).id) : std::nullopt;
}
