/*
 * Paints the name column left to right: the style's background with text and icon cleared, a slot
 * for the mark glyph, an 18 px icon frame, a folder's chevron at the trailing edge, then the name,
 * either plain or on a capsule in the tag's colour. Each piece moves the cell's left edge on, or
 * pulls its right edge in, so later pieces never overlap earlier ones. paintIcon chooses between
 * the symbol font's glyph, a themed icon, the model's symbol pixmap and the symbol of the file's
 * kind. sizeHint keeps rows tall enough for the icon frame.
 */
#include "views/browser/FileNameDelegate.h"

#include "model/files/IconSpec.h"
#include "platform/images/SymbolFont.h"
#include "views/browser/FileTableModel.h"
#include "views/browser/ShapedTextCache.h"
#include "views/common/FileTypeIcons.h"
#include "views/common/Style.h"
#include "views/common/SymbolIcons.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

namespace {

// Pixel layout: the gap between pieces, the icon slot's width, and the capsule's padding and
// corner radius around a tagged name.
constexpr int kSpacing = 6;
constexpr int kIconFrame = 18;
constexpr int kCapsuleInsetX = 7;
constexpr int kCapsuleInsetY = 2;
constexpr qreal kCapsuleRadius = 5;
constexpr int kSymbolFontPoints = 13;

// The model's colour for the role, or `fallback` when the model gives no value.
QColor colorRole(const QModelIndex &index, int role, const QColor &fallback)
{
    const QVariant value = index.data(role);
    return value.isValid() ? value.value<QColor>() : fallback;
}

void paintIcon(QPainter &painter, ShapedTextCache &texts, const QRect &frame,
               const QModelIndex &index, const QPalette &palette, qreal ratio)
{
    const QColor color = colorRole(index, FileTableModel::IconColorRole, Style::secondary(palette));
    const QString name = index.data(Qt::DisplayRole).toString();
    const bool folder = index.data(FileTableModel::IsDirectoryRole).toBool();
    // The font's glyph for a file it has no picture of says nothing of the
    // file's kind: such a file is drawn by its kind instead.
    const bool generic = !folder
        && index.data(FileTableModel::IconGlyphRole).toString() == IconSpec::fileIcon().glyph;
    // The glyph is drawn as text, centred in the frame, in a 13-point symbol font built once on
    // first use.
    if (isSymbolFontAvailable() && !generic) {
        static const QFont font = [] {
            QFont symbols(symbolFontFamily());
            symbols.setPointSize(kSymbolFontPoints);
            return symbols;
        }();
        painter.setPen(color);
        texts.draw(painter, frame, Qt::AlignHCenter,
                   index.data(FileTableModel::IconGlyphRole).toString(), font, Qt::ElideNone);
        return;
    }
    // Fallback pictures are at most 16 px and centred. In an 18 px wide, 22 px high frame at (100,
    // 0), center() is (108, 10), so the square is (101, 3, 16, 16).
    const int size = std::min(16, frame.height());
    const QRect square(frame.center().x() - size / 2 + 1, frame.center().y() - size / 2 + 1, size,
                       size);
    // The fallbacks go in order: the theme's icon for the name, then the model's symbol (skipped
    // for generic files), then the symbol of the kind worked out from the name and the folder
    // flag.
    const QIcon themed = themedFileTypeIcon(name, folder);
    if (!themed.isNull()) {
        themed.paint(&painter, square);
        return;
    }
    // The table's own symbol for the name when it has a picture, else the
    // bundled one of the item's kind.
    QPixmap symbol;
    if (!generic)
        symbol = SymbolIcons::pixmap(index.data(FileTableModel::IconSymbolRole).toString(), size,
                                     color, ratio);
    if (symbol.isNull())
        symbol = SymbolIcons::pixmap(fileKindSymbol(fileKindOf(name, folder)), size, color, ratio);
    painter.drawPixmap(square.topLeft(), symbol);
}

}  // namespace

FileNameDelegate::FileNameDelegate(ShapedTextCache &texts, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_texts(texts)
{ }

void FileNameDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    if (index.column() != FileTableModel::nameColumn
        || index.data(FileTableModel::GroupHeaderRole).toBool()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }

    // The selection and focus background as the style draws it, no text.
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    background.icon = QIcon();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    const QPalette &palette = option.palette;
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QColor textColor = palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    QRect cell = option.rect.adjusted(4, 0, -4, 0);
    const qreal ratio = widget ? widget->devicePixelRatioF() : 1.0;

    // The mark glyph keeps its width in every row.
    const QFont body = index.data(Qt::FontRole).value<QFont>();
    const QString glyph = index.data(FileTableModel::MarkGlyphRole).toString();
    // The width is measured whether or not the row is marked, so every row reserves the same slot
    // and the names line up.
    const int glyphWidth = qRound(m_texts.line(glyph, body, 0, Qt::ElideNone).size().width());
    if (index.data(FileTableModel::MarkedRole).toBool()) {
        // The accent is the selection's colour too: on a selected row the
        // default mark takes the selected text's colour instead.
        painter->setPen(colorRole(index, FileTableModel::MarkColorRole,
                                  selected ? textColor : Style::accent(palette)));
        m_texts.draw(*painter, QRect(cell.left(), cell.top(), glyphWidth, cell.height()),
                     Qt::AlignLeft, glyph, body, Qt::ElideNone);
    }
    // With a glyph 10 px wide, the icon frame starts 16 px in from the inset edge and the name
    // starts 40 px in (16 + 18 + 6).
    cell.setLeft(cell.left() + glyphWidth + kSpacing);

    paintIcon(*painter, m_texts, QRect(cell.left(), cell.top(), kIconFrame, cell.height()), index,
              palette, ratio);
    cell.setLeft(cell.left() + kIconFrame + kSpacing);

    // A folder's chevron sits at the trailing edge; the name may not run under it.
    const bool isFolder = index.data(FileTableModel::IsDirectoryRole).toBool();
    if (isFolder) {
        // The chevron is sized from the caption font's height less 2. The right edge is pulled in
        // by that size plus 4 so that an elided name stops short of it.
        const int size = QFontMetrics(Style::caption()).height() - 2;
        const QPixmap chevron = SymbolIcons::pixmap(QStringLiteral("chevron.right"), size,
                                                    Style::tertiary(palette), ratio);
        painter->drawPixmap(cell.right() - size, cell.center().y() - size / 2 + 1, chevron);
        cell.setRight(cell.right() - size - 4);
    }

    const QString name = index.data(Qt::DisplayRole).toString();
    const QVariant tag = index.data(FileTableModel::TagColorRole);
    const QVariant nameColor = index.data(FileTableModel::NameColorRole);
    if (tag.isValid()) {
        // The name is elided in the middle to the cell's width less the capsule's padding. The
        // capsule hugs the shown text plus 7 px on each side, is the body font's height plus 2 px
        // above and below, and is centred vertically.
        const int available = std::max(0, cell.width() - 2 * kCapsuleInsetX);
        const QStaticText &shown = m_texts.line(name, body, available, Qt::ElideMiddle);
        const int width = qRound(shown.size().width()) + 2 * kCapsuleInsetX;
        const int height = QFontMetrics(body).height() + 2 * kCapsuleInsetY;
        const QRectF capsule(cell.left(), cell.center().y() - height / 2.0 + 0.5, width, height);
        painter->setPen(Qt::NoPen);
        painter->setBrush(tag.value<QColor>());
        painter->drawRoundedRect(capsule, kCapsuleRadius, kCapsuleRadius);
        painter->setPen(nameColor.value<QColor>());
        ShapedTextCache::draw(*painter, capsule.toAlignedRect(), Qt::AlignHCenter, shown, body);
    } else {
        painter->setPen(nameColor.isValid() ? nameColor.value<QColor>() : textColor);
        m_texts.draw(*painter, cell, Qt::AlignLeft, name, body, Qt::ElideMiddle);
    }
    painter->restore();
}

QSize FileNameDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Rows are never lower than 22 px (the 18 px icon frame plus 4).
    size.setHeight(std::max(size.height(), kIconFrame + 4));
    return size;
}
