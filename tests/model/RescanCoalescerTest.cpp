/*
 * Tests how RescanCoalescer queues folders. Each row seeds pending directly, enqueues one path,
 * and compares the whole list, order included. A new path that is already covered is dropped. A
 * new ancestor removes its queued descendants and is appended at the end. The separate test shows
 * that the folder held in inFlight does not filter what enqueue accepts.
 */
#include "model/search/RescanCoalescer.h"
#include "support/LabeledRow.h"

#include <gtest/gtest.h>

namespace {

struct EnqueueCase : LabeledRow {
    QStringList pending;
    QString path;
    QStringList expected;
};

class RescanEnqueue : public testing::TestWithParam<EnqueueCase> { };

TEST_P(RescanEnqueue, NeverHoldsAFolderWithItsAncestor)
{
    const EnqueueCase &c = GetParam();
    RescanCoalescer coalescer;
    // Assigning pending directly lets a row start from any list without going through enqueue.
    coalescer.pending = c.pending;
    coalescer.enqueue(c.path);
    EXPECT_EQ(coalescer.pending, c.expected);
}

// In ancestorReplacesDescendants, "/a" removes "/a/b" and "/a/d", keeps "/c" in place and is
// appended after it, giving {"/c", "/a"}.
INSTANTIATE_TEST_SUITE_P(
    Paths, RescanEnqueue,
    testing::Values(EnqueueCase {"intoEmpty", {}, "/a", {"/a"}},
                    EnqueueCase {"equalIsCovered", {"/a"}, "/a", {"/a"}},
                    EnqueueCase {"childIsCovered", {"/a"}, "/a/b", {"/a"}},
                    EnqueueCase {"siblingWithSamePrefixIsNot", {"/a"}, "/ab", {"/a", "/ab"}},
                    EnqueueCase {
                        "ancestorReplacesDescendants", {"/a/b", "/c", "/a/d"}, "/a", {"/c", "/a"}},
                    EnqueueCase {"ancestorKeepsLookalikes", {"/ab", "/a/b"}, "/a", {"/ab", "/a"}},
                    EnqueueCase {"rootReplacesEverything", {"/a", "/b/c"}, "/", {"/"}},
                    EnqueueCase {"rootCoversEverything", {"/"}, "/x/y", {"/"}},
                    // Two spellings of one accented name are two folders on Linux.
                    EnqueueCase {"spellingsAreDistinct",
                                 {QStringLiteral("/caf\u00e9")},
                                 QStringLiteral("/cafe\u0301"),
                                 {QStringLiteral("/caf\u00e9"), QStringLiteral("/cafe\u0301")}}),
    rowName);

// inFlight is "/a", yet "/a/b" is still queued; enqueuing "/a" afterwards replaces it. inFlight
// itself is left unchanged.
TEST(RescanCoalescer, IgnoresTheFolderInFlight)
{
    RescanCoalescer coalescer;
    coalescer.inFlight = QStringLiteral("/a");
    coalescer.enqueue(QStringLiteral("/a/b"));
    coalescer.enqueue(QStringLiteral("/a"));
    EXPECT_EQ(coalescer.pending, QStringList {"/a"});
    EXPECT_EQ(coalescer.inFlight, QStringLiteral("/a"));
}

}  // namespace
