/*
 * Paints a cell by letting the style draw the item with its text taken out, then drawing the text
 * itself through the shared ShapedTextCache in the colour the style would choose. Cells with an
 * icon or a check box, and group header rows, take the default paint path unchanged.
 */
#include "views/browser/FileDetailDelegate.h"

#include "views/browser/FileTableModel.h"
#include "views/browser/ShapedTextCache.h"

#include <QApplication>
#include <QPainter>

FileDetailDelegate::FileDetailDelegate(ShapedTextCache &texts, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_texts(texts)
{ }

void FileDetailDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    constexpr auto kStyleOnly
        = QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasCheckIndicator;
    // An icon or a check box is laid out next to the text by the default painter, so such cells
    // cannot be split into style and text.
    if ((cell.features & kStyleOnly) || index.data(FileTableModel::GroupHeaderRole).toBool()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The style draws everything but the text, which it would shape twice
    // (to place it and to draw it) on every paint.
    const QString text = std::exchange(cell.text, QString());
    cell.features &= ~QStyleOptionViewItem::HasDisplay;
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    if (text.isEmpty())
        return;

    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    // Disabled when the cell is not enabled, inactive when it is enabled but its window is not
    // active, normal otherwise.
    QPalette::ColorGroup group
        = cell.state.testFlag(QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !cell.state.testFlag(QStyle::State_Active))
        group = QPalette::Inactive;
    const bool selected = cell.state.testFlag(QStyle::State_Selected);
    painter->save();
    painter->setPen(
        cell.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    // The text sits inside the focus frame's margin plus one pixel on each side: with a margin
    // metric of 2, it starts 3 px in from each edge. Only the horizontal alignment bits are passed
    // on.
    m_texts.draw(*painter, cell.rect.adjusted(margin, 0, -margin, 0),
                 cell.displayAlignment & Qt::AlignHorizontal_Mask, text, cell.font,
                 cell.textElideMode, cell.direction);
    painter->restore();
}
