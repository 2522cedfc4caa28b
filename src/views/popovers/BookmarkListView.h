#pragma once

#include "views/popovers/PopoverList.h"

#include <QPoint>
#include <QUuid>

#include <optional>

class BookmarkPopoverModel;
struct BookmarkDropTarget;

// The rows of the bookmark sheet: one per bookmark the filter lists, each
// showing the folder's name over its path. While no filter is typed the rows
// can be dragged onto each other or below the last one (an 8-pixel zone) to
// reorder them; the drag carries the bookmark's id as plain text, and the
// row or zone under a drag shows a 2-pixel bar at its top edge.
class BookmarkListView final : public PopoverList {
    Q_OBJECT
public:
    static constexpr int tailZoneHeight = 8;

    // Takes `model`, the sheet's, which the rows show and the drops change.
    explicit BookmarkListView(BookmarkPopoverModel *model, QWidget *parent = nullptr);

    BookmarkPopoverModel &model() const { return m_model; }

    // Builds the rows again from the model's filtered list, then shows the
    // selection.
    void refresh();
    // Highlights the model's selected bookmark and scrolls it into view.
    void showSelection();
    // The bookmark of a row; null for none.
    QUuid idAt(qsizetype row) const;

    // Where a drag at `position` (viewport coordinates) would drop: a row,
    // the zone below the last row, or nowhere. Nowhere while filtered.
    std::optional<BookmarkDropTarget> dropTargetAt(const QPoint &position) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void hover(const std::optional<BookmarkDropTarget> &target);
    int tailZoneTop() const;

    BookmarkPopoverModel &m_model;
    QList<QUuid> m_ids;  // per row
    std::optional<QPoint> m_pressedAt;
    QUuid m_pressedID;
};
