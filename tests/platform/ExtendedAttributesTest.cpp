/*
 * Checks extendedAttributeNames, which reads a file's extended attribute names through a
 * listxattr-shaped call. It asks for the size first, with no buffer, and then reads into a buffer
 * of that size. When the read fails with ERANGE because the list grew, it asks again, giving up
 * after three such failures. Any other failure gives an empty list at once. Names that are not
 * valid UTF-8 are dropped. ScriptedLister plays each of these paths in turn, and the last test
 * uses the real call on a temporary folder.
 */
#include "platform/files/ExtendedAttributes.h"

#include "support/TempTree.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/xattr.h>

namespace {

// A scripted listxattr: each call takes the next answer; a negative answer
// is a failure with that errno. Buffer calls copy `names` in.
struct ScriptedLister {
    // result is what the call returns; error becomes errno only when result is negative.
    struct Answer {
        ssize_t result;
        int error = 0;
    };
    QList<Answer> answers;
    QByteArray names;
    int calls = 0;
    int bufferCalls = 0;

    // The lambda captures this, so the ScriptedLister must outlive the lister it returns.
    AttributeLister lister()
    {
        return [this](const char *, char *buffer, size_t size) -> ssize_t {
            // Calls beyond the script fail with EIO, so asking more often than scripted brings no
            // more data.
            const Answer answer = answers.value(calls++, Answer {-1, EIO});
            if (buffer) {
                ++bufferCalls;
                // The copy is bounded by the caller's buffer size, as a real listxattr would never
                // write past it.
                if (answer.result > 0)
                    std::memcpy(buffer, names.constData(), std::min<size_t>(size, names.size()));
            }
            if (answer.result < 0)
                errno = answer.error;
            return answer.result;
        };
    }
};

// The explicit length keeps the embedded zeros; built from the literal alone, the array would stop
// at the first zero.
const QByteArray twoNames("user.a\0user.b\0", 14);

TEST(ExtendedAttributeNames, SplitsTheListAndDropsNamesThatAreNotUtf8)
{
    // Three names of 7 bytes each, terminators included, make 21; the middle one is not UTF-8.
    ScriptedLister script {{{21}, {21}}, QByteArray("user.a\0user.\xff\0user.c\0", 21)};
    EXPECT_EQ(extendedAttributeNames("/v", script.lister()), QStringList({"user.a", "user.c"}));
}

TEST(ExtendedAttributeNames, NoAttributesMeansNoBufferCall)
{
    ScriptedLister script {{{0}}};
    EXPECT_TRUE(extendedAttributeNames("/v", script.lister()).isEmpty());
    EXPECT_EQ(script.bufferCalls, 0);
}

TEST(ExtendedAttributeNames, AFailedSizeQueryGivesNothing)
{
    ScriptedLister script {{{-1, ENOTSUP}}};
    EXPECT_TRUE(extendedAttributeNames("/v", script.lister()).isEmpty());
    EXPECT_EQ(script.bufferCalls, 0);
}

TEST(ExtendedAttributeNames, AReadFailingOtherwiseThanRangeGivesNothingAtOnce)
{
    // The EIO read ends the work after one buffer call, leaving the last two answers unused.
    ScriptedLister script {{{14}, {-1, EIO}, {14}, {14}}, twoNames};
    EXPECT_TRUE(extendedAttributeNames("/v", script.lister()).isEmpty());
    EXPECT_EQ(script.bufferCalls, 1);
}

TEST(ExtendedAttributeNames, AListThatGrewIsReadAgain)
{
    // The list was 6 bytes when sized and grew, so the read fails with ERANGE. Sizing again gives
    // 14 and the second read succeeds.
    ScriptedLister script {{{6}, {-1, ERANGE}, {14}, {14}}, twoNames};
    EXPECT_EQ(extendedAttributeNames("/v", script.lister()), QStringList({"user.a", "user.b"}));
    EXPECT_EQ(script.bufferCalls, 2);
}

TEST(ExtendedAttributeNames, GivesUpAfterThreeRangeFailures)
{
    // Three rounds each end in ERANGE; the fourth round's answers are never asked for.
    ScriptedLister script {{{6}, {-1, ERANGE}, {6}, {-1, ERANGE}, {6}, {-1, ERANGE}, {14}, {14}},
                           twoNames};
    EXPECT_TRUE(extendedAttributeNames("/v", script.lister()).isEmpty());
    EXPECT_EQ(script.bufferCalls, 3);
}

TEST(ExtendedAttributeNames, ListsARealFolderAndNotTheTargetOfALink)
{
    TempTree tree {{"volume/", ""}};
    const QByteArray folder = QFile::encodeName(tree.path("volume"));
    // The folder gets an attribute of its own; a file system refusing it skips the test instead of
    // failing.
    if (::setxattr(folder.constData(), "user.marrowlight.test", "1", 1, 0) != 0)
        GTEST_SKIP() << "this file system keeps no user attributes";
    EXPECT_TRUE(extendedAttributeNames(folder).contains("user.marrowlight.test"));
    // The link points at that folder, so the attribute being absent through the link shows the
    // link itself is listed, not its target.
    ASSERT_TRUE(QFile::link(tree.path("volume"), tree.path("link")));
    EXPECT_FALSE(extendedAttributeNames(QFile::encodeName(tree.path("link")))
                     .contains("user.marrowlight.test"));
    EXPECT_TRUE(extendedAttributeNames(QFile::encodeName(tree.path("missing"))).isEmpty());
}

}  // namespace
