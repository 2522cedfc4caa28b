#include "platform/watching/InotifyDirectoryWatcher.h"

#include "support/TempTree.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

qsizetype openDescriptors()
{
    return QDir(QStringLiteral("/proc/self/fd"))
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
        .size();
}

// Each waits on the event loop for the change to be delivered, not for time.
TEST(InotifyDirectoryWatcher, ReportsEntriesCreatedRenamedAndDeleted)
{
    TempTree tree {{"old.txt", "x"}};
    InotifyDirectoryWatcher watcher;
    int changes = 0;
    const auto watch = watcher.watch(tree.root(), [&] { ++changes; });
    ASSERT_NE(watch, nullptr);

    tree.addFile("new.txt", "y");
    EXPECT_TRUE(QTest::qWaitFor([&] { return changes > 0; }, 5000));
    changes = 0;
    QFile::rename(tree.path("old.txt"), tree.path("renamed.txt"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return changes > 0; }, 5000));
    changes = 0;
    QFile::remove(tree.path("new.txt"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return changes > 0; }, 5000));
}

TEST(InotifyDirectoryWatcher, AMissingFolderCannotBeWatched)
{
    TempTree tree {{"file.txt", "x"}};
    InotifyDirectoryWatcher watcher;
    EXPECT_EQ(watcher.watch(tree.path("missing"), [] {}), nullptr);
    EXPECT_EQ(watcher.watch(tree.path("file.txt"), [] {}), nullptr);  // not a folder
}

TEST(InotifyDirectoryWatcher, EndingAWatchClosesItsDescriptor)
{
    TempTree tree;
    InotifyDirectoryWatcher watcher;
    const qsizetype before = openDescriptors();
    auto watch = watcher.watch(tree.root(), [] {});
    ASSERT_NE(watch, nullptr);
    EXPECT_EQ(openDescriptors(), before + 1);
    watch.reset();
    EXPECT_EQ(openDescriptors(), before);
}

TEST(InotifyDirectoryWatcher, TheCallbackMayEndItsOwnWatch)
{
    TempTree tree;
    InotifyDirectoryWatcher watcher;
    std::unique_ptr<DirectoryWatch> watch;
    bool called = false;
    watch = watcher.watch(tree.root(), [&] {
        called = true;
        watch.reset();
    });
    tree.addFile("a.txt", "x");
    EXPECT_TRUE(QTest::qWaitFor([&] { return called; }, 5000));
    EXPECT_EQ(watch, nullptr);
}

}  // namespace
