#pragma once

#include "views/popovers/PopoverRowModel.h"

#include <QListView>

#include <functional>
#include <optional>

// The list of a keyboard-driven popover: rows 40 pixels high painted by the
// popover row delegate, the highlighted row being the owner's selection. It
// never takes the keyboard focus (the popover's text field keeps it and
// hands the arrow keys to the owner) and has no selection of its own; a
// click reports the row, and the owner decides what it selects or runs.
class PopoverList : public QListView {
    Q_OBJECT
public:
    static constexpr int rowHeight = 40;

    explicit PopoverList(QWidget *parent = nullptr);

    PopoverRowModel &rows() const { return *m_rows; }

    // Highlights the row (none: no row) and, when it is one and `scroll`
    // holds, scrolls it into view as little as shows it.
    void showSelectedRow(std::optional<qsizetype> row, bool scroll = true);

    // Keeps `height` pixels of room below the last row, scrolling with the
    // rows, so the scroll range the list computes takes it in (0: none).
    void setRoomBelowRows(int height);

    // Gives every row a context menu of one entry, titled by `title()` at the
    // time it opens, which runs `action` with the row.
    void setRowMenu(std::function<QString()> title, std::function<void(qsizetype row)> action);

Q_SIGNALS:
    void rowClicked(qsizetype row);

private:
    PopoverRowModel *m_rows;
};
