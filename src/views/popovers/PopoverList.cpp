/*
 * Sets up the list view over its own PopoverRowModel and row delegate, with the owner in charge of
 * selection: clicks and context-menu requests are turned into row numbers, and a highlight is set
 * through the model rather than through Qt's selection. The room below the rows is an extra model
 * row, which every handler here excludes by comparing against count().
 */
#include "views/popovers/PopoverList.h"

#include "views/popovers/PopoverRowDelegate.h"

#include <QMenu>
#include <QScrollBar>

PopoverList::PopoverList(QWidget *parent)
    : QListView(parent)
    , m_rows(new PopoverRowModel(this))
{
    setModel(m_rows);
    setItemDelegate(new PopoverRowDelegate(this));
    // Without focus or a selection of its own, the only highlight the list shows is the model's
    // SelectedRole.
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every row is as high as the others: the list lays out 30,000 rows
    // without asking each for its size.
    setUniformItemSizes(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::NoFrame);
    setTextElideMode(Qt::ElideMiddle);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    // Half a row: one wheel or arrow step scrolls 20 pixels.
    verticalScrollBar()->setSingleStep(rowHeight / 2);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        // The room row lies at index count(), so a click on it reports nothing.
        if (index.row() < m_rows->count())
            Q_EMIT rowClicked(index.row());
    });
}

void PopoverList::setRoomBelowRows(int height)
{
    // The room is a row of another height than the others.
    setUniformItemSizes(height == 0);
    m_rows->setSpaceBelow(height);
}

void PopoverList::showSelectedRow(std::optional<qsizetype> row, bool scroll)
{
    m_rows->setSelectedRow(row);
    // An absent or out-of-range row still clears or moves the highlight, but it never scrolls.
    if (scroll && row && *row >= 0 && *row < m_rows->count())
        scrollTo(m_rows->index(int(*row)), QAbstractItemView::EnsureVisible);
}

void PopoverList::setRowMenu(std::function<QString()> title,
                             std::function<void(qsizetype row)> action)
{
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this, title = std::move(title), action = std::move(action)](const QPoint &at) {
                const QModelIndex index = indexAt(at);
                // Requests over empty space or over the room row open no menu.
                if (!index.isValid() || index.row() >= m_rows->count())
                    return;
                const qsizetype row = index.row();
                // A popup, not exec(): no nested event loop runs under the sheet.
                auto *menu = new QMenu(this);
                // The menu deletes itself after closing; title() is called each time, so the label
                // follows the current language.
                menu->setAttribute(Qt::WA_DeleteOnClose);
                menu->addAction(title(), this, [action, row] { action(row); });
                menu->popup(viewport()->mapToGlobal(at));
            });
}
