/*
 * Checks IconSpec::lookup and the two tables behind it. A parameterised suite feeds name,
 * extension and folder-flag triples and compares each result with an expected spec built by spec.
 * A plain test then walks every table row for shape rules. The expected constants mirror table
 * rows, so changing a glyph, colour or symbol in the tables means changing the matching constant
 * here. Adding or removing a row fails the row counts.
 */
#include "model/files/IconSpec.h"
#include "support/LabeledRow.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

// Gives gtest a readable failure message: the first UTF-16 unit of the glyph in upper-case hex (0
// for an empty glyph), then the colour and the symbol.
static void PrintTo(const IconSpec &icon, std::ostream *out)
{
    *out << "U+" << std::hex << std::uppercase
         << (icon.glyph.isEmpty() ? 0 : int(icon.glyph[0].unicode())) << ' '
         << icon.colorHex.toStdString() << ' ' << icon.sfSymbol.toStdString();
}

namespace {

// Builds an expected spec from one UTF-16 unit, so it cannot express a glyph outside the basic
// plane; the table test requires exactly one unit per glyph anyway.
IconSpec spec(char16_t glyph, const char *color, const char *symbol)
{
    return IconSpec {QString(QChar(glyph)), color, symbol};
}

const IconSpec folder = spec(0xE5FF, "#54AEEF", "folder.fill");
const IconSpec file = spec(0xF19B, "#9E9E9E", "doc");
const IconSpec dockerfile = spec(0xF308, "#2496ED", "shippingbox");
const IconSpec rust = spec(0xE7A8, "#CE422B", "chevron.left.forwardslash.chevron.right");
const IconSpec packageJson = spec(0xE71E, "#CB3837", "shippingbox");
const IconSpec readmeMd = spec(0xF48A, "#519ABA", "book");
const IconSpec git = spec(0xE702, "#F14E32", "arrow.triangle.branch");
const IconSpec makefile = spec(0xE615, "#6D8086", "hammer");
const IconSpec text = spec(0xF0F6, "#9E9E9E", "doc.text");
const IconSpec gzip = spec(0xF410, "#C0392B", "doc.zipper");

// One lookup row: the full name, the extension as a caller passes it, and whether the entry is a
// folder. The extension is taken as given, so the row for 'archive.tar.gz' passes only 'gz'.
struct LookupCase : LabeledRow {
    QString name, extension;
    bool isDirectory;
    IconSpec expected;
};

class Lookup : public testing::TestWithParam<LookupCase> { };

TEST_P(Lookup, TriesNameThenFolderThenExtension)
{
    const LookupCase &c = GetParam();
    EXPECT_EQ(IconSpec::lookup(c.name, c.extension, c.isDirectory), c.expected);
}

// A file-name hit wins even when the extension is known (package.json). Name keys match regardless
// of case (README.md, Makefile). A folder gets its name's icon or else the folder icon, whatever
// its extension. A file with no hit in either table gets the plain file icon.
INSTANTIATE_TEST_SUITE_P(
    Rules, Lookup,
    testing::Values(LookupCase {"nameWithoutExtension", "Dockerfile", "", false, dockerfile},
                    LookupCase {"upperCaseExtension", "main.RS", "RS", false, rust},
                    LookupCase {"plainFolder", "photos", "", true, folder},
                    LookupCase {"folderNeverTakesAnExtension", "photos.png", "png", true, folder},
                    LookupCase {"folderTakesItsName", ".git", "git", true, git},
                    LookupCase {"noExtension", "notes", "", false, file},
                    LookupCase {"unknownExtension", "data.bin", "bin", false, file},
                    LookupCase {"nameBeatsExtension", "package.json", "json", false, packageJson},
                    LookupCase {"nameInUpperCase", "README.md", "md", false, readmeMd},
                    LookupCase {"makefileCapitalised", "Makefile", "", false, makefile},
                    LookupCase {"nameMissesThenExtension", "readme.txt", "txt", false, text},
                    LookupCase {"lastExtensionOnly", "archive.tar.gz", "gz", false, gzip}),
    rowName);

TEST(IconSpec, TablesHoldOnePrivateUseGlyphAndAColourCodePerRow)
{
    // The counts pin the table sizes, so any added or removed row fails here until the number is
    // updated.
    EXPECT_EQ(IconSpec::iconsByFileName().size(), 12);
    EXPECT_EQ(IconSpec::iconsByExtension().size(), 35);
    QList<IconSpec> icons = IconSpec::iconsByFileName().values();
    icons += IconSpec::iconsByExtension().values();
    // folder and file are what lookup returns without a table hit, so they are held to the same
    // rules as table rows.
    icons << folder << file;
    // Upper-case hex only, so a colour written as '#54aeef' fails.
    const QRegularExpression code("^#[0-9A-F]{6}$");
    for (const IconSpec &icon : icons) {
        ASSERT_EQ(icon.glyph.size(), 1);
        EXPECT_EQ(icon.glyph[0].category(), QChar::Other_PrivateUse) << icon.sfSymbol.toStdString();
        EXPECT_TRUE(code.match(icon.colorHex).hasMatch()) << icon.colorHex.toStdString();
        EXPECT_FALSE(icon.sfSymbol.isEmpty());
    }
    // Every key must already be lower case; lookup still finds 'RS' and 'README.md', so the
    // upper-case input is matched against these lower-case keys.
    for (const QString &key :
         IconSpec::iconsByFileName().keys() + IconSpec::iconsByExtension().keys())
        EXPECT_EQ(key, key.toLower());
}

}  // namespace
