#include "views/browser/ShapedTextCache.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QStyle>
#include <QTransform>

#include <memory>

ShapedTextCache::Lines &ShapedTextCache::linesOf(const QFont &font)
{
    // Copies of one font share their data, so the comparison is quick.
    for (const std::unique_ptr<Lines> &each : m_fonts) {
        if (each->font == font)
            return *each;
    }
    auto made = std::make_unique<Lines>();
    made->font = font;
    m_fonts.push_back(std::move(made));
    return *m_fonts.back();
}

const QStaticText &ShapedTextCache::line(const QString &text, const QFont &font, int width,
                                         Qt::TextElideMode mode)
{
    Lines &lines = linesOf(font);
    Key key {text, mode == Qt::ElideNone ? -1 : width, mode};
    if (const QStaticText *kept = lines.lines.object(key))
        return *kept;
    const auto laidOut = [&font](const QString &shown) {
        auto made = std::make_unique<QStaticText>(shown);
        made->setTextFormat(Qt::PlainText);
        made->prepare(QTransform(), font);
        return made;
    };
    // Most texts fit: laid out once, they need no eliding, which would
    // shape them a second time to find that out.
    std::unique_ptr<QStaticText> made = laidOut(text);
    if (mode != Qt::ElideNone && made->size().width() > width)
        made = laidOut(QFontMetrics(font).elidedText(text, mode, width));
    lines.lines.insert(key, made.release());
    // The cache holds at least one line, so the one just made is still there.
    return *lines.lines.object(key);
}

void ShapedTextCache::draw(QPainter &painter, const QRect &rect, Qt::Alignment alignment,
                           const QString &text, const QFont &font, Qt::TextElideMode mode,
                           Qt::LayoutDirection direction)
{
    draw(painter, rect, alignment, line(text, font, rect.width(), mode), font, direction);
}

void ShapedTextCache::draw(QPainter &painter, const QRect &rect, Qt::Alignment alignment,
                           const QStaticText &line, const QFont &font,
                           Qt::LayoutDirection direction)
{
    const QRect placed
        = QStyle::alignedRect(direction, alignment | Qt::AlignVCenter, line.size().toSize(), rect);
    // The font the line was laid out in: another would lay it out again.
    painter.setFont(font);
    painter.drawStaticText(placed.topLeft(), line);
}
