/*
 * Shows the popover model's filtered bookmarks as rows and keeps `m_ids` in step with them, so
 * that row i stands for bookmark `m_ids[i]`. Reordering is done by hand instead of by the item
 * view. A left press on a row arms a drag, and moving far enough starts a `QDrag` carrying that
 * id. Drag events then map the pointer to a row or to the zone below the last row, tell the model
 * which target was entered or left, and hand the drop to it. Painting reads the model's drop
 * indicator to place the bar.
 */
#include "views/popovers/BookmarkListView.h"

#include "model/files/Paths.h"
#include "state/lists/BookmarkDropTarget.h"
#include "state/lists/BookmarkPopoverModel.h"
#include "views/common/Style.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QPainter>

namespace {

constexpr int kIndicatorHeight = 2;

}  // namespace

BookmarkListView::BookmarkListView(BookmarkPopoverModel *model, QWidget *parent)
    : PopoverList(parent)
    , m_model(*model)
{
    // The view becomes the model's parent, so the model is deleted with it; `m_model` refers to
    // that same object.
    model->setParent(this);
    // The view's own drag and drop stays off (it would move model rows):
    // this class starts the drag and takes the drops itself.
    setDragDropMode(QAbstractItemView::NoDragDrop);
    // An item view's drops arrive on its viewport, so both it and the view must accept them.
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // The bar is painted from the model's state, so each indicator change repaints the viewport.
    connect(&m_model, &BookmarkPopoverModel::dropIndicatorChanged, viewport(),
            qOverload<>(&QWidget::update));
}

void BookmarkListView::refresh()
{
    const QList<Bookmark> bookmarks = m_model.filteredBookmarks();
    m_ids.clear();
    for (const Bookmark &bookmark : bookmarks)
        m_ids.append(bookmark.id);
    // The drop zone below the last row is room the list itself lays out, so
    // its scroll range and scroll bar take it in.
    setRoomBelowRows(m_model.canReorder() ? tailZoneHeight : 0);
    // The list is captured by value, so the row builder does not depend on this local.
    rows().reset(bookmarks.size(), [bookmarks](qsizetype row) {
        const QString path = urlPath(bookmarks.at(row).url);
        return PopoverRow {urlLastPathComponent(bookmarks.at(row).url), path, {}, {}, path};
    });
    showSelection();
}

void BookmarkListView::showSelection()
{
    // A selected bookmark that the filter hides is not found (-1), so no row is highlighted.
    const qsizetype selected = m_model.selectedID() ? m_ids.indexOf(*m_model.selectedID()) : -1;
    showSelectedRow(selected >= 0 ? std::optional(selected) : std::nullopt);
}

QUuid BookmarkListView::idAt(qsizetype row) const
{
    return row >= 0 && row < m_ids.size() ? m_ids.at(row) : QUuid();
}

int BookmarkListView::tailZoneTop() const
{
    // The zone's top is the rect of row index `m_ids.size()`, one past the last bookmark row.
    return visualRect(rows().index(int(m_ids.size()))).top();
}

std::optional<BookmarkDropTarget> BookmarkListView::dropTargetAt(const QPoint &position) const
{
    if (!m_model.canReorder())
        return std::nullopt;
    const QModelIndex index = indexAt(position);
    if (index.isValid() && index.row() < m_ids.size())
        return BookmarkDropTarget::row(idAt(index.row()));
    const int tail = tailZoneTop();
    // The zone covers `tailZoneHeight` pixels from its top; the bottom edge is excluded.
    if (position.y() >= tail && position.y() < tail + tailZoneHeight)
        return BookmarkDropTarget::tail();
    return std::nullopt;
}

void BookmarkListView::mousePressEvent(QMouseEvent *event)
{
    // Cleared on every press, so a press off a row, or while filtered, cannot start a drag from an
    // earlier position.
    m_pressedAt.reset();
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid() && index.row() < m_ids.size()
        && m_model.canReorder()) {
        m_pressedAt = event->position().toPoint();
        m_pressedID = idAt(index.row());
    }
    PopoverList::mousePressEvent(event);
}

void BookmarkListView::mouseMoveEvent(QMouseEvent *event)
{
    // With a start distance of 10, a move from (5,5) to (9,8) has a Manhattan length of 7 and
    // still goes to the base class.
    if (!m_pressedAt || !(event->buttons() & Qt::LeftButton)
        || (event->position().toPoint() - *m_pressedAt).manhattanLength()
            < QApplication::startDragDistance()) {
        PopoverList::mouseMoveEvent(event);
        return;
    }
    // Reset before the drag starts, so one press gives at most one drag.
    m_pressedAt.reset();
    auto *drag = new QDrag(this);
    drag->setMimeData(bookmarkDragData(m_pressedID).release());
    drag->exec(Qt::MoveAction);
}

void BookmarkListView::hover(const std::optional<BookmarkDropTarget> &target)
{
    // The target left reports before the one entered, as two drop zones do.
    const std::optional<BookmarkDropTarget> current = m_model.dropIndicator();
    // The old target is switched off before the new one is switched on; hovering the same target
    // again changes nothing.
    if (current && current != target)
        m_model.updateDropIndicator(*current, false);
    if (target && target != current)
        m_model.updateDropIndicator(*target, true);
}

void BookmarkListView::dragEnterEvent(QDragEnterEvent *event)
{
    // Entering is handled like a move, so the first position already shows the bar and decides
    // acceptance.
    dragMoveEvent(event);
}

void BookmarkListView::dragMoveEvent(QDragMoveEvent *event)
{
    const std::optional<BookmarkDropTarget> target = dropTargetAt(event->position().toPoint());
    hover(target);
    // Accepted only over a target and only when the data holds plain text.
    if (target && event->mimeData()->hasFormat(QStringLiteral("text/plain")))
        event->acceptProposedAction();
    else
        event->ignore();
}

void BookmarkListView::dragLeaveEvent(QDragLeaveEvent *event)
{
    hover(std::nullopt);
    event->accept();
}

void BookmarkListView::dropEvent(QDropEvent *event)
{
    const std::optional<BookmarkDropTarget> target = dropTargetAt(event->position().toPoint());
    if (target && m_model.drop(*target, plainTextPayloads(event->mimeData()))) {
        event->acceptProposedAction();
        return;
    }
    // The bar is cleared here only when the drop is refused or misses every target.
    hover(std::nullopt);
    event->ignore();
}

void BookmarkListView::paintEvent(QPaintEvent *event)
{
    PopoverList::paintEvent(event);
    const std::optional<BookmarkDropTarget> target = m_model.dropIndicator();
    if (!target)
        return;
    int top = tailZoneTop();
    if (target->kind == BookmarkDropTarget::Kind::row) {
        const qsizetype row = m_ids.indexOf(target->id);
        // A row target whose bookmark is no longer listed paints no bar.
        if (row < 0)
            return;
        top = visualRect(rows().index(int(row))).top();
    }
    QPainter painter(viewport());
    painter.fillRect(QRect(0, top, viewport()->width(), kIndicatorHeight),
                     Style::accent(palette()));
}
