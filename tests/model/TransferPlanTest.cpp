/*
 * Tests planTransfer, which plans moving sources into a destination folder. A source whose name
 * clashes with an existing name takes the next answer from the resolutions list, in source order.
 * A skipped clash, or a clash with no answer left, yields no operation, and each operation has a
 * matching mapping at the same position. A rename-to answer that is not a single name throws
 * TransferError before any plan is returned. conflictingSources lists the clashing sources in
 * their original order.
 */
#include "FileItems.h"

#include "model/operations/TransferError.h"
#include "model/operations/TransferPlan.h"
#include "support/LabeledRow.h"

#include <gtest/gtest.h>

namespace {

using CR = ConflictResolution;

struct PlanCase : LabeledRow {
    QStringList sources;
    // These are the names already in the destination, compared by name rather than by path.
    QSet<QString> existing;
    QList<ConflictResolution> resolutions;
    QList<TransferOperation> expected;
};

class PlanTransfer : public testing::TestWithParam<PlanCase> { };

TEST_P(PlanTransfer, MatchesAnswersToClashesByPosition)
{
    const PlanCase &c = GetParam();
    const TransferPlan plan = planTransfer(c.sources, "/dst", c.existing, c.resolutions);
    EXPECT_EQ(plan.operations, c.expected);
    // One mapping per operation, at the same position.
    QList<PathMapping> mappings;
    for (const TransferOperation &operation : c.expected)
        mappings.append({operation.source, operation.destination});
    // Mappings mirror the operations one to one, so a left-out source has no mapping either.
    EXPECT_EQ(plan.mappings, mappings);
}

const QString composed = QStringLiteral("caf\u00e9");
const QString decomposed = QStringLiteral("cafe\u0301");

// In skipThenOverwrite, "/src/new" does not clash and uses no answer, so skip applies to a and
// overwrite to b; the third field marks the overwrite. In tooFewAnswers, b clashes with no answer
// left and is left out, while c still goes. A decomposed source name clashes with its composed
// spelling.
INSTANTIATE_TEST_SUITE_P(
    Rules, PlanTransfer,
    testing::Values(
        PlanCase {"noSources", {}, {"a"}, {}, {}},
        PlanCase {"noClashes",
                  {"/src/a", "/src/b"},
                  {},
                  {},
                  {{"/src/a", "/dst/a", false}, {"/src/b", "/dst/b", false}}},
        PlanCase {"skipThenOverwrite",
                  {"/src/a", "/src/new", "/src/b"},
                  {"a", "b"},
                  {CR::skip(), CR::overwrite()},
                  {{"/src/new", "/dst/new", false}, {"/src/b", "/dst/b", true}}},
        PlanCase {
            "renameTo", {"/src/a"}, {"a"}, {CR::rename("a 2")}, {{"/src/a", "/dst/a 2", false}}},
        PlanCase {"tooFewAnswersLeaveLaterClashesOut",
                  {"/src/a", "/src/b", "/src/c"},
                  {"a", "b"},
                  {CR::rename("x")},
                  {{"/src/a", "/dst/x", false}, {"/src/c", "/dst/c", false}}},
        PlanCase {"namesCompareCaseSensitively",
                  {"/src/A"},
                  {"a"},
                  {CR::skip()},
                  {{"/src/A", "/dst/A", false}}},
        PlanCase {
            "canonicallyEqualNamesClash", {"/src/" + decomposed}, {composed}, {CR::skip()}, {}},
        // A colon is an ordinary character in a Linux file name.
        PlanCase {"renameToWithColon",
                  {"/src/a"},
                  {"a"},
                  {CR::rename("a:b")},
                  {{"/src/a", "/dst/a:b", false}}}),
    rowName);

TEST(PlanTransfer, MappingsUseStandardizedPaths)
{
    // "/src/./x/../a" becomes "/src/a", and "/dst/" with its trailing slash yields "/dst/a".
    const TransferPlan plan = planTransfer({"/src/./x/../a"}, "/dst/", {}, {});
    ASSERT_EQ(plan.mappings.size(), 1);
    EXPECT_EQ(plan.mappings[0], (PathMapping {"/src/a", "/dst/a"}));
}

struct UnusableCase : LabeledRow {
    QString to;
};

class UnusableRenameTo : public testing::TestWithParam<UnusableCase> { };

// A rename-to answer that is not one name would put the item outside the
// destination folder (or onto the folder itself); it is refused before
// anything moves.
TEST_P(UnusableRenameTo, IsRefusedWithAClearMessage)
{
    try {
        // "/src/ok" does not clash and takes no answer, so the rename applies to "a", which is the
        // item the error names. FAIL is reached only when nothing throws.
        planTransfer({"/src/ok", "/src/a"}, "/dst", {"a"}, {CR::rename(GetParam().to)});
        FAIL() << "planned a destination outside the folder";
    } catch (const TransferError &error) {
        EXPECT_EQ(error.kind(), TransferError::Case::failed);
        EXPECT_EQ(error.item(), "a");
        EXPECT_EQ(error.reason().text, "transfer.reason.unusableName") << error.what();
    }
}

// The rows cover a parent step, a slash, an absolute path, "." and "..", an empty name, and an
// embedded NUL.
INSTANTIATE_TEST_SUITE_P(Rules, UnusableRenameTo,
                         testing::Values(UnusableCase {"parent", "../escaped"},
                                         UnusableCase {"subfolder", "sub/a"},
                                         UnusableCase {"absolute", "/etc/passwd"},
                                         UnusableCase {"dot", "."}, UnusableCase {"dotDot", ".."},
                                         UnusableCase {"empty", ""},
                                         UnusableCase {"nul", QString("a") + QChar(u'\0')}),
                         rowName);

TEST(PlanTransfer, UnusedUnusableAnswerIsHarmless)
{
    // Only the first clash takes an answer; the second answer is never used.
    const TransferPlan plan
        = planTransfer({"/src/a"}, "/dst", {"a"}, {CR::overwrite(), CR::rename("../x")});
    // The overwrite answers the only clash, so "../x" is never checked and nothing throws.
    EXPECT_EQ(plan.operations, (QList<TransferOperation> {{"/src/a", "/dst/a", true}}));
}

TEST(ConflictingSources, AreTheClashingOnesInSourceOrder)
{
    // "/s/x" does not clash, while "/t/b" clashes on the name b even though it comes from another
    // folder. The result keeps source order, not the order of the existing names.
    EXPECT_EQ(conflictingSources({"/s/b", "/s/x", "/s/a", "/t/b"}, {"a", "b"}),
              (QStringList {"/s/b", "/s/a", "/t/b"}));
    EXPECT_EQ(conflictingSources({"/s/A"}, {"a"}), QStringList());
    EXPECT_EQ(conflictingSources({"/s/" + decomposed}, {composed}),
              QStringList {"/s/" + decomposed});
    EXPECT_EQ(conflictingSources({}, {"a"}), QStringList());
}

}  // namespace
