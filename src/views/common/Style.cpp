/*
 * Derives fonts by stepping the application font up or down, and colours by fading the palette's
 * window text. As a result they follow whatever font and palette are in force at the time of the
 * call. Nothing is cached: each call reads the current application font or the palette passed in.
 */
#include "views/common/Style.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPainter>
#include <QPalette>
#include <QWidget>

namespace {

// A font `points` larger (negative: smaller) than `font`, whether it is sized
// in points or, as on some desktops, in pixels.
QFont resized(QFont font, qreal points)
{
    // The step is applied in whichever unit the font is sized in. Pixels use 4/3 per point: for
    // example, −2 points on a 13 px font gives qRound(−2.67) = −3, so 10 px. Either way the size
    // stays at least 1, and a font with neither size set comes back unchanged.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(std::max(1.0, font.pointSizeF() + points));
    else if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, font.pixelSize() + qRound(points * 4 / 3)));
    return font;
}

QColor windowTextAt(const QPalette &palette, qreal opacity)
{
    QColor color = palette.color(QPalette::WindowText);
    // Keeps the text's own hue and replaces only its alpha, so the result works in light and dark
    // palettes alike.
    color.setAlphaF(opacity);
    return color;
}

// Painted rather than filled once, so it follows a change of the palette.
class Divider final : public QWidget {
public:
    Divider(Qt::Orientation orientation, QWidget *parent)
        : QWidget(parent)
    {
        // One pixel thick across, and expanding along its length.
        if (orientation == Qt::Horizontal) {
            setFixedHeight(1);
            setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        } else {
            setFixedWidth(1);
            setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), Style::separator(palette()));
    }
};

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
    // Takes the size of `like` in the same unit, and its weight, so key text sits at the caption
    // size beside a caption.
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

QColor error(const QPalette &palette)
{
    return isDark(palette) ? QColor(0xFF, 0x45, 0x3A) : QColor(0xD7, 0x2C, 0x20);
}

QColor success(const QPalette &palette)
{
    return isDark(palette) ? QColor(0x32, 0xD7, 0x4B) : QColor(0x1E, 0x8E, 0x3E);
}

QColor warning(const QPalette &palette)
{
    return isDark(palette) ? QColor(0xFF, 0x9F, 0x0A) : QColor(0xC9, 0x6A, 0x00);
}

QColor separator(const QPalette &palette)
{
    return quaternary(palette);
}

void setTextColor(QWidget &widget, const QColor &color)
{
    QPalette palette = widget.palette();
    // Sets all three text roles, so labels, editable texts and buttons each pick up the colour.
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    widget.setPalette(palette);
}

QWidget *divider(Qt::Orientation orientation, QWidget *parent)
{
    return new Divider(orientation, parent);
}

bool isDark(const QPalette &palette)
{
    // A lightness below the middle counts as dark. The semantic colours pick their shade from
    // this.
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

}  // namespace Style
