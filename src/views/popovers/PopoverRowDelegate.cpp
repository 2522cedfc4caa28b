/*
 * Paints one PopoverRow per model index: the selection tint, then the symbol column, then a title
 * and caption block centred vertically in the row. The title goes through QTextLayout so its
 * matched ranges can be coloured; the caption is drawn as plain elided text. Rows without RowRole
 * data (the room below the rows) paint nothing, and sizeHint takes their height from the model.
 */
#include "views/popovers/PopoverRowDelegate.h"

#include "views/common/Metrics.h"
#include "views/common/Style.h"
#include "views/common/SymbolIcons.h"
#include "views/popovers/PopoverList.h"
#include "views/popovers/PopoverRowModel.h"

#include <QPainter>
#include <QTextLayout>

namespace {

// The symbol's square size, the gap after it, and the gap between the title and caption lines, in
// pixels.
constexpr int kSymbolColumn = 16;
constexpr int kSymbolGap = 8;
constexpr int kLineGap = 2;

// The title cut at its end to `width`, its matched characters in `lit`.
// Ranges past the cut are dropped with the characters they lit.
void drawTitle(QPainter *painter, const QPointF &topLeft, qreal width, const PopoverRow &row,
               const QFont &font, const QColor &lit)
{
    const QFontMetricsF metrics(font);
    QString text = row.title;
    // A title is elided only when it is too wide, so a title that fits keeps its full length and
    // every range stays valid.
    if (metrics.horizontalAdvance(text) > width)
        text = metrics.elidedText(text, Qt::ElideRight, width);
    QList<QTextLayout::FormatRange> formats;
    // An elided title keeps its beginning, so a range stays valid while it
    // ends before the ellipsis.
    const qsizetype kept = text == row.title ? text.size() : text.size() - 1;
    for (const TextRange &range : row.titleHighlight) {
        if (range.start + range.length > kept)
            continue;
        QTextLayout::FormatRange format;
        format.start = int(range.start);
        format.length = int(range.length);
        format.format.setForeground(lit);
        formats.append(format);
    }
    // One line set to the available width; draw() places the line's top at topLeft, so `top` is
    // the top of the text block, not a baseline.
    QTextLayout layout(text, font, painter->device());
    layout.setFormats(formats);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(width);
    layout.endLayout();
    layout.draw(painter, topLeft);
}

}  // namespace

void PopoverRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    const QVariant data = index.data(PopoverRowModel::RowRole);
    if (!data.isValid())
        return;  // the room below the rows
    const auto row = data.value<PopoverRow>();
    const QPalette &palette = option.palette;
    const QRect rect = option.rect;
    painter->save();
    if (index.data(PopoverRowModel::SelectedRole).toBool()) {
        QColor selected = Style::accent(palette);
        selected.setAlphaF(0.2);
        painter->fillRect(rect, selected);
    }

    int left = rect.left() + Metrics::rowInsetX;
    const int right = rect.right() - Metrics::rowInsetX;
    if (!row.symbol.isEmpty()) {
        const qreal ratio = painter->device()->devicePixelRatioF();
        const QPixmap symbol
            = SymbolIcons::pixmap(row.symbol, kSymbolColumn, Style::secondary(palette), ratio);
        // Example: a 40-pixel row at top 0 has center().y() of 19, so the 16-pixel symbol is drawn
        // from y 12 and ends at 28, one pixel below centre.
        painter->drawPixmap(QPoint(left, rect.center().y() - kSymbolColumn / 2 + 1), symbol);
        left += kSymbolColumn + kSymbolGap;
    }

    const QFont titleFont = Style::body();
    const QFont captionFont = Style::caption();
    const QFontMetricsF titleMetrics(titleFont);
    const QFontMetricsF captionMetrics(captionFont);
    const bool hasCaption = !row.subtitle.isEmpty();
    // Example: a 17-pixel title, a 2-pixel gap and a 14-pixel caption make 33; in a 40-pixel row
    // the block starts 3.5 pixels down.
    const qreal height
        = titleMetrics.height() + (hasCaption ? kLineGap + captionMetrics.height() : 0);
    const qreal top = rect.top() + (rect.height() - height) / 2;
    // Clamped to 0, so a very narrow row elides to nothing rather than getting a negative width.
    const qreal width = std::max(0, right - left);

    painter->setPen(palette.color(QPalette::WindowText));
    drawTitle(painter, QPointF(left, top), width, row, titleFont, Style::accent(palette));
    if (hasCaption) {
        painter->setFont(captionFont);
        painter->setPen(Style::secondary(palette));
        const QString caption = captionMetrics.elidedText(
            row.subtitle, row.subtitleElidesInMiddle ? Qt::ElideMiddle : Qt::ElideRight, width);
        // drawText takes a baseline, so the caption's ascent is added below the title line and the
        // gap.
        const qreal baseline = top + titleMetrics.height() + kLineGap + captionMetrics.ascent();
        painter->drawText(QPointF(left, baseline), caption);
    }
    painter->restore();
}

QSize PopoverRowDelegate::sizeHint(const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    // Only the room row answers SizeHintRole; every other row is PopoverList::rowHeight high at
    // the full width.
    if (const QVariant size = index.data(Qt::SizeHintRole); size.isValid())
        return {option.rect.width(), size.toSize().height()};
    return {option.rect.width(), PopoverList::rowHeight};
}
