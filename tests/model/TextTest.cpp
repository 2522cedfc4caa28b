/*
 * Tests the text and path helpers. textEquals, textHasPrefix and isPathUnder in canonical mode
 * treat composed and decomposed spellings as equal while staying case sensitive.
 * compareScalarValues orders by code point. localizedStandardCompare ignores case, orders digit
 * runs by value and breaks collator ties by scalar order, including on a new thread under the C
 * locale. graphemeCount counts user-perceived characters, and the path helpers standardize and
 * split paths.
 */
#include "model/basics/Text.h"
#include "model/files/Paths.h"
#include "support/LabeledRow.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <thread>
#include <vector>

namespace {

const QString composed = QStringLiteral("caf\u00e9");
const QString decomposed = QStringLiteral("cafe\u0301");

TEST(Text, CanonicallyEquivalentSpellingsAreEqualButStayDistinctBytes)
{
    EXPECT_TRUE(textEquals(composed, decomposed));
    EXPECT_NE(composed, decomposed);  // the file system sees two names
    EXPECT_EQ(nfc(decomposed), composed);
    EXPECT_FALSE(textEquals(QStringLiteral("a"), QStringLiteral("A")));
    EXPECT_TRUE(textHasPrefix(decomposed + QStringLiteral("/x"), composed));
}

TEST(Text, ScalarOrderPutsCapitalsFirstAndAstralAfterBmp)
{
    // 'B' is U+0042 and 'a' is U+0061, so capitals sort first.
    EXPECT_LT(compareScalarValues(QStringLiteral("B"), QStringLiteral("a")), 0);
    // U+1F600 is above U+FF5E although its first UTF-16 unit is below it.
    EXPECT_GT(compareScalarValues(QStringLiteral("\U0001F600"), QStringLiteral("\uFF5E")), 0);
    EXPECT_EQ(compareScalarValues(composed, decomposed), 0);
}

TEST(Text, LocalizedCompareIgnoresCaseOrdersDigitRunsAndIsTotal)
{
    EXPECT_LT(localizedStandardCompare(QStringLiteral("file2"), QStringLiteral("file10")), 0);
    // "apple" sorts before "Banana" even though 'B' precedes 'a' by code point, which shows that
    // case is ignored.
    EXPECT_LT(localizedStandardCompare(QStringLiteral("apple"), QStringLiteral("Banana")), 0);
    // Equal to the collator, so the scalar order breaks the tie.
    EXPECT_LT(localizedStandardCompare(QStringLiteral("A"), QStringLiteral("a")), 0);
    // The reversed pair gives the opposite sign, so the tie-break is antisymmetric.
    EXPECT_GT(localizedStandardCompare(QStringLiteral("a"), QStringLiteral("A")), 0);
}

TEST(Text, LocalizedCompareKeepsItsTraitsUnderTheCLocale)
{
    // Each thread makes its collator on first use from the default locale, so
    // a fresh thread sees the C locale that containers often run under.
    const QLocale previous;
    // The default is set before the thread starts and restored right after the join, so later
    // tests see the previous locale.
    QLocale::setDefault(QLocale::c());
    int digits = 0, letterCase = 0;
    std::vector<int> ranks;
    // The results are captured by reference and checked only after join.
    std::thread([&] {
        digits = localizedStandardCompare(QStringLiteral("file2"), QStringLiteral("file10"));
        letterCase = localizedStandardCompare(QStringLiteral("apple"), QStringLiteral("Banana"));
        // Each rank is the input's position in sorted order: "file10" gets 1 and "file2" gets 0.
        ranks = localizedStandardRanks({QStringLiteral("file10"), QStringLiteral("file2")});
    }).join();
    QLocale::setDefault(previous);

    EXPECT_LT(digits, 0);
    EXPECT_LT(letterCase, 0);
    EXPECT_EQ(ranks, (std::vector<int> {1, 0}));
}

TEST(Text, GraphemesCountUserPerceivedCharacters)
{
    EXPECT_EQ(graphemeCount(QString()), 0);
    // The decomposed form has five UTF-16 units but only four graphemes, because 'e' and the
    // combining accent count as one.
    EXPECT_EQ(graphemeCount(decomposed), 4);
    // Two regional indicators take four UTF-16 units and form a single grapheme.
    EXPECT_EQ(graphemeCount(QStringLiteral("\U0001F1EF\U0001F1F5")), 1);  // a flag
}

struct UnderCase : LabeledRow {
    QString path, folder;
    bool exact;  // expected with PathComparison::exact
    bool canonical;  // expected with PathComparison::canonical
};

class IsPathUnder : public testing::TestWithParam<UnderCase> { };

TEST_P(IsPathUnder, UsesTheSlashBoundary)
{
    const UnderCase &c = GetParam();
    EXPECT_EQ(isPathUnder(c.path, c.folder, PathComparison::exact), c.exact);
    EXPECT_EQ(isPathUnder(c.path, c.folder, PathComparison::canonical), c.canonical);
}

// A trailing slash on either side is ignored, but the slash boundary still holds, as
// siblingBehindTrailingSlash shows. An empty folder or an empty path never matches, and a relative
// path is not under the root. The decomposed rows pass only in canonical mode.
INSTANTIATE_TEST_SUITE_P(
    Rules, IsPathUnder,
    testing::Values(UnderCase {"itself", "/a/b", "/a/b", true, true},
                    UnderCase {"child", "/a/b/c", "/a/b", true, true},
                    UnderCase {"grandchild", "/a/b/c/d", "/a", true, true},
                    UnderCase {"siblingWithSamePrefix", "/a/bc", "/a/b", false, false},
                    UnderCase {"parent", "/a", "/a/b", false, false},
                    UnderCase {"root", "/x/y", "/", true, true},
                    UnderCase {"rootItself", "/", "/", true, true},
                    UnderCase {"relativeIsNotUnderRoot", "a/b", "/", false, false},
                    UnderCase {"folderWithTrailingSlash", "/a/b/c", "/a/b/", true, true},
                    UnderCase {"pathWithTrailingSlash", "/a/b/", "/a/b", true, true},
                    UnderCase {"siblingBehindTrailingSlash", "/a/bc", "/a/b/", false, false},
                    UnderCase {"emptyFolderHoldsNothing", "/a", "", false, false},
                    UnderCase {"emptyPathIsNowhere", "", "/", false, false},
                    UnderCase {"decomposedChild", QStringLiteral("/cafe\u0301/x"),
                               QStringLiteral("/caf\u00e9"), false, true},
                    UnderCase {"composedChildOfDecomposed", QStringLiteral("/caf\u00e9/x"),
                               QStringLiteral("/cafe\u0301"), false, true},
                    UnderCase {"decomposedItself", QStringLiteral("/cafe\u0301"),
                               QStringLiteral("/caf\u00e9"), false, true},
                    UnderCase {"decomposedSibling", QStringLiteral("/cafe\u0301s"),
                               QStringLiteral("/caf\u00e9"), false, false}),
    rowName);

TEST(Paths, StandardizeAndComponents)
{
    // "." is dropped, "//" is collapsed, "c/.." cancels out and the trailing slash is removed.
    EXPECT_EQ(standardizedPath(QStringLiteral("/a/./b//c/../d/")), QStringLiteral("/a/b/d"));
    EXPECT_EQ(standardizedPath(QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_EQ(lastPathComponent(QStringLiteral("/a/b.txt")), QStringLiteral("b.txt"));
    // The root has no last component, so the result is an empty string.
    EXPECT_EQ(lastPathComponent(QStringLiteral("/")), QString());
    // Appending to the root does not double the slash.
    EXPECT_EQ(appendingPathComponent(QStringLiteral("/"), QStringLiteral("x")),
              QStringLiteral("/x"));
}

}  // namespace
