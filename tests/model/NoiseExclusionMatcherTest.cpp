/*
 * Tests the NoiseExclusionMatcher functions that turn typed patterns into exclusion rules and
 * apply them to paths. rule compiles one pattern into a name rule, a path rule or nothing; compile
 * does a list; excludeAlike compares two lists by the rules they compile to; matches tests a path
 * against compiled rules. exclusionsMoving, exclusionsRemoving and exclusionsReplacing edit the
 * typed list by position. The tables write home-folder paths with a leading "~", expanded in the
 * test so the rows hold on any machine.
 */
#include "model/search/NoiseExclusionMatcher.h"
#include "support/LabeledRow.h"

#include <QDir>

#include <gtest/gtest.h>

namespace NoiseExclusionMatcher {
// Defined in the rule's namespace so argument-dependent lookup finds it when a failing optional
// Rule is printed.
void PrintTo(const Rule &r, std::ostream *out)
{
    *out << (r.kind == Rule::Kind::pathAnchor ? "pathAnchor(" : "nameAnchor(")
         << r.text.toStdString() << ")";
}
}  // namespace NoiseExclusionMatcher

namespace {

using NoiseExclusionMatcher::Rule;
namespace nem = NoiseExclusionMatcher;

struct RuleCase : LabeledRow {
    QString pattern;
    std::optional<Rule> expected;  // a path starting with "~" is taken under the home folder
};

class CompileRule : public testing::TestWithParam<RuleCase> { };

TEST_P(CompileRule, GivesTheRuleOfThePattern)
{
    const RuleCase &c = GetParam();
    std::optional<Rule> expected = c.expected;
    // Only a leading "~" is expanded: "~/Library" becomes the home path plus "/Library" and a bare
    // "~" the home path itself, while "~root/x" is already written as "/root/x".
    if (expected && expected->text.startsWith(QLatin1Char('~')))
        expected->text = QDir::homePath() + expected->text.mid(1);
    // Blank patterns must give no rule at all, so the optionals are compared whole.
    EXPECT_EQ(nem::rule(c.pattern), expected);
}

// A pattern starting with "/" or "~" gives a path rule with the trailing slash dropped and ".",
// ".." and repeated slashes resolved; any other pattern, even one holding a slash, gives a name
// rule. Blanks around a pattern are trimmed, inner ones kept.
INSTANTIATE_TEST_SUITE_P(
    Patterns, CompileRule,
    testing::Values(
        RuleCase {"plainNameIsANameRule", "node_modules", Rule::nameAnchor("node_modules")},
        RuleCase {"blanksAroundAreTrimmed", " \t.git \n", Rule::nameAnchor(".git")},
        RuleCase {"blankGivesNothing", " \n\t ", std::nullopt},
        RuleCase {"emptyGivesNothing", "", std::nullopt},
        RuleCase {"innerBlanksStay", "My Caches", Rule::nameAnchor("My Caches")},
        RuleCase {"slashStartsAPathRule", "/var/cache", Rule::pathAnchor("/var/cache")},
        RuleCase {"trailingSlashIsDropped", "/var/cache/", Rule::pathAnchor("/var/cache")},
        RuleCase {"dotDotIsResolved", "/Users/a/x/../y", Rule::pathAnchor("/Users/a/y")},
        RuleCase {"dotAndDoubleSlashAreResolved", "/a/./b//c", Rule::pathAnchor("/a/b/c")},
        RuleCase {"rootStaysRoot", "/", Rule::pathAnchor("/")},
        RuleCase {"tildeIsTheHomeFolder", "~/Library", Rule::pathAnchor("~/Library")},
        RuleCase {"bareTildeIsTheHomeFolder", "~", Rule::pathAnchor("~")},
        RuleCase {"tildeOfRootIsRootsHome", "~root/x", Rule::pathAnchor("/root/x")},
        RuleCase {"nameWithSlashStaysAName", "a/b", Rule::nameAnchor("a/b")}),
    rowName);

TEST(NoiseExclusionRule, EqualityIsCaseSensitiveAndCanonical)
{
    // Composed and decomposed forms of one letter compare equal, yet case still counts, and the
    // same text as a name rule and as a path rule differs.
    EXPECT_EQ(Rule::nameAnchor(QStringLiteral("caf\u00e9")),
              Rule::nameAnchor(QStringLiteral("cafe\u0301")));
    EXPECT_NE(Rule::nameAnchor("Caches"), Rule::nameAnchor("caches"));
    EXPECT_NE(Rule::nameAnchor("/a"), Rule::pathAnchor("/a"));
}

TEST(NoiseExclusionCompile, KeepsOrderAndSkipsBlanks)
{
    // The blank entry leaves no gap and "/x/" loses its slash, while the others keep their order.
    EXPECT_EQ(nem::compile({"b", "  ", "/x/", "a"}),
              (QList<Rule> {Rule::nameAnchor("b"), Rule::pathAnchor("/x"), Rule::nameAnchor("a")}));
    EXPECT_TRUE(nem::compile({}).isEmpty());
}

// Whether a changed list needs the index rebuilt.
TEST(NoiseExclusionCompile, ListsExcludeAlikeWhenTheirRulesAreTheSame)
{
    const QStringList rules {"node_modules", "~/Library", ".git"};
    // The empty pattern that Add Pattern appends compiles to nothing, so the index need not be
    // rebuilt for it.
    EXPECT_TRUE(nem::excludeAlike(rules, rules + QStringList {""}));  // Add Pattern
    EXPECT_TRUE(nem::excludeAlike(rules, rules + QStringList {"  "}));
    // Order, blanks around a pattern and a trailing slash make no difference here; only the rules
    // compiled count.
    EXPECT_TRUE(nem::excludeAlike(rules, {".git", "node_modules", "~/Library"}));
    EXPECT_TRUE(nem::excludeAlike(rules, {" .git", "node_modules", "~/Library/"}));
    EXPECT_FALSE(nem::excludeAlike(rules, rules + QStringList {"d"}));
    // Dropping a rule or changing its case, as in the last check, makes the lists differ.
    EXPECT_FALSE(nem::excludeAlike(rules, {"node_modules", ".git"}));
    EXPECT_FALSE(nem::excludeAlike({".git"}, {".Git"}));
}

struct MatchCase : LabeledRow {
    QStringList patterns;
    QString path;
    bool expected;
};

class Matches : public testing::TestWithParam<MatchCase> { };

TEST_P(Matches, ExcludesTheAnchorAndEverythingUnderIt)
{
    const MatchCase &c = GetParam();
    QString path = c.path;
    // The path is expanded the same way as the expected rules above, so "~/Library" rows test the
    // real home folder.
    if (path.startsWith(QLatin1Char('~')))
        path = QDir::homePath() + path.mid(1);
    EXPECT_EQ(nem::matches(path, nem::compile(c.patterns)), c.expected);
}

// A name rule matches one whole component anywhere, the first too; a path rule matches its anchor
// and anything under it, only at a component boundary and regardless of repeated slashes in the
// path. A root rule and a name holding a slash match nothing, and one matching rule is enough.
INSTANTIATE_TEST_SUITE_P(
    Paths, Matches,
    testing::Values(
        MatchCase {"noRules", {}, "/a/b", false},
        MatchCase {"nameItself", {"node_modules"}, "/Users/a/p/node_modules", true},
        MatchCase {"nameBelow", {"node_modules"}, "/Users/a/p/node_modules/x/y.js", true},
        MatchCase {"nameIsWholeComponent", {"node_modules"}, "/Users/a/p/node_modules_old", false},
        MatchCase {"nameIsCaseSensitive", {"Caches"}, "/Users/a/caches", false},
        MatchCase {"nameIsCanonical",
                   {QStringLiteral("caf\u00e9")},
                   QStringLiteral("/x/cafe\u0301/y"),
                   true},
        MatchCase {"nameAsFirstComponent", {"tmp"}, "/tmp", true},
        MatchCase {"homeLibrary", {"~/Library"}, "~/Library", true},
        MatchCase {"homeLibraryBelow", {"~/Library"}, "~/Library/Caches/x", true},
        MatchCase {"libraryElsewhere", {"~/Library"}, "/opt/Library", false},
        MatchCase {"pathNeedsBoundary", {"/Users/a/Library"}, "/Users/a/Library2", false},
        MatchCase {"pathAboveDoesNot", {"/Users/a/Library"}, "/Users/a", false},
        MatchCase {"pathIgnoresRepeatedSlashes", {"/a/b"}, "//a///b/", true},
        MatchCase {"pathIsCanonical",
                   {QStringLiteral("/x/caf\u00e9")},
                   QStringLiteral("/x/cafe\u0301/y"),
                   true},
        MatchCase {"rootNeverMatches", {"/"}, "/a", false},
        MatchCase {"rootPathItselfNeverMatches", {"/"}, "/", false},
        MatchCase {"nameWithSlashNeverMatches", {"a/b"}, "/a/b", false},
        MatchCase {"anyRuleMatches", {"x", "/a"}, "/a/b", true}),
    rowName);

struct MoveCase : LabeledRow {
    // A set, so the offsets arrive sorted and without duplicates.
    std::set<qsizetype> offsets;
    qsizetype destination;
    QStringList expected;
};

class ExclusionsMoving : public testing::TestWithParam<MoveCase> { };

TEST_P(ExclusionsMoving, MovesLikeAListView)
{
    const MoveCase &c = GetParam();
    // The destination is an insertion point in the original list, as a list view's drop: offsets
    // {0, 2} to 4 lift "a" and "c" and insert them, in their order, before the end, giving b, d,
    // a, c; {0} to 2 puts "a" before "c", giving b, a, c, d.
    EXPECT_EQ(nem::exclusionsMoving({"a", "b", "c", "d"}, c.offsets, c.destination), c.expected);
}

// Offsets outside the list are dropped silently, while a destination outside 0 to 4 leaves the
// list as it was.
INSTANTIATE_TEST_SUITE_P(
    Moves, ExclusionsMoving,
    testing::Values(MoveCase {"twoToEnd", {0, 2}, 4, {"b", "d", "a", "c"}},
                    MoveCase {"twoToStart", {0, 2}, 0, {"a", "c", "b", "d"}},
                    MoveCase {"oneDown", {0}, 2, {"b", "a", "c", "d"}},
                    MoveCase {"oneUp", {3}, 1, {"a", "d", "b", "c"}},
                    MoveCase {"ontoItself", {1}, 1, {"a", "b", "c", "d"}},
                    MoveCase {"nothing", {}, 2, {"a", "b", "c", "d"}},
                    MoveCase {"outOfRangeOffsetIgnored", {1, 9, -1}, 4, {"a", "c", "d", "b"}},
                    MoveCase {"destinationPastEndChangesNothing", {0}, 5, {"a", "b", "c", "d"}},
                    MoveCase {"negativeDestinationChangesNothing", {0}, -1, {"a", "b", "c", "d"}}),
    rowName);

TEST(ExclusionsEdits, RemoveAndReplaceIgnorePositionsOutsideTheList)
{
    const QStringList list {"a", "b", "c"};
    // Removing positions 0 and 2 leaves "b"; positions outside the list are skipped, and a
    // replacement is stored as typed, blanks included.
    EXPECT_EQ(nem::exclusionsRemoving(list, {0, 2}), QStringList {"b"});
    EXPECT_EQ(nem::exclusionsRemoving(list, {-1, 3}), list);
    EXPECT_EQ(nem::exclusionsReplacing(list, 1, " x "), (QStringList {"a", " x ", "c"}));
    EXPECT_EQ(nem::exclusionsReplacing(list, 3, "x"), list);
    EXPECT_EQ(nem::exclusionsReplacing(list, -1, "x"), list);
}

}  // namespace
