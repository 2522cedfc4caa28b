/*
 * Tests SymbolIcons three ways. Every name from knownSymbols must draw a pixmap in the requested
 * colour with no icon theme. Every lower-case, optionally dotted string literal in the views' and
 * app's sources must be a known symbol, unless it is a text key or a listed plain word. An unknown
 * name must have no source and give a null pixmap.
 */
#include "views/common/SymbolIcons.h"

#include <QDirIterator>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// With no icon theme at all, as on a bare desktop: every symbol still draws.
class SymbolIconsWithoutTheme : public testing::TestWithParam<QString> {
protected:
    // The previous theme name is saved before each case and set back after it, so later tests see
    // the theme they started with.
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
    // At device pixel ratio 2.0, a 16-point request must give a 32-pixel-wide pixmap. The first
    // fully opaque pixel must be exactly the asked colour, which shows the symbol was tinted;
    // pixels that are not fully opaque, such as antialiased edges, are not compared.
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

// Test case names cannot hold dots, so each symbol's dots become underscores in its name.
INSTANTIATE_TEST_SUITE_P(EverySymbol, SymbolIconsWithoutTheme,
                         testing::ValuesIn(SymbolIcons::knownSymbols()), [](const auto &info) {
                             QString name = info.param;
                             return name.replace(QLatin1Char('.'), QLatin1Char('_')).toStdString();
                         });

// Every lower-case dotted word the views and the window spell as a literal is
// a symbol name, a text key (found in the English table) or one of a few
// plain words; a symbol name must have an image (the table above draws each).
TEST(SymbolIcons, EveryNameAViewPassesIsInTheTable)
{
    QFile english(QStringLiteral(ML_SOURCE_DIR "/resources/i18n/marrowlight_en.ts"));
    ASSERT_TRUE(english.open(QIODevice::ReadOnly));
    const QString table = QString::fromUtf8(english.readAll());
    const QSet<QString> plainWords {
        "code",    "copy",    "description", "en",   "esc",    "marrowlight", "move", "name",
        "pattern", "quivane", "handle",      "size", "symbol", "title",       "ja",   "archive"};
    // Captures the string inside QStringLiteral, QLatin1String or QString when it starts with a
    // lower-case letter and has only lower-case letters and digits, optionally in dotted parts.
    // "lock.fill" and "esc" match; "Back" does not.
    const QRegularExpression literal(QStringLiteral(
        R"re(Q(?:StringLiteral|Latin1String|String)\("([a-z][a-z0-9]*(?:\.[a-z0-9]+)*)"\))re"));
    const QStringList known = SymbolIcons::knownSymbols();
    QSet<QString> missing;
    int symbols = 0;
    for (const char *folder : {"/src/views", "/src/app"}) {
        QDirIterator files(QStringLiteral(ML_SOURCE_DIR) + QLatin1String(folder),
                           {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QString source = QString::fromUtf8(file.readAll());
            for (const auto &match : literal.globalMatch(source)) {
                const QString name = match.captured(1);
                // A text key is recognised by an id attribute naming it in the English translation
                // file; any other name that is not a plain word is counted as a symbol.
                if (plainWords.contains(name)
                    || table.contains(QStringLiteral("id=\"%1\"").arg(name)))
                    continue;
                if (file.fileName().endsWith(QLatin1String("SymbolIcons.cpp")))
                    continue;  // the table itself, with the theme's names
                ++symbols;
                if (!known.contains(name))
                    missing.insert(name + QStringLiteral(" in ") + file.fileName());
            }
        }
    }
    // The lower bound guards against a scan that finds no files, in which case the missing check
    // would pass with nothing checked.
    EXPECT_GT(symbols, 20) << "the scan found the views' symbols";
    EXPECT_TRUE(missing.isEmpty()) << QStringList(missing.values()).join(", ").toStdString();
}

TEST(SymbolIcons, AnUnknownSymbolHasNoImage)
{
    EXPECT_EQ(SymbolIcons::source(QStringLiteral("no.such.symbol")), SymbolIcons::Source::none);
    EXPECT_TRUE(SymbolIcons::pixmap(QStringLiteral("no.such.symbol"), 16, Qt::black).isNull());
}

}  // namespace
