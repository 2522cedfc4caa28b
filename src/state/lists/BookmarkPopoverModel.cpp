/*
 * Drives the bookmark popover. It holds the filter text, the selected id and the drop indicator,
 * and turns keys, clicks and drops into changes in the BookmarkStore or a new tab in AppState.
 * Shown rows are recomputed from the store and the filter on each call, so every action sees the
 * store's current list. Selection goes through setSelectedID, which signals only on a difference.
 */
#include "state/lists/BookmarkPopoverModel.h"

#include "model/lists/BookmarkListOperations.h"
#include "services/stores/BookmarkStore.h"
#include "state/app/AppState.h"

#include <algorithm>

BookmarkPopoverModel::BookmarkPopoverModel(BookmarkStore &store, AppState &appState,
                                           QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_appState(appState)
{ }

void BookmarkPopoverModel::setFilterQuery(const QString &query)
{
    if (query == m_filterQuery)
        return;
    m_filterQuery = query;
    Q_EMIT filterQueryChanged(m_filterQuery);
    // The old selection may now be filtered out, so it is checked against the narrowed rows.
    setSelectedID(validBookmarkSelection(m_selectedID, filteredBookmarks()));
}

QList<Bookmark> BookmarkPopoverModel::filteredBookmarks() const
{
    return ::filteredBookmarks(m_store.bookmarks(), m_filterQuery);
}

void BookmarkPopoverModel::select(const QUuid &id)
{
    setSelectedID(id);
}

int BookmarkPopoverModel::panelHeight(qsizetype storedCount)
{
    // With 3 stored this gives 143 + 40 * 3 = 263; with 20 stored the count is capped at 12,
    // giving 623.
    if (storedCount == 0)
        return 270;
    return 143 + 40 * int(std::min<qsizetype>(storedCount, 12));
}

void BookmarkPopoverModel::appear()
{
    // Missing bookmarks are dropped first; the selection is then checked against the full stored
    // list, not the filtered rows.
    m_store.removeMissing();
    setSelectedID(validBookmarkSelection(m_selectedID, m_store.bookmarks()));
}

void BookmarkPopoverModel::stepSelection(int step)
{
    setSelectedID(steppedBookmarkSelection(m_selectedID, step, filteredBookmarks()));
}

void BookmarkPopoverModel::reorder(int step)
{
    if (canReorder())
        m_store.replaceAll(moveBookmark(m_store.bookmarks(), m_selectedID, step));
}

void BookmarkPopoverModel::openSelected()
{
    if (!m_selectedID)
        return;
    const QList<Bookmark> rows = filteredBookmarks();
    const auto found = std::find_if(rows.cbegin(), rows.cend(), [&](const Bookmark &bookmark) {
        return bookmark.id == *m_selectedID;
    });
    // A selection hidden by the filter opens nothing.
    if (found == rows.cend())
        return;
    // The new tab reports a folder that has gone; nothing is checked here.
    m_appState.addTab(found->url);
    m_store.setShowPopover(false);
}

bool BookmarkPopoverModel::deleteSelected()
{
    if (!m_selectedID)
        return false;
    // The id is copied before the removal and then passed as the old selection to
    // validBookmarkSelection.
    const QUuid removed = *m_selectedID;
    m_store.remove(removed);
    setSelectedID(validBookmarkSelection(removed, filteredBookmarks()));
    return true;
}

void BookmarkPopoverModel::remove(const QUuid &id)
{
    m_store.remove(id);
}

void BookmarkPopoverModel::escape()
{
    // Escape first clears the filter; only when the filter is already empty does it close the
    // popover.
    if (!m_filterQuery.isEmpty())
        setFilterQuery(QString());
    else
        m_store.setShowPopover(false);
}

void BookmarkPopoverModel::updateDropIndicator(const BookmarkDropTarget &target, bool isTargeted)
{
    setDropIndicator(trackedDropIndicator(m_dropIndicator, target, isTargeted));
}

bool BookmarkPopoverModel::drop(const BookmarkDropTarget &target, const QStringList &payloads)
{
    // The indicator clears on every drop, including one refused below.
    setDropIndicator(std::nullopt);
    const std::optional<qint64> gap = dropGapIndex(target, m_store.bookmarks());
    if (!gap)
        return false;
    const std::optional<QUuid> dragged = bookmarkID(payloads, m_store.bookmarks());
    if (!dragged)
        return false;
    m_store.replaceAll(moveBookmarkToIndex(m_store.bookmarks(), *dragged, *gap));
    // The moved bookmark becomes the selection, and the filter field is asked to take focus again.
    setSelectedID(dragged);
    Q_EMIT filterFocusRequested();
    return true;
}

void BookmarkPopoverModel::setSelectedID(const std::optional<QUuid> &id)
{
    if (id == m_selectedID)
        return;
    m_selectedID = id;
    Q_EMIT selectedIDChanged(m_selectedID);
}

void BookmarkPopoverModel::setDropIndicator(const std::optional<BookmarkDropTarget> &target)
{
    if (target == m_dropIndicator)
        return;
    m_dropIndicator = target;
    Q_EMIT dropIndicatorChanged(m_dropIndicator);
}
