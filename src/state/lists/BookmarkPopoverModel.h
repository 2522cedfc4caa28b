#pragma once

#include "model/lists/Bookmark.h"
#include "state/lists/BookmarkDropTarget.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

class AppState;
class BookmarkStore;

// What the bookmark sheet does, without its widgets: the filter, the
// selection (by bookmark id, so it survives reordering and filtering), the
// keys' operations and the drop indicator of a drag. Every change of the
// bookmarks goes through the store, which saves them 0.5 s later. GUI thread.
//
// The selection may name a bookmark the filter hides or the store no longer
// holds (the row menu's delete leaves it so): then no row is highlighted and
// Return does nothing. Signals fire only on a real change.
class BookmarkPopoverModel final : public QObject {
    Q_OBJECT
public:
    // The store and the state must outlive the model.
    BookmarkPopoverModel(BookmarkStore &store, AppState &appState, QObject *parent = nullptr);

    BookmarkStore &store() const { return m_store; }

    const QString &filterQuery() const { return m_filterQuery; }
    // Keeps the selection while its bookmark stays listed, else the first.
    void setFilterQuery(const QString &query);
    // Reordering (keys and drag and drop) works on the stored order, so only
    // while no filter reorders the rows.
    bool canReorder() const { return m_filterQuery.isEmpty(); }
    // The rows: every bookmark for the empty filter, else the matches, best
    // first. Computed on each call.
    QList<Bookmark> filteredBookmarks() const;

    const std::optional<QUuid> &selectedID() const { return m_selectedID; }
    // A click on a row.
    void select(const QUuid &id);
    const std::optional<BookmarkDropTarget> &dropIndicator() const { return m_dropIndicator; }

    // The sheet's height: 270 without bookmarks, else 143 + 40 a stored
    // bookmark up to twelve; the filter does not change it.
    static int panelHeight(qsizetype storedCount);

    // The sheet came on screen: drops the bookmarks of vanished folders and
    // selects the first bookmark unless the selection is still stored.
    void appear();
    // Up (-1) and Down (+1) over the rows, wrapping at the ends.
    void stepSelection(int step);
    // Alt+Up/Down: the selected bookmark changes places with its neighbour;
    // nothing at the ends, without a selection or while filtered.
    void reorder(int step);
    // Opens the selected row's folder in a new tab and closes the sheet;
    // nothing when no listed row is selected.
    void openSelected();
    // Ctrl+D: removes the selected bookmark and selects the first row. False,
    // doing nothing, without a selection.
    bool deleteSelected();
    // The row menu's delete: removes that bookmark, the selection stays.
    void remove(const QUuid &id);
    // Escape: clears the filter, or closes the sheet when it is empty.
    void escape();

    // A drop target reports a drag entering (true) or leaving (false) it.
    void updateDropIndicator(const BookmarkDropTarget &target, bool isTargeted);
    // A drop of `payloads` on `target`: the bookmark they name moves into
    // the target's gap and is selected; answers whether the drop was taken.
    // Refused, changing no bookmark, when the payloads name no stored
    // bookmark or the target row's bookmark is gone. The indicator is clear
    // afterwards either way.
    bool drop(const BookmarkDropTarget &target, const QStringList &payloads);

Q_SIGNALS:
    void filterQueryChanged(const QString &query);
    void selectedIDChanged(const std::optional<QUuid> &id);
    void dropIndicatorChanged(const std::optional<BookmarkDropTarget> &target);
    // After a drop the filter field should take the focus again, on the next
    // turn of the event loop (the drag still owns it now).
    void filterFocusRequested();

private:
    void setSelectedID(const std::optional<QUuid> &id);
    void setDropIndicator(const std::optional<BookmarkDropTarget> &target);

    BookmarkStore &m_store;
    AppState &m_appState;
    QString m_filterQuery;
    std::optional<QUuid> m_selectedID;
    std::optional<BookmarkDropTarget> m_dropIndicator;
};
