#include "platform/watching/InotifyDirectoryWatcher.h"

#include "support/TempTree.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    const auto watch = watcher.watch(tree.root(), [&](const DirectoryChange &) { ++changes; });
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
    EXPECT_EQ(watcher.watch(tree.path("missing"), [](const DirectoryChange &) {}), nullptr);
    EXPECT_EQ(watcher.watch(tree.path("file.txt"), [](const DirectoryChange &) {}),
              nullptr);  // not a folder
}

TEST(InotifyDirectoryWatcher, EndingAWatchClosesItsDescriptor)
{
    TempTree tree;
    InotifyDirectoryWatcher watcher;
    const qsizetype before = openDescriptors();
    auto watch = watcher.watch(tree.root(), [](const DirectoryChange &) {});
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
    watch = watcher.watch(tree.root(), [&](const DirectoryChange &) {
        called = true;
        watch.reset();
    });
    tree.addFile("a.txt", "x");
    EXPECT_TRUE(QTest::qWaitFor([&] { return called; }, 5000));
    EXPECT_EQ(watch, nullptr);
}

// The names of one change, gathered over the batches that report it.
struct Gathered {
    DirectoryChange change;
    DirectoryWatcher::OnChange onChange()
    {
        return [this](const DirectoryChange &batch) { change.merge(batch); };
    }
};

TEST(InotifyDirectoryWatcher, NamesTheEntriesCreatedRenamedAndDeleted)
{
    TempTree tree {{"old.txt", "x"}, {"gone.txt", "x"}};
    InotifyDirectoryWatcher watcher;
    Gathered gathered;
    const auto watch = watcher.watch(tree.root(), gathered.onChange());
    ASSERT_NE(watch, nullptr);

    tree.addFile("new.txt", "y");
    QFile::rename(tree.path("old.txt"), tree.path("renamed.txt"));
    QFile::remove(tree.path("gone.txt"));
    const QStringList expected {"new.txt", "old.txt", "renamed.txt", "gone.txt"};
    EXPECT_TRUE(QTest::qWaitFor([&] { return gathered.change.names.size() >= 4; }, 5000));
    EXPECT_EQ(gathered.change.names, expected);
    EXPECT_FALSE(gathered.change.wholeFolder);
}

// A file written in place or touched keeps its name but not its size and
// dates: it is named, so a file still being copied in when it was first
// listed shows its final size. The folder's own attributes change no entry.
TEST(InotifyDirectoryWatcher, NamesTheEntriesWrittenOrTouched)
{
    TempTree tree {{"log.txt", "x"}, {"photo.jpg", "x"}};
    InotifyDirectoryWatcher watcher;
    Gathered gathered;
    const auto watch = watcher.watch(tree.root(), gathered.onChange());
    ASSERT_NE(watch, nullptr);

    ASSERT_EQ(::chmod(QFile::encodeName(tree.root()).constData(), 0750), 0);
    tree.addFile("log.txt", "longer now");
    const timespec times[2] = {{1'700'000'000, 0}, {1'700'000'000, 0}};  // as touch sets them
    ASSERT_EQ(
        ::utimensat(AT_FDCWD, QFile::encodeName(tree.path("photo.jpg")).constData(), times, 0), 0);
    const QStringList expected {"log.txt", "photo.jpg"};
    EXPECT_TRUE(QTest::qWaitFor([&] { return gathered.change.names.size() >= 2; }, 5000));
    EXPECT_EQ(gathered.change.names, expected);
    EXPECT_FALSE(gathered.change.wholeFolder);
}

TEST(InotifyDirectoryWatcher, TheFolderItselfGoingChangesTheWholeFolder)
{
    TempTree tree {{"folder/file.txt", "x"}};
    InotifyDirectoryWatcher watcher;
    Gathered gathered;
    const auto watch = watcher.watch(tree.path("folder"), gathered.onChange());
    ASSERT_NE(watch, nullptr);
    QFile::rename(tree.path("folder"), tree.path("moved"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return gathered.change.wholeFolder; }, 5000));
}

TEST(InotifyDirectoryWatcher, ANameThatIsNotUtf8ChangesTheWholeFolder)
{
    TempTree tree;
    InotifyDirectoryWatcher watcher;
    Gathered gathered;
    const auto watch = watcher.watch(tree.root(), gathered.onChange());
    ASSERT_NE(watch, nullptr);
    const QByteArray path = QFile::encodeName(tree.root()) + "/bad-\xff.txt";
    const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_TRUE(QTest::qWaitFor([&] { return gathered.change.wholeFolder; }, 5000));
}

// More events than the kernel queues for a watch before it is read: the
// queue overflows and the names no longer tell what changed.
TEST(InotifyDirectoryWatcher, ALostQueueChangesTheWholeFolder)
{
    QFile limitFile(QStringLiteral("/proc/sys/fs/inotify/max_queued_events"));
    ASSERT_TRUE(limitFile.open(QIODevice::ReadOnly));
    const int limit = limitFile.readAll().trimmed().toInt();
    if (limit <= 0 || limit > 100'000)
        GTEST_SKIP() << "a queue of " << limit << " events takes too long to fill";
    TempTree tree;
    InotifyDirectoryWatcher watcher;
    Gathered gathered;
    const auto watch = watcher.watch(tree.root(), gathered.onChange());
    ASSERT_NE(watch, nullptr);
    // Nothing is read while the files are made: no event loop runs.
    const QByteArray root = QFile::encodeName(tree.root());
    for (int i = 0; i <= limit; ++i) {
        const QByteArray path = root + "/f" + QByteArray::number(i);
        const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return gathered.change.wholeFolder; }, 10'000));
}

}  // namespace
