#pragma once

#include <QStyledItemDelegate>

class ShapedTextCache;

// Paints the name cell of the file table from the model's roles: the mark
// glyph (clear when unmarked, so every name starts at the same place), the
// type icon, the name (on its tag colour's rounded capsule when tagged) and,
// for a folder, a chevron at the trailing edge. Group header rows and the
// other columns are painted as usual. Text is drawn from `texts`, which
// must outlive the delegate.
class FileNameDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    FileNameDelegate(ShapedTextCache &texts, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    ShapedTextCache &m_texts;
};
