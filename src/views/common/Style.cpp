#include "views/common/Style.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>

namespace {

// A font `points` larger (negative: smaller) than `font`, whether it is sized
// in points or, as on some desktops, in pixels.
QFont resized(QFont font, qreal points)
{
    if (font.pointSizeF() > 0)
        font.setPointSizeF(std::max(1.0, font.pointSizeF() + points));
    else if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, font.pixelSize() + qRound(points * 4 / 3)));
    return font;
}

QColor windowTextAt(const QPalette &palette, qreal opacity)
{
    QColor color = palette.color(QPalette::WindowText);
    color.setAlphaF(opacity);
    return color;
}

}  // namespace

namespace Style {

QFont body()
{
    return QApplication::font();
}

QFont headline()
{
    QFont font = body();
    font.setBold(true);
    return font;
}

QFont callout()
{
    return resized(body(), -1);
}

QFont caption()
{
    return resized(body(), -2);
}

QFont title3()
{
    return resized(body(), 3);
}

QFont monospaced(const QFont &like)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (like.pointSizeF() > 0)
        font.setPointSizeF(like.pointSizeF());
    else if (like.pixelSize() > 0)
        font.setPixelSize(like.pixelSize());
    font.setWeight(like.weight());
    return font;
}

QColor secondary(const QPalette &palette)
{
    return windowTextAt(palette, 0.55);
}

QColor tertiary(const QPalette &palette)
{
    return windowTextAt(palette, 0.35);
}

QColor quaternary(const QPalette &palette)
{
    return windowTextAt(palette, 0.18);
}

QColor accent(const QPalette &palette)
{
    return palette.color(QPalette::Highlight);
}

QColor yellow(const QPalette &palette)
{
    return isDark(palette) ? QColor(0xFF, 0xD6, 0x0A) : QColor(0xC9, 0x9A, 0x00);
}

bool isDark(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

}  // namespace Style
