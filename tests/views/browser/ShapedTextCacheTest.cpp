#include "views/browser/ShapedTextCache.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

const QString kLongName = QStringLiteral("a rather long name of a file that will not fit.txt");

// A line is kept per text, font, width and elision: a line kept for one of
// them and drawn for another would overflow its cell or hide text that fits.
TEST(ShapedTextCache, KeepsALinePerTextFontWidthAndElision)
{
    ShapedTextCache cache;
    QFont small;
    small.setPixelSize(10);
    QFont large = small;
    large.setPixelSize(20);
    const int full = QFontMetrics(small).horizontalAdvance(kLongName);

    const QString narrow = cache.line(kLongName, small, 80, Qt::ElideMiddle).text();
    EXPECT_EQ(narrow, QFontMetrics(small).elidedText(kLongName, Qt::ElideMiddle, 80));
    EXPECT_NE(narrow, kLongName);
    EXPECT_EQ(cache.line(kLongName, small, full + 10, Qt::ElideMiddle).text(), kLongName);
    EXPECT_EQ(cache.line(kLongName, large, 80, Qt::ElideMiddle).text(),
              QFontMetrics(large).elidedText(kLongName, Qt::ElideMiddle, 80));
    EXPECT_EQ(cache.line(kLongName, small, 80, Qt::ElideRight).text(),
              QFontMetrics(small).elidedText(kLongName, Qt::ElideRight, 80));
    EXPECT_EQ(cache.line(kLongName, small, 80, Qt::ElideNone).text(), kLongName);
    // The first line is still the one made for it.
    EXPECT_EQ(cache.line(kLongName, small, 80, Qt::ElideMiddle).text(), narrow);
    EXPECT_LE(cache.line(kLongName, small, 80, Qt::ElideMiddle).size().width(), 80);
}

// Drawn where the cell's text goes: inside the rectangle, centred
// vertically, at its leading or trailing edge.
TEST(ShapedTextCache, DrawsTheLineInsideItsCell)
{
    ShapedTextCache cache;
    QFont font;
    font.setPixelSize(12);
    const auto inkOf = [&](Qt::Alignment alignment) {
        QImage image(200, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(Qt::black);
        cache.draw(painter, QRect(50, 5, 100, 30), alignment, QStringLiteral("WWW"), font,
                   Qt::ElideRight);
        painter.end();
        QRect ink;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(image.pixel(x, y)) < 128)
                    ink |= QRect(x, y, 1, 1);
            }
        }
        return ink;
    };
    const QRect left = inkOf(Qt::AlignLeft);
    ASSERT_FALSE(left.isEmpty());
    EXPECT_TRUE(QRect(50, 5, 100, 30).contains(left));
    EXPECT_LE(left.left(), 55);
    EXPECT_NEAR(left.center().y(), 20, 4);
    const QRect right = inkOf(Qt::AlignRight);
    EXPECT_GE(right.right(), 145);
    EXPECT_TRUE(QRect(50, 5, 100, 30).contains(right));
}

}  // namespace
