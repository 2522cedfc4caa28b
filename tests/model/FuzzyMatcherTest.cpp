/*
 * Tests the fuzzy matcher: the score and character positions of one query in one candidate, the
 * same score through a prepared Query and prepared Candidates, filtering file items, the narrows
 * rule for typed-ahead queries, and ranking bookmarks and visited folders by name or path. Table
 * rows fix exact worked scores, and seeded random tests check rules that must hold for any text
 * from troublesome alphabets. The rows imply 11 for a candidate's first character, 6 after a
 * separator or on a capital, 1 otherwise, and 3 more when a match directly follows the previous
 * one.
 */
#include "model/keys/FuzzyMatcher.h"

#include "model/basics/Text.h"
#include "support/LabeledRow.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace FuzzyMatcher {
// Lets GoogleTest print a Match as, for example, "score 19 at [0, 1, 2]"; it sits in the matcher's
// namespace so argument-dependent lookup finds it.
static void PrintTo(const Match &m, std::ostream *out)
{
    *out << "score " << m.score << " at [";
    for (qsizetype i = 0; i < m.positions.size(); ++i)
        *out << (i ? ", " : "") << m.positions[i];
    *out << ']';
}
}  // namespace FuzzyMatcher

namespace {

using FuzzyMatcher::FuzzyHit;
using FuzzyMatcher::Match;

// The expected result of a successful match; rows write std::nullopt where nothing should match.
std::optional<Match> hit(qint64 score, QList<qint64> positions)
{
    return Match {score, std::move(positions)};
}

// One row: a label for rowName, the candidate, the query, and the expected match or nullopt.
struct MatchCase : LabeledRow {
    QString candidate;
    QString query;
    std::optional<Match> expected;
};

class FuzzyMatch : public testing::TestWithParam<MatchCase> { };

TEST_P(FuzzyMatch, ScoresAndPositions)
{
    const MatchCase &c = GetParam();
    EXPECT_EQ(FuzzyMatcher::match(c.candidate, c.query), c.expected);
    // A query prepared once for many candidates scores as the one-off match.
    const std::optional<qint64> score
        = c.expected ? std::optional<qint64>(c.expected->score) : std::nullopt;
    // Only the score is compared here, because Query::score yields no positions; both sides are
    // nullopt when nothing matches.
    EXPECT_EQ(FuzzyMatcher::Query(c.query).score(c.candidate), score);
    // And a candidate prepared once for many queries as the text itself.
    FuzzyMatcher::Candidates prepared;
    prepared.append(c.candidate);
    // Index 0 is the only text in the freshly built list.
    EXPECT_EQ(FuzzyMatcher::Query(c.query).score(prepared, 0), score);
}

// Worked sums: "abc" in "abc" is 11 for the first character plus 4 and 4 for two characters that
// each follow the previous match, 19; in "xabc" the start bonus is lost, 1 + 4 + 4 = 9; "README"
// earns 11 + 5 × 9 = 56 because each later capital scores 6 plus 3 for the run, while lower-case
// "readme" gets 11 + 5 × 4 = 31, as the query's own case counts for nothing.
INSTANTIATE_TEST_SUITE_P(
    WorkedValues, FuzzyMatch,
    testing::Values(MatchCase {"abcInAbc", "abc", "abc", hit(19, {0, 1, 2})},
                    MatchCase {"nmInNodeModules", "node_modules", "nm", hit(17, {0, 5})},
                    MatchCase {"fbInFooBar", "FooBar", "fb", hit(17, {0, 3})},
                    MatchCase {"ooInFoo", "foo", "oo", hit(5, {1, 2})},
                    MatchCase {"greedyTakesFirstB", "abB", "b", hit(1, {1})},
                    MatchCase {"queryCaseEarnsNothing", "abc", "ABC", hit(19, {0, 1, 2})},
                    MatchCase {"outOfOrder", "abc", "ba", std::nullopt},
                    MatchCase {"emptyCandidate", "", "x", std::nullopt},
                    MatchCase {"abcInXabc", "xabc", "abc", hit(9, {1, 2, 3})},
                    MatchCase {"noRunAcrossGap", "abc", "ac", hit(12, {0, 2})},
                    MatchCase {"upperCandidate", "README", "readme", hit(56, {0, 1, 2, 3, 4, 5})},
                    MatchCase {"lowerCandidate", "readme", "README", hit(31, {0, 1, 2, 3, 4, 5})}),
    rowName);

// A separator here is a dot, underscore, dash, blank or slash but not a colon; a capital right
// after a separator earns 6 once, not both bonuses; an empty query matches anything with score 0
// and no positions, while a blank query is a real character that must be found.
INSTANTIATE_TEST_SUITE_P(
    Bonuses, FuzzyMatch,
    testing::Values(MatchCase {"emptyQueryEmptyCandidate", "", "", hit(0, {})},
                    MatchCase {"emptyQuery", "abc", "", hit(0, {})},
                    MatchCase {"firstCharacter", "xy", "x", hit(11, {0})},
                    MatchCase {"plainCharacter", "ax", "x", hit(1, {1})},
                    MatchCase {"afterDot", "a.x", "x", hit(6, {2})},
                    MatchCase {"afterUnderscore", "a_x", "x", hit(6, {2})},
                    MatchCase {"afterDash", "a-x", "x", hit(6, {2})},
                    MatchCase {"afterBlank", "a x", "x", hit(6, {2})},
                    MatchCase {"afterSlash", "a/x", "x", hit(6, {2})},
                    MatchCase {"colonIsNoSeparator", "a:x", "x", hit(1, {2})},
                    MatchCase {"capital", "aX", "x", hit(6, {1})},
                    MatchCase {"separatorAndCapitalDoNotStack", "a.X", "x", hit(6, {2})},
                    MatchCase {"runOnCapital", "aXY", "xy", hit(15, {1, 2})},
                    MatchCase {"blankQueryNeedsBlank", "ab", " ", std::nullopt},
                    MatchCase {"blankQueryIsNotTrimmed", "a b", " ", hit(1, {1})},
                    MatchCase {"shorterCandidate", "ab", "abc", std::nullopt},
                    MatchCase {"accentedCapital", "x\u00c9", "\u00e9", hit(6, {1})}),
    rowName);

// Texts that break code-unit thinking: combining marks, surrogate pairs,
// lone surrogates, characters whose lower case has another length, and
// multi-scalar characters.
INSTANTIATE_TEST_SUITE_P(
    HostileTexts, FuzzyMatch,
    testing::Values(
        MatchCase {"decomposedAccentCountsOnce", "e\u0301/x", "x", hit(6, {2})},
        MatchCase {"composedQueryFindsDecomposed", "cafe\u0301", "\u00e9", hit(1, {3})},
        MatchCase {"decomposedQueryFindsComposed", "caf\u00e9", "e\u0301", hit(1, {3})},
        MatchCase {"baseLetterIsNotAccented", "cafe\u0301", "cafe", std::nullopt},
        MatchCase {"decomposedCapital", "xE\u0301", "\u00e9", hit(6, {1})},
        MatchCase {"markAloneIsNoLetter", "e\u0301", "\u0301", std::nullopt},
        MatchCase {"markAloneMatchesItself", "\u0301", "\u0301", hit(11, {0})},
        MatchCase {"dottedCapitalILengthensWhenLowered", "\u0130stanbul", "s", hit(1, {1})},
        MatchCase {"dottedCapitalIMatchesItself", "\u0130stanbul", "\u0130s", hit(15, {0, 1})},
        MatchCase {"dottedCapitalIIsNoPlainI", "\u0130", "i", std::nullopt},
        MatchCase {"dottedCapitalIAtTheEnd", "x\u0130", "\u0130", hit(6, {1})},
        MatchCase {"kelvinSignLowersToK", "\u212A", "k", hit(11, {0})},
        MatchCase {"astralCapital", "x\U00010400", "\U00010428", hit(6, {1})},
        MatchCase {"romanNumeralIsUppercase", "x\u2160", "\u2170", hit(6, {1})},
        MatchCase {"squaredCapitalIsUppercase", "x\U0001F130", "\U0001F130", hit(6, {1})},
        MatchCase {"crLfIsOneCharacter", "a\r\nb", "b", hit(1, {2})},
        MatchCase {"lineFeedInsideCrLf", "a\r\nb", "\n", std::nullopt},
        MatchCase {"flagIsOneCharacter", "a\U0001F1EF\U0001F1F5b", "b", hit(1, {2})},
        MatchCase {"familyEmojiIsOneCharacter", "\U0001F468\u200D\U0001F469\u200D\U0001F467x", "x",
                   hit(1, {1})},
        MatchCase {"japanese", "\u30D5\u30A1\u30A4\u30EB", "\u30A4\u30EB", hit(5, {2, 3})},
        MatchCase {"jamoQueryFindsSyllable", "\uD55C", "\u1112\u1161\u11AB", hit(11, {0})},
        MatchCase {"syllableQueryFindsJamo", "\u1112\u1161\u11AB", "\uD55C", hit(11, {0})},
        MatchCase {"queryLongerInUnitsThanCandidate", "\u00e9", "e\u0301", hit(11, {0})},
        MatchCase {"queryLongerInCharacters", "e\u0301", "e\u0301e\u0301", std::nullopt},
        MatchCase {"manyMarksOnOneLetter", "ae\u0301\u0302\u0303", "e\u0301\u0302\u0303",
                   hit(1, {1})}),
    rowName);

// A lone surrogate counts as a character of its own: in loneHigh + "abc" the "a" is at 1, and a
// low surrogate before a high one forms no pair, so the high one is found at 1; a lone surrogate
// and a different single character match in neither direction.
TEST(FuzzyMatch, LoneSurrogatesNeverOverrun)
{
    const QString loneHigh(QChar(0xD800));
    const QString loneLow(QChar(0xDC00));
    EXPECT_EQ(FuzzyMatcher::match(loneHigh + QStringLiteral("abc"), QStringLiteral("a")),
              hit(1, {1}));
    EXPECT_EQ(FuzzyMatcher::match(QStringLiteral("abc") + loneHigh, loneHigh), hit(1, {3}));
    EXPECT_EQ(FuzzyMatcher::match(loneLow + loneHigh, loneHigh), hit(1, {1}));
    EXPECT_EQ(FuzzyMatcher::match(loneHigh, QStringLiteral("x")), std::nullopt);
    EXPECT_EQ(FuzzyMatcher::match(QStringLiteral("x"), loneHigh), std::nullopt);
}

// Joins 0 to maxPieces pieces drawn uniformly; pieces may be several code units long, so the
// length in units is not bounded by maxPieces.
QString randomText(QRandomGenerator &random, const QList<QString> &pieces, int maxPieces)
{
    QString text;
    for (int n = random.bounded(maxPieces + 1); n > 0; --n)
        text += pieces[random.bounded(pieces.size())];
    return text;
}

// Random texts from a hostile alphabet: whatever the input, positions are
// strictly increasing, one per query character, inside the lower-cased
// candidate, and the score lies between the smallest and largest sums.
TEST(FuzzyMatch, HostileRandomTextsGiveConsistentMatches)
{
    // Mixes case pairs, composed and decomposed accents, a lone mark, characters whose lower case
    // changes length, surrogate pairs, lone surrogates, line breaks and a joiner, so random texts
    // reach grapheme and case-folding edge cases.
    const QList<QString> alphabet {"a",
                                   "A",
                                   "b",
                                   "\u00c9",
                                   "e\u0301",
                                   "\u0301",
                                   "\u0130",
                                   "i",
                                   "\u212A",
                                   "k",
                                   ".",
                                   "/",
                                   " ",
                                   "\r",
                                   "\n",
                                   "\U00010400",
                                   "\U00010428",
                                   "\U0001F1EF",
                                   QString(QChar(0xD800)),
                                   QString(QChar(0xDC00)),
                                   "\u30A2",
                                   "\uD55C",
                                   "\u1112",
                                   "\u1161",
                                   "\u00DF",
                                   "\u200D"};
    // A fixed seed makes each round repeatable, so a failing round number can be replayed.
    QRandomGenerator random(20240611);
    const auto text = [&](int maxPieces) { return randomText(random, alphabet, maxPieces); };
    for (int round = 0; round < 3000; ++round) {
        const QString candidate = text(12);
        const QString query = text(4);
        const std::optional<Match> m = FuzzyMatcher::match(candidate, query);
        // A non-match has no positions to check, so only matches go on.
        if (!m)
            continue;
        // Positions count characters of the lower-cased texts, so the expected count is the
        // graphemes of the lower-cased query, not its code units.
        const qsizetype queryLength = graphemeCount(query.toLower());
        ASSERT_EQ(m->positions.size(), queryLength) << round;
        qint64 previous = -1;
        for (const qint64 p : m->positions) {
            ASSERT_GT(p, previous) << round;
            previous = p;
        }
        // An empty query has no positions, and last() must not be called on an empty list.
        if (queryLength > 0) {
            ASSERT_LT(m->positions.last(), graphemeCount(candidate.toLower())) << round;
        }
        ASSERT_GE(m->score, queryLength) << round;
        // Each matched character scores at least 1, the first at most 11 and each later one at
        // most 9, a capital's 6 plus the run's 3; for 4 query characters the score lies between 4
        // and 38.
        ASSERT_LE(m->score, 11 + (queryLength - 1) * 9) << round;
    }
}

// Latin names take a fast path; appending a character it cannot handle
// sends the same name down the general path, which must agree.
TEST(FuzzyMatch, FastAndGeneralPathsAgree)
{
    // Latin letters, separators and three accented Latin characters, each one code unit.
    const QList<QString> letters {"a", "A", "b", "B", "x",      "X",      ".",
                                  "_", "-", " ", "/", "\u00e9", "\u00c9", "\u00df"};
    QRandomGenerator random(7);
    const auto text = [&](int maxLength) { return randomText(random, letters, maxLength); };
    for (int round = 0; round < 3000; ++round) {
        const QString candidate = text(10);
        const QString query = text(3);
        // The appended character can match no query built from these letters and comes after every
        // possible match, so moving the candidate to the general path must leave the score and
        // positions unchanged.
        ASSERT_EQ(FuzzyMatcher::match(candidate, query),
                  FuzzyMatcher::match(candidate + QStringLiteral("\u3042"), query))
            << candidate.toStdString() << " / " << query.toStdString();
    }
}

// Prepared candidates keep their characters folded when each is one code
// unit, in one buffer; whatever the texts, and however the lists were put
// together, each text's score must be its own.
TEST(FuzzyMatch, PreparedCandidatesScoreAsTheirTexts)
{
    // Pieces include characters whose lower case is longer, shorter or another script's form,
    // composed and decomposed forms, combining marks, surrogate pairs and a lone surrogate, so
    // folded buffers of uneven length sit side by side.
    const QList<QString> alphabet {
        "a",      "R",      "e",      "\u00e9", "\u00c9",     "e\u0301",
        "\u0444", "\u0424", "\u03a3", "\u03c3", "\u03c2",     "\u0130",
        "\u0131", "\u212A", "k",      "\u2160", "\u0958",     "\u0915",
        "\u093C", "\u037E", ";",      "\u00DF", "\uFB01",     "\uD55C",
        "\u1112", "\u1161", "\u0E33", "\u0E01", "\r",         "\n",
        ".",      "_",      " ",      "/",      "\U00010400", QString(QChar(0xD800))};
    QRandomGenerator random(1907);
    const auto text = [&](int maxPieces) { return randomText(random, alphabet, maxPieces); };
    QStringList texts;
    FuzzyMatcher::Candidates first;
    FuzzyMatcher::Candidates second;
    // The first 1000 texts go to one list and the rest to another, so appending a whole prepared
    // list to another is exercised as well.
    for (int n = 0; n < 2000; ++n) {
        texts.append(text(10));
        (n < 1000 ? first : second).append(texts.last());
    }
    FuzzyMatcher::Candidates prepared;
    prepared.append(first);
    prepared.append(second);
    // And text by text, backwards, as a patched listing takes its names.
    FuzzyMatcher::Candidates picked;
    // Walking from the last index to the first, picked holds text n at index size − 1 − n; with
    // 2000 texts, text 0 lands at index 1999.
    for (qsizetype n = texts.size() - 1; n >= 0; --n)
        picked.append(prepared, n);
    ASSERT_EQ(prepared.size(), texts.size());
    ASSERT_EQ(picked.size(), texts.size());
    for (qsizetype n = 0; n < texts.size(); ++n) {
        ASSERT_EQ(prepared.text(n), texts.at(n));
        ASSERT_EQ(picked.text(texts.size() - 1 - n), texts.at(n));
        for (int q = 0; q < 3; ++q) {
            const FuzzyMatcher::Query query(text(3));
            // Three fresh random queries per text; a prepared score must equal the score of the
            // plain text, in both the joined and the picked list.
            ASSERT_EQ(query.score(prepared, n), query.score(texts.at(n))) << n;
            ASSERT_EQ(query.score(picked, texts.size() - 1 - n), query.score(texts.at(n))) << n;
        }
    }
}

// --- filter -----------------------------------------------------------------

FileItem named(const QString &name, const QString &folder = QStringLiteral("/f"))
{
    // A non-directory item at folder + '/' + name with the fourth and fifth fields empty and no
    // kind; an empty name gives the url "/f/".
    return FileItem {folder + QLatin1Char('/') + name, name, false, std::nullopt, std::nullopt, {}};
}

// Reduces results to urls so that rows compare only which items were kept and in what order.
QStringList urls(const QList<FileItem> &items)
{
    QStringList result;
    for (const FileItem &item : items)
        result << item.url;
    return result;
}

// One row: a label, the input items, the query, and the urls expected in result order.
struct FilterCase : LabeledRow {
    QList<FileItem> items;
    QString query;
    QStringList expectedUrls;
};

class Filter : public testing::TestWithParam<FilterCase> { };

TEST_P(Filter, KeepsMatchesBestFirst)
{
    const FilterCase &c = GetParam();
    EXPECT_EQ(urls(FuzzyMatcher::filter(c.items, c.query)), c.expectedUrls);
}

// In the tie row each of "bx", "Bx" and "ax" scores 1 for "x", so they sort by name in scalar
// order, where capital "B" comes before "a"; names equal after normalisation, such as "e" with a
// combining acute and the precomposed "é", keep their input order.
INSTANTIATE_TEST_SUITE_P(
    Rules, Filter,
    testing::Values(
        FilterCase {"emptyQueryKeepsEverythingInOrder",
                    {named("zeta"), named("alpha"), named("")},
                    "",
                    {"/f/zeta", "/f/alpha", "/f/"}},
        FilterCase {"dropsNonMatches", {named("notes"), named("todo")}, "td", {"/f/todo"}},
        FilterCase {"higherScoreFirst",
                    {named("xabc"), named("abc"), named("a_b_c")},
                    "abc",
                    {"/f/a_b_c", "/f/abc", "/f/xabc"}},
        FilterCase {"tiesByScalarOrderCapitalFirst",
                    {named("bx"), named("Bx"), named("ax")},
                    "x",
                    {"/f/Bx", "/f/ax", "/f/bx"}},
        FilterCase {"equalNamesKeepInputOrder",
                    {named("a", "/2"), named("a", "/1"), named("a", "/3")},
                    "a",
                    {"/2/a", "/1/a", "/3/a"}},
        FilterCase {"canonicallyEqualNamesKeepInputOrder",
                    {named("e\u0301x", "/2"), named("\u00e9x", "/1")},
                    "x",
                    {"/2/e\u0301x", "/1/\u00e9x"}},
        FilterCase {"blankQueryIsNotEmpty", {named("a b"), named("ab")}, " ", {"/f/a b"}}),
    rowName);

// One row: a label, the shorter query, the longer one, and whether the first narrows to the
// second.
struct NarrowsCase : LabeledRow {
    QString query;
    QString longer;
    bool expected;
};

class Narrows : public testing::TestWithParam<NarrowsCase> { };

TEST_P(Narrows, HoldsOnlyWhenTheLongerQueryExtendsTheShorter)
{
    const NarrowsCase &c = GetParam();
    EXPECT_EQ(FuzzyMatcher::narrows(c.query, c.longer), c.expected);
}

// Case is ignored and whole characters are compared: the empty query narrows to anything, a query
// narrows to itself, and a shorter text never extends a longer one.
INSTANTIATE_TEST_SUITE_P(
    Rules, Narrows,
    testing::Values(NarrowsCase {"emptyNarrowsEverything", "", "abc", true},
                    NarrowsCase {"sameQuery", "rep", "rep", true},
                    NarrowsCase {"oneMoreCharacter", "re", "rep", true},
                    NarrowsCase {"caseIgnored", "Re", "rEPo", true},
                    NarrowsCase {"shorterDoesNot", "rep", "re", false},
                    NarrowsCase {"otherText", "ab", "ac", false},
                    // "e" does not match "é", which "e" and a combining acute become.
                    NarrowsCase {"combiningMarkJoinsLastCharacter", "e", "e\u0301", false},
                    NarrowsCase {"newCharacterAfterCombinedOne", "e\u0301", "e\u0301x", true}),
    rowName);

// --- ranking bookmarks and visits ---------------------------------------------

Bookmark bookmark(const QString &url)
{
    // A fresh random id and a fixed epoch date; only the url matters to the ranking tests.
    return Bookmark {QUuid::createUuid(), url, QDateTime::fromSecsSinceEpoch(0, Qt::UTC)};
}

// Reduces hits to bookmark urls so that expectations state order alone.
QStringList urls(const QList<FuzzyHit<Bookmark>> &hits)
{
    QStringList result;
    for (const auto &h : hits)
        result << h.item.url;
    return result;
}

TEST(RankBookmarks, EmptyQueryKeepsEveryEntryWithScoreZero)
{
    // Stored order is kept, not sorted by url: "/b" stays before "/a".
    const QList<Bookmark> marks {bookmark("/b"), bookmark("/a")};
    const QList<FuzzyHit<Bookmark>> hits = FuzzyMatcher::rankBookmarks(marks, "");
    ASSERT_EQ(hits.size(), 2);
    // Each hit carries the bookmark itself, score 0 and no positions.
    EXPECT_EQ(hits[0], (FuzzyHit<Bookmark> {marks[0], 0, {}}));
    EXPECT_EQ(hits[1], (FuzzyHit<Bookmark> {marks[1], 0, {}}));
}

TEST(RankBookmarks, EqualScoresGoByFolderNameThenStoredOrder)
{
    // Ties among the three "alpha" folders keep their stored order, not path order: "/2/alpha"
    // stays before "/1/alpha".
    const QList<Bookmark> marks {bookmark("/x/zeta"), bookmark("/y/alpha"), bookmark("/2/alpha"),
                                 bookmark("/1/alpha")};
    // "a" scores 1 in "zeta" and 11 in every "alpha".
    EXPECT_EQ(urls(FuzzyMatcher::rankBookmarks(marks, "a")),
              (QStringList {"/y/alpha", "/2/alpha", "/1/alpha", "/x/zeta"}));
    // "l" scores 1 in each "alpha"; "zeta" has none, nor has its path.
    EXPECT_EQ(urls(FuzzyMatcher::rankBookmarks(marks, "l")),
              (QStringList {"/y/alpha", "/2/alpha", "/1/alpha"}));
}

TEST(RankBookmarks, EqualScoresOfNameAndPathChooseTheName)
{
    // Name "xab": 1 + 4 = 5 at 1, 2. Path "/q/xab": the same 5 at 4, 5.
    const QList<FuzzyHit<Bookmark>> hits = FuzzyMatcher::rankBookmarks({bookmark("/q/xab")}, "ab");
    ASSERT_EQ(hits.size(), 1);
    EXPECT_EQ(hits[0].score, 5);
    // Positions 1 and 2 index the name "xab", not the path, because the name wins the tie.
    EXPECT_EQ(hits[0].positions, (QList<qint64> {1, 2}));
}

TEST(RankVisits, ParentFolderMatchIndexesThePath)
{
    const QList<VisitHistoryEntry> entries {{"/work/src"}, {"/home/notes"}};
    // The name "src" holds no "w", so only the path "/work/src" can match, and "/home/notes" has
    // no match at all.
    const QList<FuzzyHit<VisitHistoryEntry>> hits = FuzzyMatcher::rankVisits(entries, "wk");
    ASSERT_EQ(hits.size(), 1);
    EXPECT_EQ(hits[0].item, entries[0]);
    // "w" at 1 after "/" is 6, "k" at 4 is 1.
    EXPECT_EQ(hits[0].score, 7);
    EXPECT_EQ(hits[0].positions, (QList<qint64> {1, 4}));
}

TEST(RankVisits, BetterPathScoreWins)
{
    // Name "b_c" gives "abc" nothing; path "/a/b_c" gives 6 + 6 + 6.
    const QList<FuzzyHit<VisitHistoryEntry>> hits = FuzzyMatcher::rankVisits({{"/a/b_c"}}, "abc");
    ASSERT_EQ(hits.size(), 1);
    EXPECT_EQ(hits[0].score, 18);
    // These positions index the path "/a/b_c": "a" at 1 and "b" at 3 follow slashes, and "c" at 5
    // follows the underscore.
    EXPECT_EQ(hits[0].positions, (QList<qint64> {1, 3, 5}));
}

TEST(RankVisits, TrailingSlashIsNoPartOfTheName)
{
    const QList<FuzzyHit<VisitHistoryEntry>> hits
        = FuzzyMatcher::rankVisits({{"/a/proj/"}}, "proj");
    ASSERT_EQ(hits.size(), 1);
    // The name is "proj" without the trailing slash, so "p" is its first character: 11, plus 4 for
    // each of the three characters that follow in a run.
    EXPECT_EQ(hits[0].score, 11 + 4 * 3);
    EXPECT_EQ(hits[0].positions, (QList<qint64> {0, 1, 2, 3}));
}

}  // namespace
