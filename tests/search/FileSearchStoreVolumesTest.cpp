/*
 * Checks how the file search store follows volume mounts and unmounts. Fake volume events, or
 * direct awaits on `store->volumes()`, make the store walk a new root through FakeCrawl, add what
 * it hands over to the index, the database and the open search, and drop it all on unmount. Each
 * walk uses the user's exclusions plus the database folder rule, and the watcher is restarted from
 * the event id taken before the walk. It also covers opening hits, destroying the store while a
 * walk is still open, and a real tmpfs run. That run starts the FileSearchStoreInNamespace tests
 * inside a mount namespace, and they skip themselves anywhere else.
 */
#include "FileSearchStoreFixture.h"
#include "platform/watching/MountTableWatcher.h"
#include "support/IndexChanges.h"
#include "support/MountNamespace.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>

#include <vector>

namespace {

// The stick's walk hands over two batches: three entries, then a `cache` folder and `b.jpg`. Tests
// that wait for `b.jpg` therefore know both batches have arrived.
const QString stick = QStringLiteral("/media/u/stick");

// A home folder and a USB stick that is plugged in once the store follows
// events; the user is searching while it happens.
class FileSearchStoreVolumes : public FileSearchStoreTest {
protected:
    void SetUp() override
    {
        // Excluding `cache` keeps the stick's cache folder out of every expected list below, so
        // these tests also show that mount walks apply the user's rules.
        exclusions = QStringList {"cache"};
        crawl.batches["/home/u"] = {{fileEntry("/home/u/photo-list.txt")}};
        crawl.batches[stick] = {{fileEntry(stick + "/photo.jpg"), fileEntry(stick + "/docs", true),
                                 fileEntry(stick + "/docs/note.txt")},
                                {fileEntry(stick + "/cache", true), fileEntry(stick + "/b.jpg")}};
    }

    void startTracking()
    {
        // The tracking check matters because volume events are expected to be followed only once
        // the store is following events.
        makeStore();
        startUp();
        ASSERT_TRUE(store->freshness().isTracking());
    }

    QStringList storedUnder(const QString &folder) const
    {
        QStringList paths;
        for (const QString &path : storedPaths()) {
            // Matching on `folder + "/"` leaves out the folder itself, so `storedUnder(stick)`
            // never lists `/media/u/stick` even when it is stored.
            if (path.startsWith(folder + "/"))
                paths.append(path);
        }
        // Sorted so the comparisons do not depend on the order the database returns rows in.
        paths.sort();
        return paths;
    }
};

TEST_F(FileSearchStoreVolumes, AMountedLocalVolumeIsCrawledIntoIndexAndDatabaseAndTheOpenSearch)
{
    startTracking();
    typeAndSearch("photo");
    ASSERT_EQ(resultUrls(), QStringList {"/home/u/photo-list.txt"});
    const qsizetype crawlsBefore = crawl.calls.size();
    ASSERT_EQ(watcher->starts.size(), 1);
    // The event id from before the walk. The watcher must restart from it so changes made during
    // the walk are not lost.
    const quint64 beforeCrawl = crawl.eventId;

    Q_EMIT volumes.volumeMounted(stick);
    // The open "photo" search is rerun and gains the stick's `photo.jpg`, taking it from one hit
    // to two.
    ASSERT_TRUE(waitUntil([&] { return store->results().size() == 2; }));

    EXPECT_EQ(resultUrls(), (QStringList {"/home/u/photo-list.txt", stick + "/photo.jpg"}));
    EXPECT_EQ(search(".jpg"), (QStringList {stick + "/b.jpg", stick + "/photo.jpg"}));
    EXPECT_EQ(storedUnder(stick),
              (QStringList {stick + "/b.jpg", stick + "/docs", stick + "/docs/note.txt",
                            stick + "/photo.jpg"}));
    // The user's rules and the index folder's, nothing against protected folders.
    ASSERT_EQ(crawl.calls.size(), crawlsBefore + 1);
    EXPECT_EQ(crawl.calls.last().root, stick);
    // The expected rules are the compiled user exclusions followed by the database folder rule, in
    // that order.
    QList<NoiseExclusionMatcher::Rule> rules = NoiseExclusionMatcher::compile(exclusions);
    rules.append(databaseFolderRule());
    EXPECT_EQ(crawl.calls.last().rules, rules);
    // The mount point is the only entry in forgottenVerdicts after the mount.
    EXPECT_EQ(forgottenVerdicts, QStringList {stick});
    // Events from before the walk on are followed again.
    ASSERT_TRUE(waitUntil([&] { return watcher->starts.size() == 2; }));
    // The watcher is restarted on the eager roots, not on the stick.
    EXPECT_EQ(watcher->starts.last(), eagerRoots);
    EXPECT_EQ(watcher->sinces.last(), beforeCrawl);
    // Mounting neither counts as bulk indexing nor shows progress.
    EXPECT_EQ(store->buildState(), BuildState::ready());
    EXPECT_EQ(store->building().bulkIndexingDepth(), 0);
}

TEST_F(FileSearchStoreVolumes, MountsAndUnmountsOutsideTheIndexableVolumesChangeNothing)
{
    struct Case {
        const char *name;
        bool mounted;
        QString mountPoint;
    };
    // Each case must leave crawls, hits, stored rows and watcher starts as they were after
    // start-up.
    const QList<Case> cases {
        {"network volume", true, "/media/u/nas"},
        {"mount outside the volume folders", true, "/home/u/sub"},
        {"a volume folder itself", true, "/media"},
        {"unmount of a folder holding home entries", false, "/home/u"},
        {"unmount outside the volume folders", false, "/run/user/1000/doc"},
    };
    // Marking the NAS as non-local is what makes its mount count as a network volume. The batches
    // give both mounts something to find if they were wrongly walked.
    nonLocalVolumes.insert("/media/u/nas");
    crawl.batches["/media/u/nas"] = {{fileEntry("/media/u/nas/photo-remote.jpg")}};
    crawl.batches["/home/u/sub"] = {{fileEntry("/home/u/sub/photo-sub.jpg")}};
    startTracking();
    typeAndSearch("photo");
    const QStringList rows = storedPaths();
    const qsizetype crawls = crawl.calls.size();

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Awaiting the handler directly makes sure the event has been fully handled before the
        // checks run.
        await(c.mounted ? store->volumes().volumeDidMount(c.mountPoint)
                        : store->volumes().volumeDidUnmount(c.mountPoint));
        EXPECT_EQ(crawl.calls.size(), crawls);
        EXPECT_EQ(search("photo"), QStringList {"/home/u/photo-list.txt"});
        EXPECT_EQ(resultUrls(), QStringList {"/home/u/photo-list.txt"});
        EXPECT_EQ(storedPaths(), rows);
        EXPECT_EQ(watcher->starts.size(), 1);
    }
}

TEST_F(FileSearchStoreVolumes, AnUnmountedVolumeLeavesTheOpenSearchAndTheDatabase)
{
    startTracking();
    await(store->volumes().volumeDidMount(stick));
    typeAndSearch("photo");
    ASSERT_EQ(resultUrls(), (QStringList {"/home/u/photo-list.txt", stick + "/photo.jpg"}));
    // Cleared so that only what the unmount forgets is checked below.
    forgottenVerdicts.clear();

    // The unmount arrives with a trailing slash but still has to match the stick mounted without
    // one.
    Q_EMIT volumes.volumeUnmounted(stick + "/");
    ASSERT_TRUE(waitUntil([&] { return store->results().size() == 1; }));

    EXPECT_EQ(resultUrls(), QStringList {"/home/u/photo-list.txt"});
    EXPECT_TRUE(search("note").isEmpty());
    EXPECT_TRUE(storedUnder(stick).isEmpty());
    EXPECT_EQ(storedPaths(), QStringList {"/home/u/photo-list.txt"});
    EXPECT_EQ(forgottenVerdicts, QStringList {stick});
    // Two starts, from start-up and the mount. The unmount does not restart the watcher.
    EXPECT_EQ(watcher->starts.size(), 2);  // the start and the mount, not the unmount
}

TEST_F(FileSearchStoreVolumes, AVolumeMountedAgainIsCrawledAfreshAndWhatWentMeanwhileStaysGone)
{
    startTracking();
    await(store->volumes().volumeDidMount(stick));
    await(store->volumes().volumeDidUnmount(stick));
    // Elsewhere, the note and its folder were deleted and a picture added.
    crawl.batches[stick] = {{fileEntry(stick + "/photo.jpg"), fileEntry(stick + "/new.jpg")}};

    await(store->volumes().volumeDidMount(stick));

    EXPECT_EQ(crawl.crawledRoots().count(stick), 2);
    EXPECT_EQ(search(".jpg"), (QStringList {stick + "/new.jpg", stick + "/photo.jpg"}));
    EXPECT_TRUE(search("note").isEmpty());
    EXPECT_TRUE(search("docs").isEmpty());
    // The mount point itself is still a hit, though storedUnder skips it because of its
    // trailing-slash match.
    EXPECT_EQ(search("stick"), QStringList {stick});
    EXPECT_EQ(storedUnder(stick), (QStringList {stick + "/new.jpg", stick + "/photo.jpg"}));
}

TEST_F(FileSearchStoreVolumes, EventsInQuickSuccessionEndWithWhatTheLastOneSays)
{
    struct Case {
        const char *name;
        QList<bool> mounts;  // in order; true mounts, false unmounts
        bool present;
    };
    const QList<Case> cases {
        {"mounted then unmounted", {true, false}, false},
        {"unmounted then mounted", {false, true}, true},
        {"mounted twice", {true, true}, true},
        {"mounted, unmounted, mounted", {true, false, true}, true},
    };
    startTracking();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an unmounted stick.
        await(store->volumes().volumeDidUnmount(stick));
        // Every task is under way before the first one is awaited.
        std::vector<QCoro::Task<>> tasks;
        for (bool mount : c.mounts)
            tasks.push_back(mount ? store->volumes().volumeDidMount(stick)
                                  : store->volumes().volumeDidUnmount(stick));
        for (QCoro::Task<> &task : tasks)
            await(std::move(task));
        // Only `.jpg` paths are compared, so `docs` and `note.txt` do not matter. `cache` is
        // excluded either way.
        const QStringList expected
            = c.present ? QStringList {stick + "/b.jpg", stick + "/photo.jpg"} : QStringList {};
        EXPECT_EQ(search(".jpg"), expected);
        EXPECT_EQ(storedUnder(stick).filter(".jpg"), expected);
    }
}

TEST_F(FileSearchStoreVolumes, AnUnmountDuringTheMountCrawlDropsWhatTheWalkStillHandsOver)
{
    // Holding the stick keeps its walk open after its batches, so a later batch can still be
    // handed over.
    crawl.held.insert(stick);
    startTracking();
    Q_EMIT volumes.volumeMounted(stick);
    ASSERT_TRUE(waitUntil([&] { return search("b.jpg").size() == 1; }));
    const std::shared_ptr<FakeCrawl::Stream> walk = crawl.open.value(stick);

    await(store->volumes().volumeDidUnmount(stick));
    // A batch arriving after the unmount must not bring the stick back into the search or the
    // database.
    walk->yield({fileEntry(stick + "/late.jpg")});
    // Waits until the store has ended the walk on its side.
    ASSERT_TRUE(waitUntil([&] { return walk->isTerminated(); }));

    EXPECT_TRUE(search(".jpg").isEmpty());
    EXPECT_TRUE(storedUnder(stick).isEmpty());
}

TEST_F(FileSearchStoreVolumes, ARebuildCrawlsAMountedVolumeAgainButNotAnUnmountedOne)
{
    startTracking();
    await(store->volumes().volumeDidMount(stick));
    // Each rebuild swaps in a new exclusion list and waits until bulk indexing depth falls back to
    // zero.
    const auto rebuildExcluding = [&](const QString &name) {
        exclusions = QStringList {name};
        store->reindex(exclusions);
        time.advance(30ms);
        return waitUntil([&] { return store->building().bulkIndexingDepth() == 0; });
    };

    ASSERT_TRUE(rebuildExcluding("docs"));
    // Two walks of the stick, the mount and the rebuild. The rebuild's `docs` exclusion removes
    // `note.txt`.
    EXPECT_EQ(crawl.crawledRoots().count(stick), 2);
    EXPECT_EQ(search(".jpg"), (QStringList {stick + "/b.jpg", stick + "/photo.jpg"}));
    EXPECT_TRUE(search("note").isEmpty());

    await(store->volumes().volumeDidUnmount(stick));
    ASSERT_TRUE(rebuildExcluding("cache"));
    // Still two walks: a rebuild skips a stick that has been unmounted.
    EXPECT_EQ(crawl.crawledRoots().count(stick), 2);
    EXPECT_TRUE(search(".jpg").isEmpty());
}

TEST_F(FileSearchStoreVolumes, OpeningAHitOpensItOrDropsItWhenItIsGone)
{
    // Four hits: three files and the `plans` folder.
    crawl.batches["/home/u"]
        = {{fileEntry("/home/u/plan-a.txt"), fileEntry("/home/u/plan-b.txt"),
            fileEntry("/home/u/plan-c.txt"), fileEntry("/home/u/plans", true)}};
    startTracking();
    store->setShowPopover(true);
    typeAndSearch("plan");
    const QList<SearchHit> hits = store->results();
    ASSERT_EQ(hits.size(), 4);
    QSignalSpy vanished(store.get(), &FileSearchStore::hitVanished);
    QSignalSpy resultsChanged(store.get(), &FileSearchStore::resultsChanged);

    // Gone since the search: the rest keep their order, the view stays open.
    const SearchHit gone = hits[1];
    await(store->open(gone));
    EXPECT_EQ(window.asked, QList<SearchHit> {gone});
    EXPECT_EQ(vanished.size(), 1);
    QList<SearchHit> rest = hits;
    // The list without index 1 is the expected order of the remaining hits.
    rest.removeAt(1);
    EXPECT_EQ(store->results(), rest);
    EXPECT_EQ(resultsChanged.size(), 1);
    EXPECT_TRUE(store->showPopover());
    EXPECT_EQ(store->query(), "plan");

    // Still there: it opens and the view closes.
    window.existing.insert(rest[0].url);
    await(store->open(rest[0]));
    EXPECT_EQ(window.asked.size(), 2);
    EXPECT_EQ(vanished.size(), 1);
    EXPECT_EQ(store->results(), rest);
    EXPECT_FALSE(store->showPopover());
}

TEST_F(FileSearchStoreVolumes, WithoutAWindowOpeningDoesNothing)
{
    // With `appState` null there is no window, so opening neither asks anything nor drops the hit.
    appState = nullptr;
    startTracking();
    store->setShowPopover(true);
    typeAndSearch("photo");
    QSignalSpy vanished(store.get(), &FileSearchStore::hitVanished);

    await(store->open(store->results().value(0)));

    EXPECT_TRUE(window.asked.isEmpty());
    EXPECT_TRUE(vanished.isEmpty());
    EXPECT_EQ(resultUrls(), QStringList {"/home/u/photo-list.txt"});
    EXPECT_TRUE(store->showPopover());
}

TEST_F(FileSearchStoreVolumes, DestroyingTheStoreDuringAMountCrawlEndsTheWalkAndTheWatcher)
{
    // Holding the stick keeps the mount walk open, so the store is destroyed while that walk is
    // still running.
    crawl.held.insert(stick);
    startTracking();
    Q_EMIT volumes.volumeMounted(stick);
    ASSERT_TRUE(waitUntil([&] { return search("b.jpg").size() == 1; }));
    const std::shared_ptr<FakeCrawl::Stream> walk = crawl.open.value(stick);

    store.reset();
    // The watcher was stopped and went with the store.
    EXPECT_EQ(watcher->stops, 1);
    // A use count of one means only the test still holds the watcher.
    EXPECT_EQ(watcher.use_count(), 1);
    // A batch and the end of the walk arrive after the store is gone and must not reach it.
    walk->yield({fileEntry(stick + "/late.jpg")});
    walk->finish();
    EXPECT_TRUE(waitUntil([&] { return walk->isTerminated(); }));
    // Later events reach no store.
    Q_EMIT volumes.volumeUnmounted(stick);
    Q_EMIT volumes.volumeMounted(stick);
    // Delivers any queued work from the two events. The crawl count stays at the single mount
    // walk.
    QCoreApplication::processEvents();
    EXPECT_EQ(crawl.crawledRoots().count(stick), 1);
}

// A walk that simply ends once the store is gone: whatever followed it (the
// search rerun after a mount, the sweep after a rescan, the next root of a
// crawl) must not run. The walks hand out nothing, so each flow waits for
// its walk as soon as it has started it.
TEST_F(FileSearchStoreVolumes, AWalkEndingAfterTheStoreIsGoneRunsNothingAfterIt)
{
    struct Case {
        const char *name;
        QString walked;
        std::function<void()> begin;
    };
    const QString disk = QStringLiteral("/media/u/disk");
    const QList<Case> cases {
        {"mount crawl", disk, [&] { Q_EMIT volumes.volumeMounted(disk); }},
        {"rescan", "/home/u/big",
         [&] {
             watcher->onBatch(changesAt("/home/u", {{"big", "created dir"}, {"big", "rescan"}}),
                              crawl.eventId + 1);
         }},
        {"deferred crawl", "/home/u/Documents",
         [&] {
             deferredRoots = {"/home/u/Documents", "/home/u/Downloads"};
             store->setShowPopover(true);
         }},
        {"rebuild", "/home/v",
         [&] {
             eagerRoots = {"/home/v", "/home/w"};
             store->reindex({});
             time.advance(30ms);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Streams left over from the previous case are cleared so `contains` below only sees this
        // case's walk.
        crawl.open.clear();
        // Reset because the rebuild case replaces `eagerRoots`.
        eagerRoots = {"/home/u"};
        startTracking();
        // Only the walk under test is held open. The others end on their own.
        crawl.held = {c.walked};
        c.begin();
        ASSERT_TRUE(waitUntil([&] { return crawl.open.contains(c.walked); }));
        const std::shared_ptr<FakeCrawl::Stream> walk = crawl.open.value(c.walked);
        const qsizetype crawls = crawl.calls.size();

        destroyStore();
        walk->finish();
        EXPECT_TRUE(waitUntil([&] { return walk->isTerminated(); }));
        // No further walk may begin after the held one ends, for example the second deferred or
        // eager root.
        EXPECT_EQ(crawl.calls.size(), crawls);
    }
}

// A USB stick stands in as a tmpfs bound to /mnt/vol from a staging mount
// point, so its files are in place before the mount is seen.
TEST(FileSearchStoreOnRealMounts, FollowsATmpfsMountedUnmountedAndMountedAgain)
{
    // The third argument is a gtest filter, so only the namespace suite runs inside the namespace.
    expectPassesInMountNamespace("mount -t tmpfs scratch /mnt\n"
                                 "mkdir /mnt/vol /mnt/.stage\n"
                                 "mount -t tmpfs stick /mnt/.stage\n"
                                 ": > /mnt/.stage/inside-kept.txt\n"
                                 ": > /mnt/.stage/inside-gone.txt",
                                 {}, "FileSearchStoreInNamespace.*");
}

class FileSearchStoreInNamespace : public FileSearchStoreTest {
protected:
    // The store goes before the mount table it follows.
    ~FileSearchStoreInNamespace() override
    {
        // Waits for running searches to finish before the store is destroyed.
        if (store)
            waitUntil([this] { return store->search().inFlight() == 0; });
        destroyStore();
    }

    // As a member, the watcher is destroyed only after the destructor body has already destroyed
    // the store.
    MountTableWatcher mountTable;
};

TEST_F(FileSearchStoreInNamespace, FollowsTheMountTable)
{
    if (!insideMountNamespace())
        GTEST_SKIP() << "runs inside FileSearchStoreOnRealMounts";
    // Returns the command's exit code, so zero means the mount command succeeded.
    const auto run = [](const QStringList &command) {
        return QProcess::execute(command.first(), command.mid(1));
    };
    const QString vol = QStringLiteral("/mnt/vol");
    // Real mount events, a real crawl and the real mount table replace the fakes.
    volumeEvents = &mountTable;
    realCrawl = true;
    realMountTable = true;
    // The home folder is empty, so "inside" matches nothing until the volume appears.
    eagerRoots = QStringList {tree.path("home")};
    QDir().mkpath(tree.path("home"));
    makeStore();
    startUp();
    typeAndSearch("inside");
    ASSERT_TRUE(store->results().isEmpty());

    // The bind mount makes the staged files appear at `/mnt/vol` all at once.
    ASSERT_EQ(run({"mount", "--bind", "/mnt/.stage", vol}), 0);
    ASSERT_TRUE(waitUntil([&] { return store->results().size() == 2; }));
    EXPECT_EQ(resultUrls(), (QStringList {vol + "/inside-gone.txt", vol + "/inside-kept.txt"}));
    EXPECT_TRUE(storedPaths().contains(vol + "/inside-kept.txt"));

    // Unmounting has to remove both hits and the stored rows.
    ASSERT_EQ(run({"umount", vol}), 0);
    ASSERT_TRUE(waitUntil([&] { return store->results().isEmpty(); }));
    EXPECT_FALSE(storedPaths().contains(vol + "/inside-kept.txt"));

    // The file is deleted while the volume is unmounted, so only a fresh walk on remount can leave
    // it out.
    ASSERT_TRUE(QFile::remove("/mnt/.stage/inside-gone.txt"));
    ASSERT_EQ(run({"mount", "--bind", "/mnt/.stage", vol}), 0);
    ASSERT_TRUE(waitUntil([&] { return !store->results().isEmpty(); }));
    EXPECT_EQ(resultUrls(), QStringList {vol + "/inside-kept.txt"});
    EXPECT_TRUE(search("gone").isEmpty());
}

}  // namespace
