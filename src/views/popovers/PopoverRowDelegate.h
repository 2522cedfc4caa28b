#pragma once

#include <QStyledItemDelegate>

// Paints one row of a popover list (see PopoverRow): the accent colour at
// 0.2 behind the selected row, the symbol in the secondary colour in a
// 16-pixel column, the title in the body font with its matched characters
// in the accent colour, and the caption below it in the secondary colour,
// cut in the middle when it is a path. Insets of 12 pixels at the sides.
class PopoverRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
