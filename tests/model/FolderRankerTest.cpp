#include "model/keys/FolderRanker.h"

#include "support/LabeledRow.h"

#include <gtest/gtest.h>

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
        EXPECT_EQ(ranker.rank(step.query),
                  FuzzyMatcher::rankFolders(FuzzyMatcher::prepareFolders(folders), step.query));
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
                       {"rex"}}}),
    rowName);

}  // namespace
