// The file table's rows and selection kept in step with the navigator's
// view: the selection and the cursor copied into the table, the table's
// own changes handed back, the cursor row scrolled into view.

#include "views/browser/FileTableView.h"

#include "state/navigation/Navigator.h"
#include "views/browser/FileTableModel.h"
#include "views/browser/TableScrollAnchor.h"

#include <QTimer>

#include <algorithm>
#include <vector>

void FileTableView::applyGroupSpans(const QList<int> &headerRows)
{
    clearSpans();
    for (const int row : headerRows)
        setSpan(row, 0, 1, FileTableModel::columnCount_);
}

void FileTableView::syncSelectionFromNavigator()
{
    const QSet<QString> &selection = m_navigator.view().selectionIDs();
    if (selection == m_shownSelection)
        return;
    m_shownSelection = selection;
    std::vector<int> rows;
    if (selection.size() <= 8) {
        for (const QString &id : selection) {
            if (const std::optional<int> row = m_model->rowOf(id))
                rows.push_back(*row);
        }
    } else {
        rows = m_model->rowsOf(selection);
    }
    std::sort(rows.begin(), rows.end());
    QItemSelection ranges;
    const int lastColumn = FileTableModel::columnCount_ - 1;
    for (size_t i = 0; i < rows.size();) {
        size_t end = i;
        while (end + 1 < rows.size() && rows[end + 1] == rows[end] + 1)
            ++end;
        ranges.select(m_model->index(rows[i], 0), m_model->index(rows[end], lastColumn));
        i = end + 1;
    }
    m_syncingSelection = true;
    selectionModel()->select(ranges, QItemSelectionModel::ClearAndSelect);
    m_syncingSelection = false;
}

std::optional<int> FileTableView::rowOf(const QString &id) const
{
    // The table's own current row is where an arrow key just put the cursor.
    if (const FileItem *current = m_model->itemAt(currentIndex().row());
        current && current->id() == id)
        return currentIndex().row();
    return m_model->rowOf(id);
}

void FileTableView::syncCursorFromNavigator()
{
    const std::optional<QString> &cursor = m_navigator.view().storedSelectedItemID();
    const std::optional<int> row = cursor ? rowOf(*cursor) : std::nullopt;
    if (!row) {
        // Without a cursor the first arrow press starts at the top.
        if (currentIndex().isValid()) {
            m_syncingSelection = true;
            selectionModel()->clearCurrentIndex();
            m_syncingSelection = false;
        }
        return;
    }
    const QModelIndex index = m_model->index(
        *row, currentIndex().isValid() ? currentIndex().column() : int(FileTableModel::nameColumn));
    if (index == currentIndex())
        return;
    // The row is scrolled to by the cursor follower, on the next turn, not
    // by the table as its current index moves.
    const bool autoScroll = hasAutoScroll();
    setAutoScroll(false);
    m_syncingSelection = true;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    m_syncingSelection = false;
    setAutoScroll(autoScroll);
}

void FileTableView::onTableSelectionChanged(const QItemSelection &selected,
                                            const QItemSelection &deselected)
{
    if (m_syncingSelection)
        return;
    const auto rowsIn = [](const QItemSelection &ranges) {
        qsizetype rows = 0;
        for (const QItemSelectionRange &range : ranges)
            rows += range.height();
        return rows;
    };
    const qsizetype added = rowsIn(selected);
    QSet<QString> next;
    if (added > 1 && selectsEveryItem()) {
        // Select all: the navigator's set of every id shown, shared, instead
        // of 100,000 ids inserted one by one.
        next = m_navigator.view().displayedIDs();
    } else if (2 * rowsIn(deselected) >= m_navigator.view().selectionIDs().size()
               && m_navigator.view().selectionIDs().size() > 64) {
        // Most of a large selection let go (an arrow key after select all):
        // what stays is the table's selection, read afresh, rather than a
        // copy of 100,000 ids edited one by one.
        next = idsOf(selectionModel()->selection());
    } else {
        next = m_navigator.view().selectionIDs();
        next.reserve(next.size() + added);
        forEachItemId(deselected, [&next](const QString &id) { next.remove(id); });
        forEachItemId(selected, [&next](const QString &id) { next.insert(id); });
    }
    m_shownSelection = next;
    m_navigator.view().setSelection(next);
}

void FileTableView::forEachItemId(const QItemSelection &ranges,
                                  const std::function<void(const QString &)> &apply) const
{
    for (const QItemSelectionRange &range : ranges) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            if (const FileItem *item = m_model->itemAt(row))
                apply(item->id());
        }
    }
}

QSet<QString> FileTableView::idsOf(const QItemSelection &ranges) const
{
    QSet<QString> ids;
    forEachItemId(ranges, [&ids](const QString &id) { ids.insert(id); });
    return ids;
}

bool FileTableView::selectsEveryItem() const
{
    // The selected rows as merged intervals; every item row must lie in one.
    std::vector<std::pair<int, int>> ranges;
    for (const QItemSelectionRange &range : selectionModel()->selection())
        ranges.emplace_back(range.top(), range.bottom());
    std::sort(ranges.begin(), ranges.end());
    int covered = -1;  // every row up to here is selected
    for (const auto &[top, bottom] : ranges) {
        for (int row = covered + 1; row < top; ++row) {
            if (m_model->itemAt(row))
                return false;
        }
        covered = std::max(covered, bottom);
    }
    for (int row = covered + 1; row < m_model->rowCount(); ++row) {
        if (m_model->itemAt(row))
            return false;
    }
    return m_model->rowCount() > 0;
}

void FileTableView::followCursor()
{
    const std::optional<QString> &cursor = m_navigator.view().storedSelectedItemID();
    if (!cursor)
        return;
    // Off screen yet, or the cursor's listing still to come: the row is
    // scrolled to once it can be, and only then, so a later listing of the
    // same folder leaves the user's scroll position alone.
    m_followPending = !m_scrollAnchor || !rowOf(*cursor);
    if (m_followPending)
        return;
    // After the update that moved the cursor: the rows may still change in
    // this turn, so the row is looked up again when the scroll happens.
    QTimer::singleShot(0, this, [this, id = *cursor] {
        QTableView *table = TableScrollAnchor::tableViewAround(m_scrollAnchor);
        const std::optional<int> row = rowOf(id);
        if (!table || !row || !table->model() || *row >= table->model()->rowCount())
            return;
        table->scrollTo(table->model()->index(*row, 0), QAbstractItemView::EnsureVisible);
    });
}
