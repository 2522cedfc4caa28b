/*
 * Tests ChangedFolderWalk, which lists folders under the given roots into a FolderListingStream in
 * batches. It skips names matched by the noise exclusions and, given a nonzero time, lists only
 * folders modified after it. The parameterized test builds a tree with a symbolic link, an
 * excluded node_modules and a file name that is not UTF-8, then compares which folders were listed
 * and their entries. Other tests walk a tree deeper than the path limit against find, and walk a
 * root that is itself a link.
 */
#include "services/watching/ChangedFolderWalk.h"

#include "support/BlockingStreamReader.h"
#include "support/DeepTree.h"
#include "support/LabeledRow.h"
#include "support/TempTree.h"

#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Nanoseconds per second; times are handled as nanoseconds since the epoch.
constexpr quint64 kSecond = 1'000'000'000;

quint64 wallClockNow()
{
    return quint64(std::chrono::duration_cast<std::chrono::nanoseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count());
}

// Sets both access and modification time to at, split into seconds and nanoseconds. For example,
// 3'500'000'000 gives {3, 500000000}.
void setModified(const QString &path, quint64 at)
{
    const timespec time {time_t(at / kSecond), long(at % kSecond)};
    const timespec times[2] = {time, time};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// Folder (relative, "" for the root) -> its listed names, a folder's with "/".
using Listed = std::map<QString, QStringList>;

struct WalkCase : LabeledRow {
    bool everything;  // compare from time 0, else only the folders set to a later time
    Listed expected;
};

class ChangedFolderWalkTest : public testing::TestWithParam<WalkCase> { };

TEST_P(ChangedFolderWalkTest, ListsTheChangedFoldersByTheCrawlersRules)
{
    const WalkCase &c = GetParam();
    TempTree tree {{"a/1.txt", ""}, {"a/b/2.txt", ""}, {"c/3.txt", ""}, {"node_modules/4.js", ""}};
    ASSERT_TRUE(QFile::link(tree.path("a"), tree.path("link")));
    // A name that is not UTF-8 cannot be told apart from another once decoded.
    const QByteArray badName = QFile::encodeName(tree.path("a/b")) + "/\xff.txt";
    // Created from raw bytes through open, since the name cannot go through a QString.
    const int fd = ::open(badName.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // The walk's moment lies after every time the tree got from the clock.
    const quint64 since = wallClockNow() + 10 * kSecond;
    for (const char *changed : {"", "a/b", "node_modules"})
        setModified(tree.path(changed), since + kSecond);

    auto stream = FolderListingStream::create(1000);
    ChangedFolderWalk::Options options;
    options.batchEntries = 1;
    ChangedFolderWalk({tree.root()}, NoiseExclusionMatcher::compile({"node_modules"}),
                      c.everything ? 0 : since, options)
        .run(*stream);

    Listed listed;
    QStringList order;
    while (std::optional<FolderListingBatch> batch = takeBlocking(*stream)) {
        for (const FolderListing &listing : *batch) {
            // Strips the root and its slash: the root becomes "" and root/a/b becomes "a/b".
            const QString folder = listing.path.mid(tree.root().size() + 1);
            QStringList names;
            for (const RawEntry &entry : listing.entries) {
                // Each entry's url must be its folder's path joined with its name.
                EXPECT_EQ(entry.url, listing.path + '/' + entry.name);
                names.append(entry.name + (entry.isDirectory ? "/" : ""));
            }
            names.sort();
            listed[folder] = names;
            order.append(folder);
        }
    }
    // In both cases a/b lists only 2.txt, without the non-UTF-8 name. "link" is listed as a
    // non-folder and is not entered. node_modules appears among the root's names but is never
    // listed itself, even though it changed.
    EXPECT_EQ(listed, c.expected);
    if (c.everything) {
        // With everything listed, a parent's listing comes before its child's.
        EXPECT_LT(order.indexOf("a"), order.indexOf("a/b"));  // parents first
    }
}

INSTANTIATE_TEST_SUITE_P(Walks, ChangedFolderWalkTest,
                         testing::Values(WalkCase {"changedSince",
                                                   false,
                                                   {{"", {"a/", "c/", "link", "node_modules/"}},
                                                    {"a/b", {"2.txt"}}}},
                                         WalkCase {"everything",
                                                   true,
                                                   {{"", {"a/", "c/", "link", "node_modules/"}},
                                                    {"a", {"1.txt", "b/"}},
                                                    {"a/b", {"2.txt"}},
                                                    {"c", {"3.txt"}}}}),
                         rowName);

TEST(ChangedFolderWalk, WalksATreeDeeperThanThePathLimitAsFindDoes)
{
    const DeepTree tree;
    auto stream = FolderListingStream::create(1000);
    ChangedFolderWalk({tree.root()}, {}, 0).run(*stream);
    QSet<QString> listed;
    while (std::optional<FolderListingBatch> batch = takeBlocking(*stream)) {
        for (const FolderListing &listing : *batch) {
            for (const RawEntry &entry : listing.entries)
                listed.insert(entry.url.mid(tree.root().size() + 1)
                              + (entry.isDirectory ? "/" : ""));
        }
    }
    // The walk must find the same entries as find and as the tree's own expectation.
    EXPECT_EQ(listed, findBelow(tree.root()));
    EXPECT_EQ(listed, tree.expected());
}

TEST(ChangedFolderWalk, ARootGivenAsALinkIsWalked)
{
    TempTree tree {{"real/x", ""}};
    ASSERT_TRUE(QFile::link(tree.path("real"), tree.path("link")));
    auto stream = FolderListingStream::create(1000);
    // Given a link as the root, the listing keeps the link's path, and the stream ends after a
    // single batch.
    ChangedFolderWalk({tree.path("link")}, {}, 0).run(*stream);
    const std::optional<FolderListingBatch> batch = takeBlocking(*stream);
    ASSERT_TRUE(batch);
    EXPECT_EQ(*batch,
              FolderListingBatch({{tree.path("link"), {{tree.path("link/x"), "x", false}}}}));
    EXPECT_EQ(takeBlocking(*stream), std::nullopt);
}

}  // namespace
