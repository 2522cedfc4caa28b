#include "FileSearchStoreFixture.h"

#include "model/files/Paths.h"
#include "platform/files/Subfolders.h"
#include "services/watching/RecursiveFSWatcher.h"
#include "support/IndexChangePrinter.h"
#include "support/IndexChanges.h"
#include "support/InjectingInotify.h"
#include "support/LabeledRow.h"
#include "support/RefusingFolderOpener.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

using Entries = std::vector<TempTree::Entry>;

quint64 wallClockNow()
{
    return quint64(std::chrono::duration_cast<std::chrono::nanoseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count());
}

constexpr quint64 kSecond = 1'000'000'000;

// Sets the modification time of `path` (nanoseconds since the epoch), as a
// change made at that moment would have.
void setModified(const QString &path, quint64 at)
{
    const timespec time {time_t(at / kSecond), long(at % kSecond)};
    const timespec times[2] = {time, time};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

bool moveItem(const TempTree &tree, const QString &from, const QString &to)
{
    return ::rename(QFile::encodeName(tree.path(from)).constData(),
                    QFile::encodeName(tree.path(to)).constData())
        == 0;
}

void removeItem(const TempTree &tree, const QString &relative)
{
    const QString path = tree.path(relative);
    if (QFileInfo(path).isDir())
        ASSERT_TRUE(QDir(path).removeRecursively());
    else
        ASSERT_TRUE(QFile::remove(path));
}

QStringList relativePaths(const QString &root, const QStringList &paths)
{
    QStringList relative;
    for (const QString &path : paths) {
        if (path != root && isPathUnder(path, root, PathComparison::exact))
            relative.append(path.mid(root.size() + 1));
    }
    relative.sort();
    return relative;
}

// Every path below the root of `tree`, relative to it, in text order.
QStringList diskPaths(const TempTree &tree)
{
    QStringList paths;
    QDirIterator it(tree.root(),
                    QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths.append(it.next());
    return relativePaths(tree.root(), paths);
}

// The index's and the database's view of a tree on disk, both checked
// against the disk after every step of a test.
class Freshness : public FileSearchStoreTest {
protected:
    void SetUp() override
    {
        realCrawl = true;
        eagerRoots = {disk.root()};
    }

    void fill(const Entries &entries) { disk.add(entries); }

    // The live (not tombstoned) paths of the index below `root`.
    QStringList livePaths(const QString &root)
    {
        const QStringList all = readIndex(*store, [](SearchIndex &index) {
            QStringList paths;
            for (qint32 id = 0; id < index.entryCount(); ++id) {
                if (!index.isTombstoned(id))
                    paths.append(index.path(id));
            }
            return paths;
        });
        return relativePaths(root, all);
    }
    QStringList livePaths() { return livePaths(disk.root()); }
    QStringList storedPaths(const QString &root) const
    {
        return relativePaths(root, FileSearchStoreTest::storedPaths());
    }
    QStringList storedPaths() const { return storedPaths(disk.root()); }

    // Hands a batch to the store as the watcher would, from its thread's
    // side, and waits until it is applied.
    void deliver(const QList<IndexChange> &changes, quint64 eventId)
    {
        ASSERT_TRUE(watcher->onBatch) << "the watcher was not started";
        watcher->onBatch(changes, eventId);
        settle();
    }
    // Waits until everything handed to the store so far is applied.
    void settle()
    {
        bool reached = false;
        QMetaObject::invokeMethod(
            store.get(), [&reached] { reached = true; }, Qt::QueuedConnection);
        ASSERT_TRUE(waitUntil([&] { return reached && !store->freshness().isApplyingChanges(); }));
    }

    std::optional<quint64> storedCheckpoint() const
    {
        return SearchIndexDatabase(databaseFile).loadCheckpoints().value("primary");
    }

    // The watcher that reads the kernel's events, handing out each change at
    // once; `realWatcherMade` is the last one made.
    std::function<std::unique_ptr<FreshnessWatching>()> realWatcher = [this] {
        RecursiveFSWatcher::Options options;
        options.latency = 0ms;
        auto made = std::make_unique<RecursiveFSWatcher>(options);
        realWatcherMade = made.get();
        return made;
    };
    RecursiveFSWatcher *realWatcherMade = nullptr;

    TempTree disk;
};

// One scenario: the tree before, what happens on disk, and the batches the
// watcher reports for it.
struct BatchCase : LabeledRow {
    Entries before;
    std::function<void(const TempTree &)> act;
    std::vector<ChangeSpecs> batches;
};

class BatchesOnDisk
    : public Freshness
    , public testing::WithParamInterface<BatchCase> { };

TEST_P(BatchesOnDisk, LeaveTheIndexAndTheDatabaseAsTheDiskIs)
{
    const BatchCase &c = GetParam();
    fill(c.before);
    makeStore();
    startUp();
    ASSERT_EQ(livePaths(), diskPaths(disk));

    c.act(disk);
    quint64 eventId = 1000;
    for (const ChangeSpecs &batch : c.batches)
        deliver(changesAt(disk.root(), batch), ++eventId);

    EXPECT_EQ(livePaths(), diskPaths(disk));
    EXPECT_EQ(storedPaths(), diskPaths(disk));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, BatchesOnDisk,
    testing::Values(
        BatchCase {"fileCreated",
                   {{"a/", ""}},
                   [](const TempTree &t) { t.addFile("a/new.txt"); },
                   {{{"a/new.txt", "created"}}}},
        BatchCase {"fileDeleted",
                   {{"a/x.txt", ""}, {"a/y.txt", ""}},
                   [](const TempTree &t) { removeItem(t, "a/x.txt"); },
                   {{{"a/x.txt", "removed"}}}},
        BatchCase {"fileRenamed",
                   {{"a/x.txt", ""}},
                   [](const TempTree &t) { moveItem(t, "a/x.txt", "a/y.txt"); },
                   {{{"a/x.txt", "renamed"}, {"a/y.txt", "renamed"}}}},
        // The folder's contents arrive without events of their own: the
        // rescan finds them.
        BatchCase {"folderCreatedWithContents",
                   {},
                   [](const TempTree &t) {
                       t.addFile("n/1.txt");
                       t.addFile("n/deep/2.txt");
                   },
                   {{{"n", "created dir"}, {"n", "rescan"}}}},
        BatchCase {"folderDeletedWithContents",
                   {{"d/1.txt", ""}, {"d/e/2.txt", ""}, {"keep.txt", ""}},
                   [](const TempTree &t) { removeItem(t, "d"); },
                   {{{"d", "removed dir"}}}},
        BatchCase {"folderRenamed",
                   {{"d/1.txt", ""}, {"d/e/2.txt", ""}},
                   [](const TempTree &t) { moveItem(t, "d", "f"); },
                   {{{"d", "renamed dir"}, {"f", "renamed dir"}, {"f", "rescan"}}}},
        // The old names under the folder were tombstoned; found again by
        // the rescan they must be searchable.
        BatchCase {"folderRecreatedUnderItsOldName",
                   {{"d/1.txt", ""}, {"d/2.txt", ""}},
                   [](const TempTree &t) {
                       removeItem(t, "d");
                       t.addFile("d/1.txt");
                   },
                   {{{"d", "removed dir"}}, {{"d", "created dir"}, {"d", "rescan"}}}},
        // Deleting one folder takes exactly its rows: not those of folders
        // whose names a LIKE pattern would confuse with it.
        BatchCase {"lookAlikeFolderNames",
                   {{"a_c/1", ""}, {"abc/1", ""}, {"a%c/1", ""}, {"A_C/1", ""}, {"a_cd/1", ""}},
                   [](const TempTree &t) { removeItem(t, "a_c"); },
                   {{{"a_c", "removed dir"}}}},
        // Created and removed within one batch: what is there now decides.
        BatchCase {"createdAndRemovedOfAnItemGone",
                   {{"a/", ""}},
                   [](const TempTree &) {},
                   {{{"a/ghost.txt", "created removed"}}}},
        BatchCase {"createdAndRemovedOfAnItemThere",
                   {{"a/", ""}},
                   [](const TempTree &t) { t.addFile("a/here.txt"); },
                   {{{"a/here.txt", "created removed"}}}},
        // A rename that left something at the path is an insertion, whatever
        // else the change says.
        BatchCase {"renamedOverWithRemovedFlag",
                   {{"a/old.txt", ""}},
                   [](const TempTree &t) { moveItem(t, "a/old.txt", "a/new.txt"); },
                   {{{"a/old.txt", "renamed removed"}, {"a/new.txt", "renamed removed"}}}},
        // A dangling symbolic link is an item too.
        BatchCase {"danglingLinkRenamedIn",
                   {{"a/", ""}},
                   [](const TempTree &t) { QFile::link(t.path("nowhere"), t.path("a/link")); },
                   {{{"a/link", "renamed"}}}}),
    rowName);

// A batch is searchable once the index has it, while its rows may still
// wait for the database; the changes count as being applied until they are
// written too.
TEST_F(Freshness, BatchesReachTheIndexBeforeTheirRowsAndAreAppliedOnceBothHaveThem)
{
    fill({{"a/old.txt", ""}});
    makeStore();
    startUp();
    settle();
    std::promise<void> release;
    auto hold = store->index().database()->run(
        [held = release.get_future().share()](SearchIndexDatabase &) { held.wait(); });
    QCoro::Task<> holding
        = [](auto job) -> QCoro::Task<> { co_await std::move(job); }(std::move(hold));

    // The second batch does not wait for the first one's rows either.
    disk.addFile("a/new.txt");
    watcher->onBatch(changesAt(disk.root(), {{"a/new.txt", "created"}}), 2000);
    disk.addFile("a/newer.txt");
    watcher->onBatch(changesAt(disk.root(), {{"a/newer.txt", "created"}}), 2001);
    ASSERT_TRUE(waitUntil([&] { return livePaths() == diskPaths(disk); }));
    EXPECT_TRUE(store->freshness().isApplyingChanges());
    EXPECT_EQ(storedPaths(), (QStringList {"a", "a/old.txt"}));

    release.set_value();
    settle();
    EXPECT_EQ(storedPaths(), diskPaths(disk));
}

// A batch large enough to be checked in parts on several threads: every
// part's decisions arrive, in order, whichever part an item falls in.
TEST_F(Freshness, ALargeBatchOfRenamesIsDecidedWhole)
{
    fill({{"a/", ""}});
    makeStore();
    startUp();
    settle();
    constexpr int count = 40'000;
    QList<IndexChange> changes;
    for (int i = 0; i < count; ++i) {
        IndexChange change;
        change.path = disk.path(QStringLiteral("a/gone-%1").arg(i));
        change.renamed = true;
        changes.append(change);
    }
    // Moved in: one item every 5,000 changes, and the last, so every part
    // holds some.
    std::vector<int> movedIn;
    for (int at = 0; at < count; at += 5'000)
        movedIn.push_back(at);
    movedIn.push_back(count - 1);
    for (const int at : movedIn) {
        const QString name = QStringLiteral("a/here-%1").arg(at);
        disk.addFile(name);
        changes[at].path = disk.path(name);
    }
    deliver(changes, 2000);
    EXPECT_EQ(livePaths(), diskPaths(disk));
    EXPECT_EQ(storedPaths(), diskPaths(disk));
}

TEST_F(Freshness, TheWatcherStartsOnTheRootsFromTheSavedCheckpoint)
{
    SearchIndexDatabase(databaseFile).saveCheckpoint("primary", 4242);
    makeStore();
    startUp();
    EXPECT_EQ(watcher->starts, QList<QStringList> {eagerRoots});
    EXPECT_EQ(watcher->sinces, QList<quint64> {4242});
}

// A folder renamed, then changed under its new name, with the watcher that
// reads the kernel's events.
TEST_F(Freshness, ARenamedFolderIsFollowedUnderItsNewPathAlsoAfterARestart)
{
    fill({{"d/1.txt", ""}, {"d/e/2.txt", ""}});
    makeWatcher = realWatcher;
    makeStore();
    startUp();
    realWatcherMade->waitUntilWatching();

    ASSERT_TRUE(moveItem(disk, "d", "f"));
    ASSERT_TRUE(waitUntil([&] { return livePaths() == diskPaths(disk); }));
    disk.addFile("f/e/3.txt");
    ASSERT_TRUE(waitUntil([&] { return livePaths() == diskPaths(disk); }));
    settle();
    EXPECT_EQ(storedPaths(), diskPaths(disk));
    EXPECT_EQ(search("3.txt"), QStringList {disk.path("f/e/3.txt")});

    await(store->flushPendingCheckpoint());
    makeWatcher = nullptr;
    makeStore();
    startUp();
    ASSERT_TRUE(store->building().didWarmLoad());
    EXPECT_EQ(search("1.txt"), QStringList {disk.path("f/1.txt")});
    EXPECT_EQ(search("2.txt"), QStringList {disk.path("f/e/2.txt")});
    EXPECT_EQ(livePaths(), diskPaths(disk));
}

// A file made in a folder just before the folder's watch is in place sends
// no event: only a catch-up that looks at the folder afterwards finds it.
TEST_F(Freshness, TheCatchUpLooksAtTheFoldersOnceTheirWatchesArePlaced)
{
    fill({{"old.txt", ""}});
    std::atomic<bool> caughtUpBeforeTheWatch = false;
    makeWatcher = [&] {
        RecursiveFSWatcher::Options options;
        options.latency = 0ms;
        options.openInotify = [&]() -> std::unique_ptr<Inotify> {
            auto made = std::make_unique<InjectingInotify>();
            made->refuse = [&, root = QFile::encodeName(disk.root())](const QByteArray &path) {
                if (path != root)
                    return 0;
                disk.addFile("late.txt");
                // A catch-up that started without waiting for the watches
                // starts at once; one that waits never does before this ends.
                // Waited for briefly: it must not happen at all.
                QElapsedTimer waited;
                waited.start();
                while (catchUpsBegun == 0 && waited.elapsed() < 500)
                    std::this_thread::yield();
                caughtUpBeforeTheWatch = catchUpsBegun > 0;
                return 0;
            };
            return made;
        };
        return std::make_unique<RecursiveFSWatcher>(options);
    };
    makeStore();
    startUp();
    EXPECT_FALSE(caughtUpBeforeTheWatch);
    EXPECT_EQ(search("late.txt"), QStringList {disk.path("late.txt")});
}

// A folder made with files already in it: they send no events of their own,
// as they were made before the folder's watch, yet they are findable with the
// batch that reports the folder, before its rescan has read it. The rescan
// then leaves one entry and one row for each.
TEST_F(Freshness, TheEntriesOfANewFolderAreFindableBeforeItsRescan)
{
    fill({{"old.txt", ""}});
    const QString made = disk.path("new");
    makeWatcher = [&] {
        RecursiveFSWatcher::Options options;
        options.latency = 0ms;
        options.openInotify = [&]() -> std::unique_ptr<Inotify> {
            auto inotify = std::make_unique<InjectingInotify>();
            inotify->refuse = [&, folder = QFile::encodeName(made)](const QByteArray &path) {
                if (path == folder)
                    disk.add({{"new/a.txt", ""}, {"new/sub/b.txt", ""}});
                return 0;
            };
            return inotify;
        };
        return std::make_unique<RecursiveFSWatcher>(options);
    };
    // The rescan of the new folder waits until the test has looked (at the
    // end at the latest, so that no crawl waits forever).
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    auto releaseAtTheEnd = qScopeGuard([&release] { release.set_value(); });
    openFolder
        = [made, released](const OpenFolder *parent, const QByteArray &name, const QString &path) {
              if (path == made)
                  released.wait();
              return openWalkedFolder(parent, name);
          };
    makeStore();
    startUp();

    ASSERT_TRUE(QDir().mkdir(made));
    ASSERT_TRUE(waitUntil([&] { return !search("b.txt").isEmpty(); }));
    EXPECT_EQ(search("a.txt"), QStringList {disk.path("new/a.txt")});
    EXPECT_EQ(livePaths(), diskPaths(disk));

    releaseAtTheEnd.dismiss();
    release.set_value();
    settle();
    EXPECT_EQ(livePaths(), diskPaths(disk));
    EXPECT_EQ(storedPaths(), diskPaths(disk));
    EXPECT_EQ(search("b.txt"), QStringList {disk.path("new/sub/b.txt")});
}

// A new folder holding more entries than the watcher reports: the rescan it
// is followed by makes the others findable.
TEST_F(Freshness, TheEntriesOfANewFolderBeyondThoseReportedAreFoundByItsRescan)
{
    const QString made = disk.path("new");
    makeWatcher = [&] {
        RecursiveFSWatcher::Options options;
        options.latency = 0ms;
        options.reportBudget = 2;
        options.openInotify = [&]() -> std::unique_ptr<Inotify> {
            auto inotify = std::make_unique<InjectingInotify>();
            inotify->refuse = [&, folder = QFile::encodeName(made)](const QByteArray &path) {
                if (path == folder)
                    disk.add({{"new/1.txt", ""},
                              {"new/2.txt", ""},
                              {"new/3.txt", ""},
                              {"new/sub/4.txt", ""},
                              {"new/sub/5.txt", ""}});
                return 0;
            };
            return inotify;
        };
        return std::make_unique<RecursiveFSWatcher>(options);
    };
    makeStore();
    startUp();

    ASSERT_TRUE(QDir().mkdir(made));
    ASSERT_TRUE(waitUntil([&] { return livePaths() == diskPaths(disk); }));
    settle();
    EXPECT_EQ(storedPaths(), diskPaths(disk));
    EXPECT_EQ(search("5.txt"), QStringList {disk.path("new/sub/5.txt")});
}

// Names that are not valid UTF-8, made while the program runs, with the
// watcher that reads the kernel's events: like the crawl, the events leave
// them out, also below a folder so named and in a folder moved in whole.
// Decoded with U+FFFD they would be hits for places that do not exist.
TEST_F(Freshness, NamesThatAreNotUtf8NeverBecomeEntriesOrRows)
{
    fill({{"old.txt", ""}});
    TempTree outside {{"pack/zqxgoodinner.txt", ""}};
    outside.addRawFile("pack/zqxbadinner\xff.txt");
    outside.addRawFolder("zqxbadmoved\xff");
    outside.addRawFile("zqxbadmoved\xff/zqxmovedinner.txt");
    makeWatcher = realWatcher;
    makeStore();
    startUp();
    realWatcherMade->waitUntilWatching();

    disk.addRawFile("zqxbad\xfe\xfflive.txt");
    disk.addRawFolder("zqxbaddir\xff");
    disk.addRawFile("zqxbaddir\xff/zqxinner.txt");
    for (const QByteArray name : {"pack", "zqxbadmoved\xff"})
        ASSERT_EQ(::rename(outside.rawPath(name).constData(), disk.rawPath(name).constData()), 0);
    disk.addFile("zqxmarker.txt");
    // The last change, and the rescan of the folder moved in, applied.
    ASSERT_TRUE(waitUntil(
        [&] { return !search("zqxmarker").isEmpty() && !search("zqxgoodinner").isEmpty(); }));
    settle();

    const QStringList expected {"old.txt", "pack", "pack/zqxgoodinner.txt", "zqxmarker.txt"};
    EXPECT_EQ(livePaths(), expected);
    EXPECT_EQ(storedPaths(), expected);
    EXPECT_EQ(search("zqxbad"), QStringList());
    EXPECT_EQ(search("inner"), QStringList {disk.path("pack/zqxgoodinner.txt")});
}

// A lost event queue: the watcher asks for a rescan of every root, and each
// rescan makes the index and the database hold what is on disk, also below a
// folder whose changes were never reported.
TEST_F(Freshness, AnOverflowRescansEveryRoot)
{
    TempTree second {{"b/kept.txt", ""}};
    fill({{"unseen/old.txt", ""}, {"seen.txt", ""}});
    eagerRoots = {disk.root(), second.root()};
    InjectingInotify *inotify = nullptr;
    RecursiveFSWatcher *real = nullptr;
    makeWatcher = [&] {
        RecursiveFSWatcher::Options options;
        options.latency = 0ms;
        options.openInotify = [&]() -> std::unique_ptr<Inotify> {
            auto made = std::make_unique<InjectingInotify>();
            made->refuse = [unseen = QFile::encodeName(disk.path("unseen"))](const QByteArray &p) {
                return p == unseen ? ENOSPC : 0;
            };
            inotify = made.get();
            return made;
        };
        auto made = std::make_unique<RecursiveFSWatcher>(options);
        real = made.get();
        return made;
    };
    makeStore();
    startUp();
    real->waitUntilWatching();
    crawl.calls.clear();

    disk.addFile("unseen/new.txt");
    removeItem(disk, "unseen/old.txt");
    inotify->inject({{-1, IN_Q_OVERFLOW, 0, {}}});
    ASSERT_TRUE(waitUntil([&] { return crawl.calls.size() >= 2; }));
    settle();

    EXPECT_EQ(crawl.crawledRoots(), (QStringList {disk.root(), second.root()}));
    EXPECT_EQ(livePaths(), diskPaths(disk));
    EXPECT_EQ(storedPaths(), diskPaths(disk));
    EXPECT_EQ(livePaths(second.root()), diskPaths(second));
    EXPECT_EQ(storedPaths(second.root()), diskPaths(second));
}

// A rescan that cannot read a folder leaves what the index and the database
// hold below it as it was, files gone meanwhile included; a folder deleted
// still loses its entries.
struct UnreadableRescanCase : LabeledRow {
    const char *refused;  // relative to the disk's root
    int error;
    QStringList expected;
};

class UnreadableRescan
    : public Freshness
    , public testing::WithParamInterface<UnreadableRescanCase> { };

TEST_P(UnreadableRescan, KeepsTheEntriesBelowWhatItCouldNotRead)
{
    const UnreadableRescanCase &c = GetParam();
    fill({{"top/kept/a.txt", ""},
          {"top/kept/b.txt", ""},
          {"top/gone/c.txt", ""},
          {"top/old.txt", ""},
          {"top/other.txt", ""}});
    makeStore();
    startUp();
    removeItem(disk, "top/kept/b.txt");
    removeItem(disk, "top/gone");
    removeItem(disk, "top/old.txt");
    openFolder = refusingFolderOpener(disk.path(c.refused), c.error);

    deliver(changesAt(disk.root(), {{"top", "rescan"}}), 5000);

    EXPECT_EQ(livePaths(), c.expected);
    EXPECT_EQ(storedPaths(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, UnreadableRescan,
    testing::Values(
        UnreadableRescanCase {
            "subfolderRefused",
            "top/kept",
            EACCES,
            {"top", "top/kept", "top/kept/a.txt", "top/kept/b.txt", "top/other.txt"}},
        UnreadableRescanCase {
            "subfolderOutOfDescriptors",
            "top/kept",
            EMFILE,
            {"top", "top/kept", "top/kept/a.txt", "top/kept/b.txt", "top/other.txt"}},
        UnreadableRescanCase {"rescannedFolderRefused",
                              "top",
                              EACCES,
                              {"top", "top/gone", "top/gone/c.txt", "top/kept", "top/kept/a.txt",
                               "top/kept/b.txt", "top/old.txt", "top/other.txt"}},
        UnreadableRescanCase {"rescannedFolderOutOfDescriptors",
                              "top",
                              ENFILE,
                              {"top", "top/gone", "top/gone/c.txt", "top/kept", "top/kept/a.txt",
                               "top/kept/b.txt", "top/old.txt", "top/other.txt"}},
        UnreadableRescanCase {"nothingRefused",
                              "elsewhere",
                              EACCES,
                              {"top", "top/kept", "top/kept/a.txt", "top/other.txt"}}),
    rowName);

// What changed while the program was not running is found by the folders'
// times. The checkpoint lies 5 s ahead of the test's clock, so that the
// folders the test made first count as older than it.
struct CatchUpCase : LabeledRow {
    bool storeCheckpoint;  // false: the last run ended before saving one
    qint64 restartAfter;  // from the first run's start; below 0: the clock was set back
    QStringList expected;
};

class CatchUp
    : public Freshness
    , public testing::WithParamInterface<CatchUpCase> { };

TEST_P(CatchUp, FindsWhatChangedWhileNotRunning)
{
    const CatchUpCase &c = GetParam();
    fill({{"keep/old.txt", ""},
          {"gone/x.txt", ""},
          {"changed/a.txt", ""},
          {"moved/m.txt", ""},
          {"node_modules/", ""}});
    exclusions = {"node_modules"};
    const quint64 start = wallClockNow() + 5 * kSecond;
    crawl.eventId = start;
    makeStore();
    startUp();
    await(store->flushPendingCheckpoint());
    if (!c.storeCheckpoint)
        execRaw("DELETE FROM volume_checkpoints");
    store.reset();

    // While not running. `gone` changes too, but its time stays before the
    // checkpoint, so only comparing every folder notices it.
    const quint64 later = start + 2 * kSecond;
    removeItem(disk, "gone/x.txt");
    disk.addFile("changed/new.txt");
    removeItem(disk, "changed/a.txt");
    setModified(disk.path("changed"), later);
    ASSERT_TRUE(moveItem(disk, "moved", "moved2"));
    disk.addFile("node_modules/dep.js");
    setModified(disk.path("node_modules"), later);
    setModified(disk.root(), later);

    crawl.eventId = quint64(qint64(start) + c.restartAfter);
    makeStore();
    startUp();
    ASSERT_TRUE(store->building().didWarmLoad());
    settle();

    ASSERT_EQ(catchUps.size(), 2);
    EXPECT_EQ(catchUps[1].folders, QStringList {disk.root()});
    EXPECT_EQ(livePaths(), c.expected);
    EXPECT_EQ(storedPaths(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Checkpoints, CatchUp,
                         testing::Values(CatchUpCase {"changedFoldersOnly",
                                                      true,
                                                      20 * kSecond,
                                                      {"changed", "changed/new.txt", "gone",
                                                       "gone/x.txt", "keep", "keep/old.txt",
                                                       "moved2", "moved2/m.txt"}},
                                         CatchUpCase {"clockSetBackComparesEveryFolder",
                                                      true,
                                                      -qint64(kSecond),
                                                      {"changed", "changed/new.txt", "gone", "keep",
                                                       "keep/old.txt", "moved2", "moved2/m.txt"}},
                                         CatchUpCase {"noCheckpointComparesEveryFolder",
                                                      false,
                                                      20 * kSecond,
                                                      {"changed", "changed/new.txt", "gone", "keep",
                                                       "keep/old.txt", "moved2", "moved2/m.txt"}}),
                         rowName);

TEST_F(Freshness, TheCatchUpComparesFromTwoSecondsBeforeTheCheckpoint)
{
    const quint64 checkpoint = wallClockNow();
    SearchIndexDatabase(databaseFile).saveCheckpoint("primary", checkpoint);
    crawl.eventId = checkpoint + 10 * kSecond;
    makeStore();
    startUp();
    ASSERT_EQ(catchUps.size(), 1);
    EXPECT_EQ(catchUps[0].changedSince, checkpoint - 2 * kSecond);
    // Everything before the watcher started is in: that moment is the checkpoint.
    EXPECT_EQ(store->freshness().pendingCheckpoint(), checkpoint + 10 * kSecond);
}

// Nothing is replayed on Linux: the watcher that a mount restarts misses what
// changes before its watches are back, and a folder it had no watch for is
// known only up to its last sweep. Both are compared again after the mount,
// after the last batch the old watch handed over as it ended.
TEST_F(Freshness, AMountThatRestartsTheWatcherCatchesUpOnWhatItMissed)
{
    fill({{"a/old.txt", ""}, {"deep/old.txt", ""}});
    watcher->unwatched = {disk.path("deep")};
    const quint64 start = wallClockNow() + 5 * kSecond;
    crawl.eventId = start;
    makeStore();
    startUp();
    settle();

    disk.addFile("deep/new.txt");
    setModified(disk.path("deep"), start + kSecond);
    disk.addFile("a/new.txt");
    setModified(disk.path("a"), start + 9 * kSecond);
    // The restarted watcher finds room for every folder.
    watcher->unwatched = QStringList();
    // The old watch's last batch reports a file that went again unseen.
    watcher->beforeStart = [&] {
        watcher->onBatch(changesAt(disk.root(), {{"a/brief.txt", "created"}}), start + 9 * kSecond);
    };
    crawl.eventId = start + 10 * kSecond;
    await(store->volumes().volumeDidMount("/media/u/stick"));
    settle();

    ASSERT_EQ(watcher->starts.size(), 2);
    EXPECT_EQ(livePaths(), diskPaths(disk));
    EXPECT_EQ(storedPaths(), diskPaths(disk));
}

// Without strict order, the second batch's removal would run while the
// first one's rescan still crawls, and the rescan would bring the removed
// folder's entries back.
TEST_F(Freshness, BatchesApplyOneAfterAnotherAndTheCheckpointNeverMovesBack)
{
    realCrawl = false;
    eagerRoots = {"/home/u"};
    crawl.batches["/home/u/big"] = {{fileEntry("/home/u/big/1.txt")}};
    crawl.held = {"/home/u/big"};
    makeStore();
    startUp();
    const quint64 caughtUp = *store->freshness().pendingCheckpoint();

    watcher->onBatch(changesAt("/home/u", {{"big", "created dir"}, {"big", "rescan"}}),
                     caughtUp + 500);
    watcher->onBatch(changesAt("/home/u", {{"big", "removed dir"}}), caughtUp + 600);
    watcher->onBatch(changesAt("/home/u", {{"c.txt", "created"}}), caughtUp + 550);
    ASSERT_TRUE(waitUntil([&] { return crawl.open.contains("/home/u/big"); }));
    EXPECT_EQ(search("big"), QStringList {"/home/u/big"});
    EXPECT_EQ(store->freshness().pendingCheckpoint(), caughtUp);

    crawl.open["/home/u/big"]->finish();
    settle();
    EXPECT_EQ(livePaths("/home/u"), QStringList {"c.txt"});
    EXPECT_EQ(storedPaths("/home/u"), QStringList {"c.txt"});
    EXPECT_EQ(store->freshness().pendingCheckpoint(), caughtUp + 600);
}

// A rescan whose walk cannot start throws out of its batch: that batch
// loses its rescan, but the batches after it are still applied, rescans
// still run and the checkpoint still moves on.
TEST_F(Freshness, AStepThatThrowsLeavesTheNextBatchesToBeApplied)
{
    realCrawl = false;
    eagerRoots = {"/home/u"};
    crawl.failing = {"/home/u/broken"};
    crawl.batches["/home/u/fine"] = {{fileEntry("/home/u/fine/1.txt")}};
    makeStore();
    startUp();
    const quint64 caughtUp = *store->freshness().pendingCheckpoint();

    watcher->onBatch(changesAt("/home/u", {{"broken", "created dir"}, {"broken", "rescan"}}),
                     caughtUp + 1);
    watcher->onBatch(changesAt("/home/u", {{"c.txt", "created"}}), caughtUp + 2);
    settle();
    EXPECT_EQ(search("c.txt"), QStringList {"/home/u/c.txt"});
    EXPECT_EQ(indexLines().filter("freshness step failed").size(), 1);

    deliver(changesAt("/home/u", {{"fine", "created dir"}, {"fine", "rescan"}}), caughtUp + 3);
    EXPECT_EQ(search("1.txt"), QStringList {"/home/u/fine/1.txt"});
    EXPECT_EQ(storedPaths("/home/u"), (QStringList {"broken", "c.txt", "fine", "fine/1.txt"}));
    EXPECT_EQ(store->freshness().pendingCheckpoint(), caughtUp + 3);
}

// A crawl that runs beside the events hands over what it listed a while
// ago: an item removed since then must come back neither in the index nor
// in the database.
TEST_F(Freshness, ACrawlBesideTheEventsBringsBackNothingTheyRemoved)
{
    struct Case {
        const char *name;
        QString walked;
        std::function<void()> begin;
    };
    const QString downloads = QStringLiteral("/home/u/Downloads");
    const QList<Case> cases {
        {"deferred crawl", downloads,
         [&] {
             deferredRoots = {downloads};
             time.advance(1s);  // no keystroke holds the crawl back
             store->setShowPopover(true);
         }},
        {"rebuild", "/home/u",
         [&] {
             store->reindex({});
             time.advance(30ms);
         }},
    };
    realCrawl = false;
    eagerRoots = {"/home/u"};
    crawl.batches["/home/u"] = {{fileEntry("/home/u/kept.txt")}};
    int run = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        databaseFile = tree.path(QStringLiteral("data/%1/search-index.sqlite").arg(++run));
        crawl.held.clear();
        makeStore();
        startUp();
        crawl.held = {c.walked};
        c.begin();
        ASSERT_TRUE(waitUntil([&] { return crawl.open.contains(c.walked); }));
        const std::shared_ptr<FakeCrawl::Stream> walk = crawl.open.take(c.walked);

        const QString partial = c.walked + "/file.zip.part";
        deliver({changeAt(partial, "", "removed")}, *store->freshness().pendingCheckpoint() + 1);
        walk->yield({fileEntry(partial)});
        walk->finish();
        ASSERT_TRUE(waitUntil([&] { return store->building().bulkIndexingDepth() == 0; }));
        settle();

        EXPECT_EQ(search("file.zip"), QStringList());
        EXPECT_FALSE(FileSearchStoreTest::storedPaths().contains(partial));
        EXPECT_TRUE(FileSearchStoreTest::storedPaths().contains("/home/u/kept.txt"));
    }
}

TEST_F(Freshness, AnExcludedOnlyBatchAdvancesTheCheckpointWithoutRerunningTheSearch)
{
    exclusions = {"node_modules"};
    fill({{"zeta-old.txt", ""}});
    makeStore();
    startUp();
    store->setShowPopover(true);
    typeAndSearch("zeta");
    const qsizetype passes = searchLines().size();
    const quint64 caughtUp = *store->freshness().pendingCheckpoint();

    deliver(changesAt(disk.root(), {{"node_modules/zeta.js", "created"}}), caughtUp + 10);
    time.advance(SearchFlow::freshnessRefreshDebounce);
    EXPECT_EQ(store->freshness().pendingCheckpoint(), caughtUp + 10);
    EXPECT_EQ(searchLines().size(), passes);
    EXPECT_EQ(search("zeta.js"), QStringList());

    disk.addFile("zeta-new.txt");
    deliver(changesAt(disk.root(), {{"zeta-new.txt", "created"}}), caughtUp + 20);
    time.advance(SearchFlow::freshnessRefreshDebounce);
    ASSERT_TRUE(waitUntil([&] { return store->search().inFlight() == 0; }));
    EXPECT_EQ(searchLines().size(), passes + 1);
    EXPECT_EQ(resultUrls(), (QStringList {disk.path("zeta-new.txt"), disk.path("zeta-old.txt")}));
}

TEST_F(Freshness, TheCheckpointIsSavedASecondAfterTheLastBatchOrAtOnceOnFlush)
{
    makeStore();
    startUp();
    time.advance(1000ms);
    ASSERT_TRUE(waitUntil([&] { return !store->freshness().pendingCheckpoint(); }));
    const quint64 caughtUp = *storedCheckpoint();

    deliver({}, caughtUp + 10);
    time.advance(999ms);
    deliver({}, caughtUp + 20);
    time.advance(999ms);
    EXPECT_EQ(storedCheckpoint(), caughtUp);
    time.advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return !store->freshness().pendingCheckpoint(); }));
    EXPECT_EQ(storedCheckpoint(), caughtUp + 20);

    deliver({}, caughtUp + 30);
    await(store->flushPendingCheckpoint());
    EXPECT_EQ(storedCheckpoint(), caughtUp + 30);
    EXPECT_EQ(store->freshness().pendingCheckpoint(), std::nullopt);
}

// Folders the watcher had no budget for are compared when the view is shown,
// and until then the checkpoint does not pass the moment they were last
// compared.
TEST_F(Freshness, FoldersWithoutAWatchAreSweptWhenTheViewIsShown)
{
    fill({{"deep/old.txt", ""}});
    watcher->unwatched = {disk.path("deep")};
    const quint64 start = wallClockNow() + 5 * kSecond;
    crawl.eventId = start;
    makeStore();
    startUp();
    ASSERT_EQ(store->freshness().pendingCheckpoint(), start);

    disk.addFile("deep/new.txt");
    setModified(disk.path("deep"), start + kSecond);
    deliver({}, start + 3 * kSecond);
    EXPECT_EQ(store->freshness().pendingCheckpoint(), start);
    EXPECT_EQ(livePaths(), QStringList({"deep", "deep/old.txt"}));

    crawl.eventId = start + 4 * kSecond;
    store->setShowPopover(true);
    settle();
    EXPECT_EQ(livePaths(), diskPaths(disk));
    EXPECT_EQ(storedPaths(), diskPaths(disk));
    EXPECT_EQ(catchUps.last().folders, QStringList {disk.path("deep")});
    EXPECT_EQ(catchUps.last().changedSince, start - 2 * kSecond);
    EXPECT_EQ(store->freshness().pendingCheckpoint(), start + 3 * kSecond);
}

// A watcher still placing its watches cannot yet say which folders it has
// none for: until it can, some count as unwatched and the checkpoint stays
// where the catch-up ended; once it can, the next batch or sweep moves the
// checkpoint on.
TEST_F(Freshness, TheCheckpointWaitsUntilTheWatcherKnowsWhatItWatches)
{
    struct Case {
        const char *name;
        std::function<void(quint64 start)> onceKnown;
        quint64 advancedBy;  // past the catch-up
    };
    const QList<Case> cases {
        {"next batch", [&](quint64 start) { deliver({}, start + 3 * kSecond); }, 3 * kSecond},
        {"next sweep",
         [&](quint64) {
             store->setShowPopover(false);
             store->setShowPopover(true);
             settle();
         },
         kSecond},
    };
    fill({{"a/old.txt", ""}});
    int run = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        databaseFile = tree.path(QStringLiteral("data/%1/search-index.sqlite").arg(++run));
        watcher->unwatched = std::nullopt;
        const quint64 start = wallClockNow() + 5 * kSecond;
        crawl.eventId = start;
        makeStore();
        startUp();
        ASSERT_EQ(store->freshness().pendingCheckpoint(), start);

        deliver({}, start + kSecond);
        crawl.eventId = start + 2 * kSecond;
        store->setShowPopover(true);
        settle();
        EXPECT_EQ(store->freshness().pendingCheckpoint(), start);

        watcher->unwatched = QStringList();
        c.onceKnown(start);
        EXPECT_EQ(store->freshness().pendingCheckpoint(), start + c.advancedBy);
    }
}

}  // namespace
