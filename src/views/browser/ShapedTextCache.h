#pragma once

#include <QCache>
#include <QFont>
#include <QStaticText>
#include <QString>

#include <memory>
#include <vector>

class QPainter;
class QRect;

// Lines of the file table's text laid out once and kept. Painting a screen
// of rows shaped every name, date, size and kind two or three times (to
// measure, to elide, to draw), most of the repaint after a keystroke of the
// filter; a line drawn again (typing on keeps the first rows, the cursor
// repaints its rows) now draws from the glyphs already placed, and a new
// line is shaped once. Bounded per font; GUI thread only.
class ShapedTextCache {
public:
    // `text` in `font`, elided with `mode` to `width` pixels (Qt::ElideNone:
    // as wide as it is). Valid until the cache is next asked for a line.
    const QStaticText &line(const QString &text, const QFont &font, int width,
                            Qt::TextElideMode mode);
    // Draws `text` as line() gives it for the width of `rect`, placed in
    // `rect` by `alignment` (centred vertically, as text in a cell is) for
    // `direction`, in `font` and the painter's pen.
    void draw(QPainter &painter, const QRect &rect, Qt::Alignment alignment, const QString &text,
              const QFont &font, Qt::TextElideMode mode,
              Qt::LayoutDirection direction = Qt::LeftToRight);
    // Draws a line line() gave for `font` in the same way.
    static void draw(QPainter &painter, const QRect &rect, Qt::Alignment alignment,
                     const QStaticText &line, const QFont &font,
                     Qt::LayoutDirection direction = Qt::LeftToRight);

private:
    struct Key {
        QString text;
        int width = 0;
        Qt::TextElideMode mode = Qt::ElideNone;
        friend bool operator==(const Key &, const Key &) = default;
        friend size_t qHash(const Key &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.text, key.width, int(key.mode));
        }
    };
    // A few screens of cells per font: the table uses four or five fonts.
    static constexpr qsizetype kLinesPerFont = 2048;
    struct Lines {
        QFont font;
        QCache<Key, QStaticText> lines {kLinesPerFont};
    };
    Lines &linesOf(const QFont &font);

    std::vector<std::unique_ptr<Lines>> m_fonts;
};
