/*
 * Checks that localizedStandardRanks, which gives each text of a list an integer rank, orders the
 * texts exactly as localizedStandardCompare does, ties included. One helper checks the ranks of
 * every ordered pair against the comparison, and the tests feed it hand-picked hard cases, seeded
 * random names, names sorted in the C locale on a fresh thread, and an empty list.
 */
#include "model/basics/Text.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QRandomGenerator>

#include <thread>

namespace {

// The ranks must order exactly like localizedStandardCompare, ties included,
// or the name sort of a large folder would disagree with a small one's.
void expectRanksAgreeWithCompare(const QStringList &texts)
{
    // The ranks are read by the texts' positions, so the size is asserted first; a short result
    // would otherwise index past its end, and the ASSERT stops the helper instead.
    const std::vector<int> ranks = localizedStandardRanks(texts);
    ASSERT_EQ(qsizetype(ranks.size()), texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i) {
        // Both loops cover every ordered pair, the pairs of a text with itself too, so 24 texts
        // make 576 checks and each direction of a pair is tested.
        for (qsizetype j = 0; j < texts.size(); ++j) {
            const int order = localizedStandardCompare(texts.at(i), texts.at(j));
            // The ranks are turned into -1, 0 or 1 to compare directly with the comparison's
            // result; ranks 2 and 5 give -1. The check thus also needs the comparison to return
            // just those three values.
            const int byRank = ranks[i] < ranks[j] ? -1 : ranks[i] > ranks[j] ? 1 : 0;
            EXPECT_EQ(byRank, order)
                << texts.at(i).toStdString() << " vs " << texts.at(j).toStdString();
        }
    }
}

TEST(LocalizedStandardRanks, AgreeWithTheComparisonOnHardCases)
{
    expectRanksAgreeWithCompare({"file10",
                                 "file2",
                                 "File2",
                                 "a",
                                 "A",
                                 "b",
                                 "B",
                                 "_x",
                                 "-y",
                                 "a b",
                                 "a-b",
                                 "a.b",
                                 "10",
                                 "9",
                                 "",
                                 ".hidden",
                                 QStringLiteral("caf\u00e9"),
                                 QStringLiteral("cafe\u0301"),
                                 QStringLiteral("\u00c4rger"),
                                 "Arger",
                                 QStringLiteral("\u3042"),
                                 QStringLiteral("\U0001F600"),
                                 "x01",
                                 "x1"});
}

TEST(LocalizedStandardRanks, AgreeWithTheComparisonOnRandomNames)
{
    // Seed 7 makes the same names every run, so a failure repeats.
    QRandomGenerator random(7);
    const QStringList parts {"Report",
                             "report",
                             "IMG_",
                             "data",
                             "Draft ",
                             QStringLiteral("r\u00e9sum\u00e9"),
                             QStringLiteral("\u0444\u0430\u0439\u043b"),
                             "."};
    QStringList texts;
    for (int i = 0; i < 150; ++i) {
        // Each name is a part, a number from 0 to 39 and a part, such as "IMG_" + "12" + "."
        // giving "IMG_12."; the small pools make equal and near-equal names likely.
        texts.append(parts.at(random.bounded(parts.size())) + QString::number(random.bounded(40))
                     + parts.at(random.bounded(parts.size())));
    }
    expectRanksAgreeWithCompare(texts);
}

TEST(LocalizedStandardRanks, AgreeWithTheComparisonInTheCLocale)
{
    // The C locale's collator makes sort keys that disagree with its own
    // comparison; the collator is made per thread, so a fresh thread sees it.
    const QLocale before;
    // The default locale is process-wide, so the previous one is kept above and put back after the
    // thread ends.
    QLocale::setDefault(QLocale::c());
    // The thread is joined before the locale is restored, so the whole check runs under the C
    // locale.
    std::thread([] {
        expectRanksAgreeWithCompare({"b", "A", "a", "B", "file10", "file2", "_x", "Zed", "zed"});
    }).join();
    QLocale::setDefault(before);
}

TEST(LocalizedStandardRanks, EmptyListGivesNoRanks)
{
    // An empty list gives an empty vector, not an error.
    EXPECT_TRUE(localizedStandardRanks({}).empty());
}

}  // namespace
