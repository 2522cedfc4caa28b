/*
 * Tests the batch rename rule. Each rule kind (sequential numbering, plain replace, affixes around
 * the stem, regular expression) turns a current name and its position in the batch into a new
 * name, and expandRegexTemplate writes the $-references of a replacement. preview judges every new
 * name against the rest of the batch and the folder's names, and plan turns an all-ok preview into
 * source-to-target path mappings. The table-driven suites use NameCase, PreviewCase and PlanCase
 * rows labelled through rowName, and the PrintTo overloads make failures readable.
 */
#include "FileItems.h"

#include "model/operations/BatchRenameRule.h"
#include "support/LabeledRow.h"

#include <gtest/gtest.h>

#include <limits>

using Validity = BatchRenamePreviewRow::Validity;

// Found by argument-dependent lookup, so outside the anonymous namespace.
static void PrintTo(Validity validity, std::ostream *out)
{
    // Indexed by the enumerator's integer value, so this list must follow the declaration order of
    // Validity, and a new enumerator needs its name in the same place.
    static const char *const names[] {
        "ok",           "empty",       "duplicateInBatch", "collidesExisting",
        "invalidRegex", "invalidName", "numberOutOfRange"};
    *out << names[static_cast<int>(validity)];
}

// Prints source, quoted new name and validity, the three parts the preview tests compare.
static void PrintTo(const BatchRenamePreviewRow &row, std::ostream *out)
{
    *out << row.source.toStdString() << " -> \"" << row.newName.toStdString() << "\" ";
    PrintTo(row.validity, out);
}

namespace {

using Rule = BatchRenameRule;

// The sequential cases use these to reach the edges of the counter, where start plus position must
// stay inside qint64.
constexpr qint64 int64Max = std::numeric_limits<qint64>::max();
constexpr qint64 int64Min = std::numeric_limits<qint64>::min();

// The same letter spelled as one code point and as a base letter plus a combining accent; they are
// canonically equivalent but unequal as QStrings.
const QString composedE = QStringLiteral("\u00e9");
const QString decomposedE = QStringLiteral("e\u0301");
// A single NUL character, which the preview rejects as invalidName.
const QString nul = QString(QChar(u'\0'));

struct NameCase : LabeledRow {
    BatchRenameRule rule;
    QString current;
    qsizetype position;
    std::optional<QString> expected;
};

class NewName : public testing::TestWithParam<NameCase> { };

TEST_P(NewName, FollowsTheRule)
{
    const NameCase &c = GetParam();
    // Only a Regex rule gets a compiled pattern; every other kind is given nullopt.
    std::optional<QRegularExpression> pattern;
    if (const auto *regex = std::get_if<Rule::Regex>(&c.rule.value))
        pattern = Rule::compiledPattern(regex->pattern);
    const std::optional<QString> name = c.rule.newName(c.current, c.position, pattern);
    EXPECT_EQ(name, c.expected);
    // Equal texts are not enough here: the spelling is the file name.
    if (name && c.expected) {
        EXPECT_EQ(name->toStdU16String(), c.expected->toStdU16String());
    }
}

// The number is start plus position, written with at least digits characters, and the extension is
// kept: start 1, position 1 and 3 digits give photo-002.jpg. A width of 1 or less adds no zeros,
// and a longer number grows past the width, so 9+1 in width 2 gives 10. The minus sign takes one
// place, so -1 in width 3 is -01. A sum beyond qint64 or a width of 256 or more gives no name.
INSTANTIATE_TEST_SUITE_P(
    Sequential, NewName,
    testing::Values(
        NameCase {"first", Rule::sequential("photo-", 1, 3), "a.jpg", 0, "photo-001.jpg"},
        NameCase {"second", Rule::sequential("photo-", 1, 3), "b.jpg", 1, "photo-002.jpg"},
        NameCase {"noExtension", Rule::sequential("photo-", 1, 3), "notes", 0, "photo-001"},
        NameCase {"zeroDigitsPadsNothing", Rule::sequential("p", 7, 0), "a", 0, "p7"},
        NameCase {"oneDigitPadsNothing", Rule::sequential("p", 7, 1), "a", 0, "p7"},
        NameCase {"negativeDigitsPadNothing", Rule::sequential("p", 7, -4), "a", 0, "p7"},
        NameCase {"growsPastTheWidth", Rule::sequential("", 9, 2), "a", 1, "10"},
        NameCase {"minusCountsTowardTheWidth", Rule::sequential("", -1, 3), "a", 0, "-01"},
        NameCase {"smallestNumberPadded", Rule::sequential("", int64Min, 22), "a", 0,
                  "-009223372036854775808"},
        NameCase {"largestNumber", Rule::sequential("n", int64Max, 0), "a.txt", 0,
                  "n9223372036854775807.txt"},
        // Never wrapped round to a negative number.
        NameCase {"pastTheLargestNumber", Rule::sequential("n", int64Max, 0), "a", 1, std::nullopt},
        NameCase {"widestPadding", Rule::sequential("", 5, 255), "a", 0, QString(254, '0') + "5"},
        NameCase {"paddingWiderThanAnyName", Rule::sequential("", 5, 256), "a", 0, std::nullopt},
        NameCase {"hugePadding", Rule::sequential("", 5, int64Max), "a", 0, std::nullopt}),
    rowName);

// Replace changes every non-overlapping occurrence from left to right, case-sensitively, and takes
// the find text literally; in aaa, aa matches once at the start, leaving xa. Matching counts
// canonically equivalent spellings as equal, but it never matches a letter that is only the start
// of an accented character.
INSTANTIATE_TEST_SUITE_P(
    Replace, NewName,
    testing::Values(NameCase {"emptyFindKeepsTheName", Rule::replace("", "x"), "a.txt", 0, "a.txt"},
                    NameCase {"everyOccurrence", Rule::replace("a", "o"), "banana", 0, "bonono"},
                    NameCase {"withoutOverlap", Rule::replace("aa", "x"), "aaa", 0, "xa"},
                    NameCase {"caseSensitive", Rule::replace("a", "x"), "Aa", 0, "Ax"},
                    NameCase {"extensionIncluded", Rule::replace("txt", "md"), "txt.txt", 0,
                              "md.md"},
                    NameCase {"findIsNotAPattern", Rule::replace(".", "_"), "a.b.c", 0, "a_b_c"},
                    NameCase {"canonicallyEquivalentMatch", Rule::replace(composedE, "e"),
                              "caf" + decomposedE + "-caf" + composedE, 0, "cafe-cafe"},
                    // Only the matched run changes spelling; the rest of the name stays as it was.
                    NameCase {"restKeepsItsSpelling", Rule::replace("x", "y"),
                              "o\u0308" + QString("x") + decomposedE, 0,
                              "o\u0308" + QString("y") + decomposedE},
                    NameCase {"noMatchInsideAnAccentedLetter", Rule::replace("e", "X"),
                              decomposedE + "e", 0, decomposedE + "X"}),
    rowName);

// The stem is the name before its last dot. A name whose only dot is its first character has no
// extension, so .profile is all stem, and a.tar.gz splits into a.tar and .gz.
INSTANTIATE_TEST_SUITE_P(
    Affix, NewName,
    testing::Values(
        NameCase {"aroundTheStem", Rule::affix("x-", "-y"), "a.txt", 0, "x-a-y.txt"},
        NameCase {"leadingDotNameIsAllStem", Rule::affix("x-", "-y"), ".profile", 0,
                  "x-.profile-y"},
        NameCase {"noExtensionSuffixAtTheEnd", Rule::affix("", "-y"), "notes", 0, "notes-y"},
        NameCase {"lastExtensionOnly", Rule::affix("", "-1"), "a.tar.gz", 0, "a.tar-1.gz"}),
    rowName);

// The pattern runs over the whole name, extension included, replacing every match, and $n writes
// capture n. An empty match, as x* on ab, is replaced at each of the three gaps, giving -a-b-. \w
// covers letters beyond ASCII, so the two CJK characters form one word.
INSTANTIATE_TEST_SUITE_P(
    Regex, NewName,
    testing::Values(
        NameCase {"everyMatch", Rule::regex("(\\d+)", "<$1>"), "a12b3", 0, "a<12>b<3>"},
        NameCase {"extensionIncluded", Rule::regex("\\.jpe?g$", ".jpg"), "a.jpeg", 0, "a.jpg"},
        NameCase {"noMatchKeepsTheName", Rule::regex("z", "y"), "abc", 0, "abc"},
        NameCase {"reorderGroups", Rule::regex("^(\\w+)-(\\w+)", "$2-$1"), "one-two.txt", 0,
                  "two-one.txt"},
        NameCase {"emptyMatchesBetweenCharacters", Rule::regex("x*", "-"), "ab", 0, "-a-b-"},
        NameCase {"unicodeWordCharacters", Rule::regex("\\w+", "w"), "写真 01", 0, "w w"},
        NameCase {"caseSensitive", Rule::regex("a", "x"), "Aa", 0, "Ax"}),
    rowName);

TEST(NewName, RegexWithoutCompiledPatternKeepsTheName)
{
    // Without a compiled pattern, a Regex rule returns the current name unchanged.
    EXPECT_EQ(Rule::regex("a", "b").newName("a", 0, std::nullopt), "a");
}

struct TemplateCase : LabeledRow {
    QString pattern, replacement, subject, expected;
};

class ExpandRegexTemplate : public testing::TestWithParam<TemplateCase> { };

TEST_P(ExpandRegexTemplate, WritesCapturesAndLiterals)
{
    const TemplateCase &c = GetParam();
    const QRegularExpression pattern = Rule::compiledPattern(c.pattern);
    ASSERT_TRUE(pattern.isValid());
    const QRegularExpressionMatch match = pattern.match(c.subject);
    ASSERT_TRUE(match.hasMatch());
    EXPECT_EQ(expandRegexTemplate(c.replacement, match), c.expected);
}

// After $, the whole run of digits names one capture, leading zeros included: $001 is group 1, but
// $12 with two groups is group 12. A group that does not exist, a number too large for an integer
// and a group that took no part all write nothing. $$ writes one $, and a $ at the end or before a
// non-digit is copied as it stands.
INSTANTIATE_TEST_SUITE_P(
    Rules, ExpandRegexTemplate,
    testing::Values(TemplateCase {"doubledDollarThenDigit", "(a)", "$$1", "a", "$1"},
                    TemplateCase {"trailingDollar", "(a)", "x$", "a", "x$"},
                    TemplateCase {"dollarBeforeLetter", "(a)", "$a", "a", "$a"},
                    TemplateCase {"wholeMatch", "b(c)", "[$0]", "abcd", "[bc]"},
                    TemplateCase {"groupThenLiteral", "(a)(b)", "$2x$1", "ab", "bxa"},
                    TemplateCase {"missingGroupWritesNothing", "(a)(b)", "<$9>", "ab", "<>"},
                    TemplateCase {"digitsReadTogether", "(a)(b)", "<$12>", "ab", "<>"},
                    TemplateCase {"twelveGroups", "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)", "$12$1",
                                  "abcdefghijkl", "la"},
                    TemplateCase {"groupNotTakingPart", "(a)|(b)", "<$2>", "a", "<>"},
                    TemplateCase {"emptyGroupTakingPart", "a(x*)", "<$1>", "a", "<>"},
                    TemplateCase {"leadingZeros", "(a)", "$001", "a", "a"},
                    TemplateCase {"beyondTheIntegerRange", "(a)", "<$99999999999999999999>", "a",
                                  "<>"},
                    // Numeric characters other than ASCII digits are taken into the run,
                    // which then names no capture.
                    TemplateCase {"arabicIndicDigit", "(a)", "<$\u0661>", "a", "<>"},
                    TemplateCase {"asciiThenOtherDigit", "(a)", "<$1\u0663>", "a", "<>"},
                    TemplateCase {"fullwidthDigit", "(a)", "<$\uFF11>", "a", "<>"},
                    TemplateCase {"vulgarFraction", "(a)", "<$\u00BD>", "a", "<>"},
                    TemplateCase {"digitOutsideTheBasicPlane", "(a)", "<$\U0001D7CF>x", "a", "<>x"},
                    TemplateCase {"otherCharactersCopied", "(a)", "写真-$1", "a", "写真-a"}),
    rowName);

struct PreviewCase : LabeledRow {
    BatchRenameRule rule;
    QStringList names;  // the items, in /d
    QSet<QString> others;  // further names in /d, outside the batch
    QList<std::pair<QString, Validity>> expected;
};

// Each name becomes an item in /d, in the given order, which is also the order of the expected
// rows.
QList<FileItem> itemsIn(const QStringList &names)
{
    QList<FileItem> items;
    for (const QString &name : names)
        items.append(fileAt("/d/" + name));
    return items;
}

QSet<QString> folderNames(const PreviewCase &c)
{
    // The folder's names are the outside names plus every item's current name, so each batch
    // member also counts as an existing entry.
    QSet<QString> names = c.others;
    for (const QString &name : c.names)
        names.insert(name);
    return names;
}

class Preview : public testing::TestWithParam<PreviewCase> { };

TEST_P(Preview, JudgesEveryNewName)
{
    const PreviewCase &c = GetParam();
    const QList<FileItem> items = itemsIn(c.names);
    QList<BatchRenamePreviewRow> expected;
    // Rows are paired by index, so c.expected needs one entry per item; each row takes its item's
    // url with the expected new name and validity.
    for (qsizetype i = 0; i < c.expected.size(); ++i)
        expected.append({items[i].url, c.expected[i].first, c.expected[i].second});
    EXPECT_EQ(c.rule.preview(items, folderNames(c)), expected);
}

const Rule numbered = Rule::sequential("", 1, 0);

// Priorities: an uncompilable pattern makes every row invalidRegex; an empty new name is empty
// even when shared; invalidName wins over duplicateInBatch, and duplicateInBatch wins over
// collidesExisting. Comparisons treat canonically equivalent spellings as equal but are
// case-sensitive. A new name equal to the item's own current name is ok, while one matching
// another folder name collides. When the number overflows or the padding is too wide, the row
// keeps its current name and is marked numberOutOfRange.
INSTANTIATE_TEST_SUITE_P(
    Rules, Preview,
    testing::Values(
        PreviewCase {"noItems", numbered, {}, {"a"}, {}},
        PreviewCase {"patternThatDoesNotCompile",
                     Rule::regex("(", "x"),
                     {"a", "b"},
                     {},
                     {{"a", Validity::invalidRegex}, {"b", Validity::invalidRegex}}},
        PreviewCase {"emptyFindAllOk",
                     Rule::replace("", "x"),
                     {"a", "b"},
                     {},
                     {{"a", Validity::ok}, {"b", Validity::ok}}},
        PreviewCase {"sameNewNameTwice",
                     Rule::regex("\\d", ""),
                     {"a1", "a2", "b"},
                     {},
                     {{"a", Validity::duplicateInBatch},
                      {"a", Validity::duplicateInBatch},
                      {"b", Validity::ok}}},
        PreviewCase {"duplicatedEmptyNameIsEmpty",
                     Rule::regex(".*", ""),
                     {"a", "b"},
                     {},
                     {{"", Validity::empty}, {"", Validity::empty}}},
        PreviewCase {
            "canonicallyEqualNewNamesAreDuplicates",
            Rule::regex("^x", ""),
            {"x" + composedE, "x" + decomposedE},
            {},
            {{composedE, Validity::duplicateInBatch}, {decomposedE, Validity::duplicateInBatch}}},
        PreviewCase {"newNamesDifferingInCaseAreNoDuplicates",
                     Rule::regex("^x", ""),
                     {"xA", "xa"},
                     {},
                     {{"A", Validity::ok}, {"a", Validity::ok}}},
        PreviewCase {"nameOfAnEntryOutsideTheBatch",
                     numbered,
                     {"a.txt", "b.txt"},
                     {"2.txt"},
                     {{"1.txt", Validity::ok}, {"2.txt", Validity::collidesExisting}}},
        PreviewCase {"canonicallyEqualEntryOutsideTheBatch",
                     Rule::regex("^a$", composedE),
                     {"a"},
                     {decomposedE},
                     {{composedE, Validity::collidesExisting}}},
        PreviewCase {"unchangedNameIsOk",
                     Rule::replace("z", "y"),
                     {"a", "b"},
                     {"c"},
                     {{"a", Validity::ok}, {"b", Validity::ok}}},
        PreviewCase {"newNameOfAnotherItemThatKeepsItsName",
                     Rule::regex("^b$", "a"),
                     {"a", "b"},
                     {},
                     {{"a", Validity::duplicateInBatch}, {"a", Validity::duplicateInBatch}}},
        // Every name of the folder is taken, the batch's own included: an
        // exchange or a chain of names is refused.
        PreviewCase {
            "exchangeOfTwoNames",
            numbered,
            {"2.txt", "1.txt"},
            {"3.txt"},
            {{"1.txt", Validity::collidesExisting}, {"2.txt", Validity::collidesExisting}}},
        PreviewCase {"chainOntoTheNextName",
                     Rule::sequential("", 2, 0),
                     {"1", "2"},
                     {},
                     {{"2", Validity::collidesExisting}, {"3", Validity::ok}}},
        PreviewCase {"cycleOfThree",
                     numbered,
                     {"3", "1", "2"},
                     {},
                     {{"1", Validity::collidesExisting},
                      {"2", Validity::collidesExisting},
                      {"3", Validity::collidesExisting}}},
        PreviewCase {
            "nameOfAnotherItemCanonicallyEqual",
            Rule::sequential(composedE, 0, 0),
            {decomposedE + "1", "x"},
            {},
            {{composedE + "0", Validity::ok}, {composedE + "1", Validity::collidesExisting}}},
        // A "/" makes the new name a path below the item's folder.
        PreviewCase {"slashInTheNewName",
                     Rule::replace("-", "/"),
                     {"a-b", "c"},
                     {},
                     {{"a/b", Validity::ok}, {"c", Validity::ok}}},
        PreviewCase {
            "parentFolderPrefix", Rule::affix("../", ""), {"a"}, {}, {{"../a", Validity::ok}}},
        PreviewCase {"nul",
                     Rule::replace("-", nul),
                     {"a-b"},
                     {},
                     {{"a" + nul + "b", Validity::invalidName}}},
        PreviewCase {"invalidNameBeforeDuplicate",
                     Rule::regex(".+", nul),
                     {"a", "b"},
                     {},
                     {{nul, Validity::invalidName}, {nul, Validity::invalidName}}},
        PreviewCase {"colonIsAnOrdinaryCharacter",
                     Rule::replace("-", ":"),
                     {"a-b"},
                     {},
                     {{"a:b", Validity::ok}}},
        PreviewCase {"numberPastTheRange",
                     Rule::sequential("n", int64Max, 0),
                     {"a", "b"},
                     {},
                     {{"n9223372036854775807", Validity::ok}, {"b", Validity::numberOutOfRange}}},
        PreviewCase {"paddingTooWide",
                     Rule::sequential("n", 1, 1000),
                     {"a"},
                     {},
                     {{"a", Validity::numberOutOfRange}}}),
    rowName);

TEST(Preview, GivesUpWithNoRowsOnceAskedToStop)
{
    int asked = 0;
    const auto stopAtTheSecondItem = [&asked] { return ++asked > 1; };
    // The callback answers true on its second call, so preview stops at the second of three items
    // and returns no rows at all, not the one row already judged.
    EXPECT_TRUE(numbered.preview(itemsIn({"a", "b", "c"}), {}, stopAtTheSecondItem).isEmpty());
    EXPECT_EQ(asked, 2);
    // A callback that never stops gives one row per item.
    EXPECT_EQ(numbered.preview(itemsIn({"a", "b"}), {}, [] { return false; }).size(), 2);
}

TEST(Plan, EmptyBatchGivesAnEmptyPlan)
{
    // An empty batch gives an empty plan, not nullopt, even when the folder has names.
    const std::optional<QList<PathMapping>> plan = numbered.plan({}, {"a"});
    ASSERT_TRUE(plan.has_value());
    EXPECT_TRUE(plan->isEmpty());
}

TEST(Plan, AnyRowNotOkGivesNoPlan)
{
    EXPECT_EQ(Rule::regex("(", "x").plan(itemsIn({"a"}), {"a"}), std::nullopt);
    // Here b would become 2, which is already in the folder, so the whole plan is refused.
    EXPECT_EQ(numbered.plan(itemsIn({"a", "b"}), {"a", "b", "2"}), std::nullopt);
}

struct PlanCase : LabeledRow {
    BatchRenameRule rule;
    QList<FileItem> items;
    QSet<QString> existing;
    QList<PathMapping> expected;
};

class Plan : public testing::TestWithParam<PlanCase> { };

TEST_P(Plan, MapsEachItemIntoItsOwnFolder)
{
    const PlanCase &c = GetParam();
    EXPECT_EQ(c.rule.plan(c.items, c.existing), c.expected);
}

// A target is the item's folder joined with the new name, then standardized, so ./, .. and /
// resolve into a plain absolute path: /d with ../x/../a.txt gives /a.txt. Sources are standardized
// too, and an item in / keeps a single leading slash.
INSTANTIATE_TEST_SUITE_P(Rules, Plan,
                         testing::Values(PlanCase {"slashMovesBelowTheFolder",
                                                   Rule::affix("sub/", ""),
                                                   itemsIn({"a.txt"}),
                                                   {"a.txt", "sub"},
                                                   {{"/d/a.txt", "/d/sub/a.txt"}}},
                                         PlanCase {"parentFolderIsStandardized",
                                                   Rule::affix("../x/../", ""),
                                                   itemsIn({"a.txt"}),
                                                   {"a.txt"},
                                                   {{"/d/a.txt", "/a.txt"}}},
                                         PlanCase {"standardizedPaths",
                                                   Rule::affix("x-", ""),
                                                   {fileAt("/d/./sub/../a.txt")},
                                                   {"a.txt"},
                                                   {{"/d/a.txt", "/d/x-a.txt"}}},
                                         PlanCase {"itemInTheRootFolder",
                                                   Rule::affix("x-", ""),
                                                   {fileAt("/a")},
                                                   {"a"},
                                                   {{"/a", "/x-a"}}}),
                         rowName);

}  // namespace
