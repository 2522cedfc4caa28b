/*
 * Tests conversion of SortKey, SortDirection and GroupKey to and from their stored names.
 * fromRawValue accepts only the exact, case-sensitive case name. rawValue, walked over allCases,
 * yields the names in declaration order, and each name reads back to its value.
 */
#include "model/files/SortKey.h"
#include "support/LabeledRow.h"

#include <gtest/gtest.h>

namespace {

struct ReadCase : LabeledRow {
    QString text;
    std::optional<SortKey> expected;
};

class ReadSortKey : public testing::TestWithParam<ReadCase> { };

TEST_P(ReadSortKey, MatchesTheCaseNameExactly)
{
    EXPECT_EQ(fromRawValue<SortKey>(GetParam().text), GetParam().expected);
}

// Neither a partial word nor a capitalized first letter is accepted, and empty text gives nullopt.
INSTANTIATE_TEST_SUITE_P(Rules, ReadSortKey,
                         testing::Values(ReadCase {"exact", "dateModified", SortKey::dateModified},
                                         ReadCase {"otherWord", "date", std::nullopt},
                                         ReadCase {"capitalFirstLetter", "DateModified",
                                                   std::nullopt},
                                         ReadCase {"empty", "", std::nullopt}),
                         rowName);

// Collects rawValue for every case in allCases order and checks that each name reads back to the
// same value, so a single call covers both directions.
template<typename E>
QStringList rawValues()
{
    QStringList names;
    for (const E value : allCases<E>()) {
        names.append(rawValue(value));
        EXPECT_EQ(fromRawValue<E>(names.back()), value);
    }
    return names;
}

// The cycling commands step through the cases in this order, and stored
// files hold these names.
TEST(SortAndGroupKeys, CaseNamesInDeclarationOrderRoundTrip)
{
    EXPECT_EQ(rawValues<SortKey>(), (QStringList {"name", "dateModified", "size", "kind"}));
    EXPECT_EQ(rawValues<SortDirection>(), (QStringList {"ascending", "descending"}));
    EXPECT_EQ(rawValues<GroupKey>(), (QStringList {"none", "tag", "kind", "directory"}));
}

}  // namespace
