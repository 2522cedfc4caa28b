#include "views/common/SymbolIcons.h"

#include <QIcon>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// With no icon theme at all, as on a bare desktop: every symbol still draws.
class SymbolIconsWithoutTheme : public testing::TestWithParam<QString> {
protected:
    void SetUp() override
    {
        m_theme = QIcon::themeName();
        QIcon::setThemeName(QStringLiteral("marrowlight-test-no-such-theme"));
    }
    void TearDown() override { QIcon::setThemeName(m_theme); }

private:
    QString m_theme;
};

TEST_P(SymbolIconsWithoutTheme, DrawsInTheAskedColour)
{
    const QString symbol = GetParam();
    EXPECT_NE(SymbolIcons::source(symbol), SymbolIcons::Source::none);
    const QPixmap image = SymbolIcons::pixmap(symbol, 16, QColor(0, 128, 255), 2.0);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 32);
    const QImage pixels = image.toImage();
    bool painted = false;
    for (int y = 0; y < pixels.height() && !painted; ++y) {
        for (int x = 0; x < pixels.width() && !painted; ++x) {
            const QColor color = pixels.pixelColor(x, y);
            if (color.alpha() == 255) {
                painted = true;
                EXPECT_EQ(color.rgb(), QColor(0, 128, 255).rgb());
            }
        }
    }
    EXPECT_TRUE(painted);
}

INSTANTIATE_TEST_SUITE_P(EverySymbol, SymbolIconsWithoutTheme,
                         testing::ValuesIn(SymbolIcons::knownSymbols()), [](const auto &info) {
                             QString name = info.param;
                             return name.replace(QLatin1Char('.'), QLatin1Char('_')).toStdString();
                         });

TEST(SymbolIcons, AnUnknownSymbolHasNoImage)
{
    EXPECT_EQ(SymbolIcons::source(QStringLiteral("no.such.symbol")), SymbolIcons::Source::none);
    EXPECT_TRUE(SymbolIcons::pixmap(QStringLiteral("no.such.symbol"), 16, Qt::black).isNull());
}

}  // namespace
