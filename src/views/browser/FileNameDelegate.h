#pragma once

#include <QStyledItemDelegate>

// Paints the name cell of the file table from the model's roles: the mark
// glyph (clear when unmarked, so every name starts at the same place), the
// type icon, the name (on its tag colour's rounded capsule when tagged) and,
// for a folder, a chevron at the trailing edge. Group header rows and the
// other columns are painted as usual.
class FileNameDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
