/*
 * Tests validateNewName, which sorts a proposed name, given the current one, into ok, unchanged,
 * empty or invalidCharacter. The table's rows show which answer wins when several hold, and a
 * separate test pins each answer's integer value, on which the printer relies.
 */
#include "model/files/NewNameValidity.h"
#include "support/LabeledRow.h"

#include <gtest/gtest.h>

// Found by argument-dependent lookup, so outside the anonymous namespace.
static void PrintTo(NewNameValidity validity, std::ostream *out)
{
    // The names are indexed by the enum's integer value, so their order must match the numbering
    // that KeepsItsNumbering pins; only values 0 to 3 have a name.
    static const char *const names[] {"ok", "unchanged", "empty", "invalidCharacter"};
    *out << names[static_cast<int>(validity)];
}

namespace {

struct NameCase : LabeledRow {
    QString newName, current;
    NewNameValidity expected;
};

class ValidateNewName : public testing::TestWithParam<NameCase> { };

TEST_P(ValidateNewName, GivesTheFirstRuleThatHolds)
{
    const NameCase &c = GetParam();
    // Rows such as emptyBeatsUnchanged and colonBeatsUnchanged show the order: an empty or invalid
    // name is reported even when it equals the current one.
    EXPECT_EQ(validateNewName(c.newName, c.current), c.expected);
}

// Spaces alone are a name; "." and ".." are refused while "..." and ".profile" pass; a change of
// case is a rename, while two canonically equal Unicode forms of one name count as unchanged.
INSTANTIATE_TEST_SUITE_P(
    Rules, ValidateNewName,
    testing::Values(
        NameCase {"plain", "b.txt", "a.txt", NewNameValidity::ok},
        NameCase {"emptyBeatsUnchanged", "", "", NewNameValidity::empty},
        NameCase {"spacesAreAName", "  ", "a", NewNameValidity::ok},
        NameCase {"slash", "a/b", "a", NewNameValidity::invalidCharacter},
        NameCase {"colon", "a:b", "a", NewNameValidity::invalidCharacter},
        NameCase {"colonBeatsUnchanged", "a:b", "a:b", NewNameValidity::invalidCharacter},
        // These would leave the folder or name the folder itself.
        NameCase {"nul", QString("a") + QChar(u'\0') + "b", "a", NewNameValidity::invalidCharacter},
        NameCase {"dot", ".", "a", NewNameValidity::invalidCharacter},
        NameCase {"dotDot", "..", "a", NewNameValidity::invalidCharacter},
        NameCase {"threeDotsAreAName", "...", "a", NewNameValidity::ok},
        NameCase {"leadingDotIsAName", ".profile", "a", NewNameValidity::ok},
        NameCase {"caseChangeIsARename", "A.txt", "a.txt", NewNameValidity::ok},
        NameCase {"nfcEqualIsUnchanged", QStringLiteral("e\u0301"), QStringLiteral("\u00e9"),
                  NewNameValidity::unchanged}),
    rowName);

TEST(NewNameValidity, KeepsItsNumbering)
{
    // These values are pinned because PrintTo turns them straight into an array index.
    EXPECT_EQ(static_cast<int>(NewNameValidity::ok), 0);
    EXPECT_EQ(static_cast<int>(NewNameValidity::unchanged), 1);
    EXPECT_EQ(static_cast<int>(NewNameValidity::empty), 2);
    EXPECT_EQ(static_cast<int>(NewNameValidity::invalidCharacter), 3);
}

}  // namespace
