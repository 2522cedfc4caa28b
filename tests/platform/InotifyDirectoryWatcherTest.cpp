#include "platform/watching/InotifyDirectoryWatcher.h"

#include "platform/files/NativeName.h"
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

// A folder whose name is not valid UTF-8 is watched itself, not the folder
// whose name reads alike.
TEST(InotifyDirectoryWatcher, WatchesAnUndecodableFolderNotItsTwin)
{
    TempTree tree;
    const QByteArray root = NativeName::encode(tree.root());
    const QByteArray own = root + QByteArray("/dir\xfe");
    const QByteArray twin = root + QByteArray("/dir\xef\xbf\xbd");
    ASSERT_EQ(::mkdir(own.constData(), 0700), 0);
    ASSERT_EQ(::mkdir(twin.constData(), 0700), 0);
    InotifyDirectoryWatcher watcher;
    QStringList names;
    const auto watch = watcher.watch(NativeName::decode(own),
                                     [&](const DirectoryChange &change) { names += change.names; });
    ASSERT_NE(watch, nullptr);

    // The twin changes first: watched by mistake, it would be all that is
    // reported.
    const QByteArray twinFile = twin + QByteArray("/twin.txt");
    const QByteArray ownFile = own + QByteArray("/own.txt");
    for (const QByteArray &file : {twinFile, ownFile})
        ::close(::open(file.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600));
    EXPECT_TRUE(QTest::qWaitFor([&] { return names.contains("own.txt"); }, 5000));
    EXPECT_FALSE(names.contains("twin.txt"));
    for (const QByteArray &file : {twinFile, ownFile})
        ::unlink(file.constData());
    for (const QByteArray &folder : {twin, own})
        ::rmdir(folder.constData());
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

// A temporary tree with a watch on one of its folders (the root unless
// named), gathering what the watch reports.
struct WatchedTree {
    TempTree tree;
    InotifyDirectoryWatcher watcher;
    Gathered gathered;
    std::unique_ptr<DirectoryWatch> watch;

    explicit WatchedTree(std::initializer_list<TempTree::Entry> entries = {},
                         const QString &folder = {})
        : tree(entries)
        , watch(watcher.watch(folder.isEmpty() ? tree.root() : tree.path(folder),
                              gathered.onChange()))
    { }
    const DirectoryChange &change() const { return gathered.change; }
};

TEST(InotifyDirectoryWatcher, NamesTheEntriesCreatedRenamedAndDeleted)
{
    WatchedTree watched {{"old.txt", "x"}, {"gone.txt", "x"}};
    ASSERT_NE(watched.watch, nullptr);
    const TempTree &tree = watched.tree;

    tree.addFile("new.txt", "y");
    QFile::rename(tree.path("old.txt"), tree.path("renamed.txt"));
    QFile::remove(tree.path("gone.txt"));
    const QStringList expected {"new.txt", "old.txt", "renamed.txt", "gone.txt"};
    EXPECT_TRUE(QTest::qWaitFor([&] { return watched.change().names.size() >= 4; }, 5000));
    EXPECT_EQ(watched.change().names, expected);
    EXPECT_FALSE(watched.change().wholeFolder);
}

// A file written in place or touched keeps its name but not its size and
// dates: it is named, so a file still being copied in when it was first
// listed shows its final size. The folder's own attributes change no entry.
TEST(InotifyDirectoryWatcher, NamesTheEntriesWrittenOrTouched)
{
    WatchedTree watched {{"log.txt", "x"}, {"photo.jpg", "x"}};
    ASSERT_NE(watched.watch, nullptr);
    const TempTree &tree = watched.tree;

    ASSERT_EQ(::chmod(QFile::encodeName(tree.root()).constData(), 0750), 0);
    tree.addFile("log.txt", "longer now");
    const timespec times[2] = {{1'700'000'000, 0}, {1'700'000'000, 0}};  // as touch sets them
    ASSERT_EQ(
        ::utimensat(AT_FDCWD, QFile::encodeName(tree.path("photo.jpg")).constData(), times, 0), 0);
    const QStringList expected {"log.txt", "photo.jpg"};
    EXPECT_TRUE(QTest::qWaitFor([&] { return watched.change().names.size() >= 2; }, 5000));
    EXPECT_EQ(watched.change().names, expected);
    EXPECT_FALSE(watched.change().wholeFolder);
}

TEST(InotifyDirectoryWatcher, TheFolderItselfGoingChangesTheWholeFolder)
{
    WatchedTree watched({{"folder/file.txt", "x"}}, "folder");
    ASSERT_NE(watched.watch, nullptr);
    QFile::rename(watched.tree.path("folder"), watched.tree.path("moved"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return watched.change().wholeFolder; }, 5000));
}

TEST(InotifyDirectoryWatcher, ANameThatIsNotUtf8ChangesTheWholeFolder)
{
    WatchedTree watched;
    ASSERT_NE(watched.watch, nullptr);
    const QByteArray path = QFile::encodeName(watched.tree.root()) + "/bad-\xff.txt";
    const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_TRUE(QTest::qWaitFor([&] { return watched.change().wholeFolder; }, 5000));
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
    WatchedTree watched;
    ASSERT_NE(watched.watch, nullptr);
    // Nothing is read while the files are made: no event loop runs.
    const QByteArray root = QFile::encodeName(watched.tree.root());
    for (int i = 0; i <= limit; ++i) {
        const QByteArray path = root + "/f" + QByteArray::number(i);
        const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return watched.change().wholeFolder; }, 10'000));
}

}  // namespace
