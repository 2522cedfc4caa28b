/*
 * Checks that the symbol font is available exactly when the font resource is embedded. Querying
 * availability must register the font, and registering twice must be harmless. When the font is
 * present, every icon's glyph must exist in it.
 */
#include "platform/images/SymbolFont.h"
#include "model/files/IconSpec.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>

#include <gtest/gtest.h>

namespace {

bool fontIsEmbedded()
{
    return QFile::exists(":/fonts/PureNerdFont.woff2");
}

// Asked before anything registered the font: the answer must still
// register it first.
TEST(SymbolFont, AvailableExactlyWhenEmbeddedAndRegistersOnFirstQuery)
{
    // The availability query comes before hasFamily so that the query itself is what registers the
    // family.
    EXPECT_EQ(isSymbolFontAvailable(), fontIsEmbedded());
    EXPECT_EQ(QFontDatabase::hasFamily(symbolFontFamily()), fontIsEmbedded());
    registerSymbolFont();  // a second registration changes nothing
    EXPECT_EQ(isSymbolFontAvailable(), fontIsEmbedded());
}

TEST(SymbolFont, DrawsEveryIconGlyph)
{
    if (!isSymbolFontAvailable())
        GTEST_SKIP() << "built without the symbol font (scripts/install-deps.sh fetches it)";
    // This collects every icon, whether matched by file name, by extension, or used as a default.
    QList<IconSpec> icons = IconSpec::iconsByFileName().values();
    icons += IconSpec::iconsByExtension().values();
    icons << IconSpec::folderIcon() << IconSpec::fileIcon();
    const QFontMetrics metrics(QFont(symbolFontFamily(), 13));
    for (const IconSpec &icon : icons) {
        // Only the first character of each glyph string is looked up.
        EXPECT_TRUE(metrics.inFontUcs4(icon.glyph[0].unicode()))
            << icon.sfSymbol.toStdString() << " U+" << std::hex << int(icon.glyph[0].unicode());
    }
}

}  // namespace
