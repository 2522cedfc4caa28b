/*
 * Tests that the roots held back at start-up (a protected Documents folder and a USB volume) are
 * crawled once, when the view is first shown. The fixture gives each root prepared batches. Each
 * test starts the store, shows the view and waits for the deferred crawl's closing log line. It
 * then checks the crawl calls, the index hits, the database's deferredComplete flag and the build
 * states. A parameterized suite covers when an earlier run's stored state lets the crawl be
 * skipped.
 */
#include "FileSearchStoreFixture.h"
#include "support/LabeledRow.h"

#include <QRegularExpression>

namespace {

// The home folder is crawled at start-up without its Documents folder; the
// Documents folder and a USB disk wait for the first showing of the view.
class FileSearchStoreDeferred : public FileSearchStoreTest {
protected:
    void SetUp() override
    {
        // Because Documents is protected, the start-up crawl must drop the Documents entries even
        // though the /home/u batch lists them; the first test's empty search for doc.txt after
        // start-up relies on this.
        protectedSubdirs = QStringList {"/home/u/Documents"};
        deferredRoots = QStringList {"/home/u/Documents", "/media/u/usb"};
        crawl.batches["/home/u"]
            = {{fileEntry("/home/u/a.txt"), fileEntry("/home/u/Documents", true),
                fileEntry("/home/u/Documents/doc.txt")}};
        crawl.batches["/home/u/Documents"] = {{fileEntry("/home/u/Documents/doc.txt")}};
        crawl.batches["/media/u/usb"] = {{fileEntry("/media/u/usb/photo.jpg")}};
    }

    // Shows the view once the store is half a second old (a shown view holds
    // the crawl back for 500 ms after the last keystroke) and waits until the
    // deferred crawl has ended.
    void showAndCrawl()
    {
        time.advance(500ms);
        store->setShowPopover(true);
        ASSERT_TRUE(waitUntil([&] { return deferredCrawlEnded(); }));
    }

    // The lines of the two roots, each having given `entries` entries.
    static QStringList rootLines(int entries)
    {
        // Durations always read 0.000000ms because test time moves only when a test advances it,
        // never during a crawl.
        const QString done = QString(" done entries=%1 0.000000ms").arg(entries);
        return {R"(deferred-crawl start roots=["/home/u/Documents", "/media/u/usb"])",
                "deferred-crawl root=/home/u/Documents",
                "deferred-crawl root=/home/u/Documents" + done, "deferred-crawl root=/media/u/usb",
                "deferred-crawl root=/media/u/usb" + done};
    }

    bool deferredCrawlEnded() const
    {
        // Only the crawl's last line matches: it is either "entries=N" or "skipped ...". The
        // "start" and "root=" lines that come before it do not match, so waiting on them would
        // return too early.
        return !indexLines()
                    .filter(QRegularExpression("^deferred-crawl (entries|skipped)"))
                    .isEmpty();
    }

    // A database as a complete start-up crawl and, when `deferredDone`, a
    // deferred crawl of an earlier run left it.
    void storeEarlierRun(bool deferredDone)
    {
        SearchIndexDatabase db(databaseFile);
        db.storeScopeVersion();
        db.setComplete(true);
        // doc.txt is left out on purpose; the photo is stored so that a warm load finds it without
        // any deferred crawl.
        db.upsertEntries({fileEntry("/home/u/a.txt"), fileEntry("/media/u/usb/photo.jpg")});
        if (deferredDone)
            db.markDeferredComplete();
    }
};

TEST_F(FileSearchStoreDeferred, TheFirstShowingCrawlsTheProtectedFoldersAndTheOtherVolumes)
{
    makeStore();
    startUp();
    EXPECT_TRUE(search("doc.txt").isEmpty());
    const int linesBefore = indexLines().size();

    showAndCrawl();
    // calls[0] is the start-up crawl of /home/u; the two deferred roots follow in the order
    // deferredRoots() lists them.
    EXPECT_EQ(crawl.crawledRoots(), (QStringList {"/home/u", "/home/u/Documents", "/media/u/usb"}));
    // The Documents crawl gets only the database folder rule, not the protected-subdir rule that
    // kept Documents out at start-up.
    EXPECT_EQ(crawl.calls[1].rules, QList<NoiseExclusionMatcher::Rule> {databaseFolderRule()});
    // entries=2 is the total across both roots, one entry each.
    EXPECT_EQ(indexLines().mid(linesBefore),
              rootLines(1) + QStringList {"deferred-crawl entries=2 0.000000ms"});
    EXPECT_EQ(search("doc.txt"), QStringList {"/home/u/Documents/doc.txt"});
    EXPECT_EQ(search("photo"), QStringList {"/media/u/usb/photo.jpg"});
    EXPECT_TRUE(storedPaths().contains("/media/u/usb/photo.jpg"));
    EXPECT_EQ(metaValue("deferredComplete"), "1");
    EXPECT_TRUE(store->building().deferredCrawlStarted());
}

TEST_F(FileSearchStoreDeferred, RunsOncePerRun)
{
    makeStore();
    startUp();
    showAndCrawl();
    store->setShowPopover(true);  // already shown: nothing
    store->setShowPopover(false);
    store->setShowPopover(true);
    QCoreApplication::processEvents();  // where a second crawl would start
    // Three calls: the start-up root plus the two deferred roots, with no second deferred pass.
    EXPECT_EQ(crawl.calls.size(), 3);
}

TEST_F(FileSearchStoreDeferred, AWarmLoadedRunSkipsWhatAnEarlierRunCompleted)
{
    storeEarlierRun(/*deferredDone=*/true);
    makeStore();
    startUp();
    ASSERT_TRUE(store->building().didWarmLoad());
    const int linesBefore = indexLines().size();
    showAndCrawl();
    EXPECT_EQ(indexLines().mid(linesBefore),
              QStringList {"deferred-crawl skipped (warm + deferredComplete)"});
    // A skipped crawl never even asks for the deferred roots.
    EXPECT_EQ(deferredRootsCalls, 0);
    EXPECT_TRUE(crawl.calls.isEmpty());
    EXPECT_EQ(search("photo"), QStringList {"/media/u/usb/photo.jpg"});
}

struct CrawlCase : LabeledRow {
    bool completeIndex;  // the start-up warm-loads
    bool deferredDone;
};

class FileSearchStoreDeferredRuns
    : public FileSearchStoreDeferred
    , public testing::WithParamInterface<CrawlCase> { };

TEST_P(FileSearchStoreDeferredRuns, CrawlsUnlessWarmLoadedAndCompleted)
{
    const CrawlCase &c = GetParam();
    storeEarlierRun(c.deferredDone);
    // Clearing the complete flag makes start-up crawl instead of warm-loading, so only the
    // deferredDone half of the skip condition holds.
    if (!c.completeIndex)
        SearchIndexDatabase(databaseFile).setComplete(false);
    makeStore();
    startUp();
    // Drops the start-up crawl's call so that only the deferred crawl's roots are compared.
    crawl.calls.clear();
    showAndCrawl();
    EXPECT_EQ(crawl.crawledRoots(), (QStringList {"/home/u/Documents", "/media/u/usb"}));
}

INSTANTIATE_TEST_SUITE_P(Runs, FileSearchStoreDeferredRuns,
                         testing::Values(CrawlCase {"warmButNotCompleted", true, false},
                                         CrawlCase {"completedButNotWarm", false, true},
                                         CrawlCase {"neither", false, false}),
                         rowName);

TEST_F(FileSearchStoreDeferred, AnUnreadableFlagCountsAsNotCompleted)
{
    storeEarlierRun(/*deferredDone=*/true);
    makeStore();
    startUp();
    // The meta table is dropped after start-up, so the flag is unreadable at the moment the
    // deferred crawl checks it.
    execRaw("DROP TABLE meta");
    showAndCrawl();
    EXPECT_EQ(crawl.crawledRoots(), (QStringList {"/home/u/Documents", "/media/u/usb"}));
}

TEST_F(FileSearchStoreDeferred, RootsWithNothingInThemAreTriedAgainNextLaunch)
{
    // With no batches, both deferred roots yield zero entries.
    crawl.batches.remove("/home/u/Documents");
    crawl.batches.remove("/media/u/usb");
    makeStore();
    startUp();
    typeAndSearch("a.txt");
    const int linesBefore = indexLines().size();
    const int searchesBefore = searchLines().size();
    showAndCrawl();
    EXPECT_EQ(indexLines().mid(linesBefore),
              (rootLines(0)
               + QStringList {"deferred-crawl produced 0 entries; not marking complete (will "
                              "retry next launch)",
                              "deferred-crawl entries=0 0.000000ms"}));
    EXPECT_EQ(metaValue("deferredComplete"), "0");  // as start-up left it
    // Nothing new was indexed, so the open search is not run again.
    EXPECT_EQ(searchLines().size(), searchesBefore);
}

TEST_F(FileSearchStoreDeferred, AnOpenSearchIsRerunOnceWithTheNewEntries)
{
    makeStore();
    startUp();
    store->setShowPopover(true);
    typeAndSearch("o");
    // One second covers the 500 ms hold after the last keystroke, so the deferred crawl can start.
    time.advance(1s);
    ASSERT_TRUE(waitUntil([&] { return deferredCrawlEnded(); }));
    EXPECT_TRUE(resultUrls().contains("/media/u/usb/photo.jpg"));
    EXPECT_EQ(store->resultsKeystrokeStamp(), std::nullopt);
    // A single search line with limit=100 shows the search was rerun once after the whole crawl,
    // not once per root.
    EXPECT_EQ(searchLines().filter("limit=100").size(), 1);
}

TEST_F(FileSearchStoreDeferred, AfterAReadyStartItShowsProgressAndEndsReady)
{
    makeStore();
    startUp();
    buildStates.clear();
    showAndCrawl();
    // "/", "home", "u", "a.txt" from start-up; "Documents", "doc.txt"; then
    // "media", "u", "usb", "photo.jpg".
    EXPECT_EQ(buildStates,
              (QList<BuildState> {BuildState::building(6), BuildState::building(10),
                                  BuildState::ready()}));
}

TEST_F(FileSearchStoreDeferred, BesideTheStartUpCrawlItLeavesTheStateAlone)
{
    // Holding /home/u keeps the start-up crawl open, so the deferred crawl runs alongside it.
    crawl.held.insert("/home/u");
    makeStore();
    auto starting = store->start();
    ASSERT_TRUE(waitUntil([&] {
        return store->buildState().kind == BuildState::Kind::building
            && store->buildState().indexed > 0;
    }));
    showAndCrawl();
    // The deferred crawl left no bulk-indexing level of its own behind.
    EXPECT_EQ(store->building().bulkIndexingDepth(), 1);  // the start-up crawl's
    // "/", "home", "u", "a.txt": the start-up crawl's first batch.
    EXPECT_EQ(store->buildState(), BuildState::building(4));
    EXPECT_EQ(search("photo"), QStringList {"/media/u/usb/photo.jpg"});
    // Finishing the held stream lets the start-up crawl end, and only then does the state become
    // ready.
    crawl.open["/home/u"]->finish();
    ASSERT_TRUE(waitUntil([&] { return store->buildState() == BuildState::ready(); }));
}

}  // namespace
