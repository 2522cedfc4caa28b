/*
 * Checks the file-name helpers: the extension is what follows the last dot and the stem is what
 * comes before it, stem plus extension rebuilds the name, and numbered copies count up past taken
 * names.
 */
#include "model/files/FileNameParts.h"
#include "support/LabeledRow.h"

#include <gtest/gtest.h>

namespace {

// The first value labels the row for rowName; then come the name and its expected extension and
// stem.
struct PartsCase : LabeledRow {
    QString name, extension, stem;
};

class NameParts : public testing::TestWithParam<PartsCase> { };

TEST_P(NameParts, SplitAtTheLastDot)
{
    const PartsCase &c = GetParam();
    EXPECT_EQ(nameExtension(c.name), c.extension);
    EXPECT_EQ(nameStem(c.name), c.stem);
    // The round trip holds even for "notes.", whose stem keeps the trailing dot, and for
    // ".profile", whose leading dot starts no extension.
    EXPECT_EQ(appendingExtension(nameStem(c.name), nameExtension(c.name)), c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, NameParts,
    testing::Values(PartsCase {"lastDotWins", "report.final.pdf", "pdf", "report.final"},
                    PartsCase {"noDot", "Makefile", "", "Makefile"},
                    PartsCase {"leadingDotOnly", ".profile", "", ".profile"},
                    PartsCase {"leadingDotAndExtension", ".env.local", "local", ".env"},
                    PartsCase {"trailingDot", "notes.", "", "notes."},
                    PartsCase {"empty", "", "", ""},
                    PartsCase {"nonAsciiExtension", "写真.jpeg", "jpeg", "写真"}),
    rowName);

TEST(AppendingExtension, AddsTheDotOnlyForAnExtension)
{
    EXPECT_EQ(appendingExtension("a", "txt"), "a.txt");
    EXPECT_EQ(appendingExtension("a", ""), "a");
    EXPECT_EQ(appendingExtension("", "txt"), ".txt");
}

TEST(FirstFreeNumberedName, NumbersBeforeTheExtensionAndSkipsTakenNames)
{
    const QStringList taken {"name 2.txt", "name 3.txt", "Makefile 2"};
    const auto isTaken = [&](const QString &name) { return taken.contains(name); };
    // Numbering starts at 2 and skips taken names: 2 and 3 are taken here, so the result is 4; the
    // number goes before the last extension only, as "a.tar 2.gz" shows.
    EXPECT_EQ(firstFreeNumberedName("name.txt", isTaken), "name 4.txt");
    EXPECT_EQ(firstFreeNumberedName("Makefile", isTaken), "Makefile 3");
    EXPECT_EQ(firstFreeNumberedName(".profile", isTaken), ".profile 2");
    EXPECT_EQ(firstFreeNumberedName("a.tar.gz", isTaken), "a.tar 2.gz");
}

}  // namespace
