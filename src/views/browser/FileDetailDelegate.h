#pragma once

#include <QStyledItemDelegate>

class ShapedTextCache;

// Paints the file table's date, size and kind cells as the style does (its
// background, selection and focus; the text inside the focus frame's margin
// in the cell's text colour, elided at the end), with the text drawn from
// `texts`, which must outlive the delegate. Cells with a check box or an
// icon, and group header rows, are painted by the style itself.
class FileDetailDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    FileDetailDelegate(ShapedTextCache &texts, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    ShapedTextCache &m_texts;
};
