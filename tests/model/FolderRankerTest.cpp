#include "model/keys/FolderRanker.h"

#include "model/basics/Text.h"
#include "model/files/Paths.h"
#include "model/keys/FuzzyMatcher.h"
#include "support/LabeledRow.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace FuzzyMatcher {
static void PrintTo(const FolderRank &r, std::ostream *out)
{
    *out << "folder " << r.index << " score " << r.score << " at [";
    for (qsizetype i = 0; i < r.positions.size(); ++i)
        *out << (i ? ", " : "") << r.positions[i];
    *out << ']';
}
}  // namespace FuzzyMatcher

namespace {

// Names that only match through lower-casing, normalisation or whole
// characters: where a narrowed ranking could part from a full one.
const QStringList kFolders {
    "/home/ann/Projects/repo",
    "/home/ann/src/marrow",
    "/srv/Repo_backup",
    "/tmp/re-po",
    "/a/\u00c9clair",  // É precomposed
    "/b/E\u0301clair",  // É as E and a combining acute
    "/c/\u0130stanbul",  // İ, which lower-cases to i and a dot above
    "/d/\U0001F44D\U0001F3FD notes",  // thumbs up with a skin tone
    "/e/\ud55c\uae00",  // Hangul syllables
    "/f/\u1112\u1161\u11ab",  // the same first syllable as jamo
    "/g/abc/bca/cab",
    "/",
};

// The ranking built from `FuzzyMatcher::match` alone, with nothing prepared
// or carried over between queries: each folder scored by the better match of
// its name and its path (the name wins a tie), best first, equal scores by
// name in NFC scalar order, then in list order; the empty query keeps every
// folder in order.
std::vector<FuzzyMatcher::FolderRank> rankedByMatch(const QStringList &urls, const QString &query)
{
    struct Kept {
        FuzzyMatcher::FolderRank rank;
        QString name;
    };
    std::vector<Kept> kept;
    for (qsizetype i = 0; i < urls.size(); ++i) {
        const QString path = urlPath(urls[i]);
        const QString name = path == "/" ? path : lastPathComponent(path);
        const std::optional<FuzzyMatcher::Match> byName = FuzzyMatcher::match(name, query);
        const std::optional<FuzzyMatcher::Match> byPath = FuzzyMatcher::match(path, query);
        if (!byName && !byPath)
            continue;
        const bool pathWins = byPath && (!byName || byPath->score > byName->score);
        const FuzzyMatcher::Match &won = pathWins ? *byPath : *byName;
        kept.push_back({{i, won.score, won.positions}, nfc(name)});
    }
    if (!query.isEmpty()) {
        std::stable_sort(kept.begin(), kept.end(), [](const Kept &a, const Kept &b) {
            if (a.rank.score != b.rank.score)
                return a.rank.score > b.rank.score;
            return compareScalarValues(a.name, b.name) < 0;
        });
    }
    std::vector<FuzzyMatcher::FolderRank> ranked;
    for (const Kept &k : kept)
        ranked.push_back(k.rank);
    return ranked;
}

// A query typed, or (with `folders`) the list changed before the query is
// ranked.
struct Step {
    QString query;
    std::optional<QStringList> folders;
};

struct SequenceCase : LabeledRow {
    QList<Step> steps;
};

class FolderRankerSequence : public testing::TestWithParam<SequenceCase> { };

TEST_P(FolderRankerSequence, RanksEachQueryAsAFullRankingWould)
{
    QStringList folders = kFolders;
    FolderRanker ranker;
    ranker.setFolders(folders);
    for (const Step &step : GetParam().steps) {
        if (step.folders) {
            folders = *step.folders;
            ranker.setFolders(folders);
        }
        SCOPED_TRACE(step.query.toStdString());
        const std::vector<FuzzyMatcher::FolderRank> ranked = ranker.rank(step.query);
        EXPECT_EQ(ranked,
                  FuzzyMatcher::rankFolders(FuzzyMatcher::prepareFolders(folders), step.query));
        // Also as matching each folder from scratch would.
        EXPECT_EQ(ranked, rankedByMatch(folders, step.query));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Queries, FolderRankerSequence,
    testing::Values(
        SequenceCase {"typedLetterByLetter", {{"r"}, {"re"}, {"rep"}, {"repo"}, {"repob"}}},
        SequenceCase {"backspaceWidensAgain", {{"rep"}, {"re"}, {"r"}, {"rb"}, {"rba"}}},
        SequenceCase {"pastedQuery", {{"m"}, {"m/src/marrow"}, {"m/src/marrowx"}}},
        SequenceCase {"firstLetterChanges", {{"ab"}, {"cb"}, {"cba"}, {"b"}}},
        SequenceCase {"caseChanges", {{"e"}, {"E"}, {"Ec"}, {"\u00e9c"}, {"\u00c9cl"}}},
        // "e" and a combining acute become one character "é", which "e"
        // alone does not match.
        SequenceCase {"combiningMarkJoinsTheLastLetter",
                      {{"e"}, {"e\u0301"}, {"e\u0301c"}, {"\u00e9cl"}}},
        SequenceCase {"dottedCapitalI", {{"i"}, {"\u0130"}, {"\u0130s"}, {"is"}}},
        SequenceCase {"skinToneJoinsTheEmoji",
                      {{"\U0001F44D"}, {"\U0001F44D\U0001F3FD"}, {"\U0001F44D\U0001F3FD "}}},
        SequenceCase {"jamoJoinIntoOneSyllable",
                      {{"\u1112"}, {"\u1112\u1161"}, {"\u1112\u1161\u11ab"}, {"\ud55c\uae00"}}},
        SequenceCase {"emptyQueryBetween", {{"r"}, {""}, {"re"}, {"rep"}}},
        SequenceCase {"foldersChangeBetweenKeystrokes",
                      {{"r"},
                       {"re", QStringList {"/x/rex", "/y/other", "/z/red"}},
                       {"rex"},
                       {"rexa", QStringList {"/x/rexa", "/x/rex"}},
                       {"rex"}}},
        SequenceCase {"nothingThenSomething", {{"zq"}, {"zqx"}, {"z"}, {""}, {"r"}, {"re"}}},
        // Equal scores: by name (a capital first), then in list order.
        SequenceCase {"tiesByNameThenListOrder",
                      {{"s",
                        QStringList {"/x/same", "/a/Same", "/y/same", "/b/sa\u0301me",
                                     "/c/s\u00e1me", "/z/same"}},
                       {"sa"},
                       {"sam"},
                       {"same"},
                       {"sa"}}}),
    rowName);

// Random folders and queries from characters that lower-case, normalise or
// join in unusual ways, typed a letter at a time and then erased: every
// step ranks as matching each folder from scratch would.
TEST(FolderRanker, TypingOverHostileNamesRanksAsMatchingEachFolderWould)
{
    const QList<QString> pieces {"a",      "A",          "b",      "\u00c9",     "e\u0301",
                                 "\u0301", "\u0130",     "i",      "\u212A",     "k",
                                 ".",      "/",          " ",      "\r\n",       "\U00010400",
                                 "\u30A2", "\uD55C",     "\u1112", "\u1161",     "\u00DF",
                                 "\u01C5", "\U0001F44D", "_",      "\U0001F3FD", "-"};
    QRandomGenerator random(20261213);
    const auto text = [&](int maxPieces) {
        QString result;
        for (int n = random.bounded(maxPieces + 1); n > 0; --n)
            result += pieces[random.bounded(pieces.size())];
        return result;
    };
    for (int round = 0; round < 300; ++round) {
        QStringList folders;
        for (int i = 0; i < 8; ++i)
            folders << "/" + text(3) + "/" + text(4);
        FolderRanker ranker;
        ranker.setFolders(folders);
        const QString query = text(4);
        QStringList typed;
        for (qsizetype units = 1; units <= query.size(); ++units)
            typed << query.left(units);
        for (qsizetype units = query.size() - 1; units >= 0; --units)
            typed << query.left(units);
        for (const QString &step : typed) {
            ASSERT_EQ(ranker.rank(step), rankedByMatch(folders, step))
                << round << " " << folders.join('|').toStdString() << " / " << step.toStdString();
        }
    }
}

}  // namespace
