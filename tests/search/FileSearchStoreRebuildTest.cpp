/*
 * Tests the rebuild that a new exclusion list starts: the store keeps answering from the index in
 * use while a crawl under the new rules fills another, then swaps it in and replays the edits made
 * meanwhile. The fixture has an eager home root and a deferred USB root, each holding a build
 * folder. excludeBuild sets the list and waits out the 30 ms pause, and rebuilt() is the wait
 * condition for the swap. Other tests cover the replay filter withoutExcluded and the settings
 * driving reindex.
 */
#include "FileSearchStoreFixture.h"
#include "search/store/ExclusionReindexing.h"
#include "services/stores/AppSettingsStore.h"
#include "support/FakePersistenceService.h"

#include <QRegularExpression>

namespace {

using Rule = NoiseExclusionMatcher::Rule;

// A home folder with a build folder in it, and a USB disk that the deferred
// crawl takes; the user then excludes "build".
class FileSearchStoreRebuild : public FileSearchStoreTest {
protected:
    void SetUp() override
    {
        // The USB root is deferred, so it is crawled only after the view is shown.
        deferredRoots = QStringList {"/media/u/usb"};
        crawl.batches["/home/u"]
            = {{fileEntry("/home/u/a.txt"), fileEntry("/home/u/build", true),
                fileEntry("/home/u/build/obj.o"), fileEntry("/home/u/Documents/doc.txt")}};
        crawl.batches["/media/u/usb"]
            = {{fileEntry("/media/u/usb/photo.jpg"), fileEntry("/media/u/usb/build/x.o")}};
    }

    void startAndShow()
    {
        makeStore();
        startUp();
        time.advance(500ms);
        store->setShowPopover(true);
        // The wait ends once the index log has a deferred-crawl entries or skipped line, so the
        // USB root is settled before the test goes on.
        ASSERT_TRUE(waitUntil([&] {
            return !indexLines()
                        .filter(QRegularExpression("^deferred-crawl (entries|skipped)"))
                        .isEmpty();
        }));
    }

    bool rebuilt() const
    {
        // Ready with no bulk indexing open; tests poll it after the pause has run out, so it marks
        // the finished swap.
        return store->building().bulkIndexingDepth() == 0
            && store->buildState() == BuildState::ready();
    }

    // Excludes "build" and lets the 30 ms pause pass; the rebuild then runs.
    void excludeBuild()
    {
        exclusions = QStringList {"build"};
        store->reindex(exclusions);
        // 30 ms is the whole pause; a test below shows that 29 ms starts no crawl.
        time.advance(30ms);
    }
};

TEST_F(FileSearchStoreRebuild, AnswersFromTheOldIndexUntilTheSwapAndLosesNoChangeMadeMeanwhile)
{
    startAndShow();
    typeAndSearch(".o");
    ASSERT_EQ(resultUrls(), (QStringList {"/home/u/build/obj.o", "/media/u/usb/build/x.o"}));

    // Holding /home/u keeps its crawl stream open, so the rebuild stays mid-crawl until finish()
    // below.
    crawl.held.insert("/home/u");
    excludeBuild();
    ASSERT_TRUE(waitUntil([&] { return crawl.open.contains("/home/u"); }));
    // building(0): the new index has taken no entry yet.
    EXPECT_EQ(store->buildState(), BuildState::building(0));

    // Still the old index: the excluded files are found until the swap.
    typeAndSearch("obj");
    EXPECT_EQ(resultUrls(), QStringList {"/home/u/build/obj.o"});

    // Changes made meanwhile to the index in use.
    await(store->index().change({IndexEdit::Apply {{
        {"/home/u/new.txt", false, /*created=*/true, false, false, false},
        {"/home/u/a.txt", false, false, /*removed=*/true, false, false},
        {"/home/u/build/late.o", false, /*created=*/true, false, false, false},
    }}}));
    // These edits must reach the new index: new.txt added, a.txt removed, later.jpg ingested;
    // late.o lies under build, so the new rules drop it.
    await(store->index().change({IndexEdit::Ingest {{fileEntry("/media/u/usb/later.jpg")}}}));
    EXPECT_EQ(search("new.txt"), QStringList {"/home/u/new.txt"});

    crawl.open["/home/u"]->finish();
    ASSERT_TRUE(waitUntil([&] { return rebuilt(); }));
    EXPECT_TRUE(search("obj").isEmpty());
    EXPECT_TRUE(search(".o").isEmpty());
    EXPECT_EQ(search("new.txt"), QStringList {"/home/u/new.txt"});
    EXPECT_TRUE(search("a.txt").isEmpty());
    EXPECT_EQ(search("doc.txt"), QStringList {"/home/u/Documents/doc.txt"});
    EXPECT_EQ(search("jpg"), (QStringList {"/media/u/usb/later.jpg", "/media/u/usb/photo.jpg"}));
    // The open search was rerun on the new index.
    ASSERT_TRUE(waitUntil([&] { return store->search().inFlight() == 0; }));
    // The last query, "obj", was rerun on the new index and finds nothing; a rerun answers no
    // keystroke, so the stamp is empty.
    EXPECT_TRUE(store->results().isEmpty());
    EXPECT_EQ(store->resultsKeystrokeStamp(), std::nullopt);
}

TEST_F(FileSearchStoreRebuild, RewritesTheRowsUnderTheNewRulesAndMarksThemComplete)
{
    startAndShow();
    ASSERT_TRUE(storedPaths().contains("/home/u/build/obj.o"));
    excludeBuild();
    ASSERT_TRUE(waitUntil([&] { return rebuilt(); }));
    // build, obj.o and the USB's build/x.o are gone; the three other files stay, in path order.
    EXPECT_EQ(
        storedPaths(),
        (QStringList {"/home/u/Documents/doc.txt", "/home/u/a.txt", "/media/u/usb/photo.jpg"}));
    EXPECT_EQ(metaValue("complete"), "1");
    EXPECT_EQ(metaValue("deferredComplete"), "1");
}

TEST_F(FileSearchStoreRebuild, CrawlsUnderTheNewRulesWithoutLeavingOutProtectedFolders)
{
    protectedSubdirs = QStringList {"/home/u/Documents"};
    makeStore();
    startUp();
    // Start-up left the protected Documents folder out.
    ASSERT_TRUE(search("doc.txt").isEmpty());
    crawl.calls.clear();
    excludeBuild();
    ASSERT_TRUE(waitUntil([&] { return rebuilt(); }));
    ASSERT_EQ(crawl.crawledRoots(), QStringList {"/home/u"});  // the view was never shown
    // The rebuild's rules have no path anchor for Documents, so doc.txt is found afterwards.
    EXPECT_EQ(crawl.calls[0].rules,
              (QList<Rule> {Rule::nameAnchor("build"), databaseFolderRule()}));
    EXPECT_EQ(search("doc.txt"), QStringList {"/home/u/Documents/doc.txt"});
}

TEST_F(FileSearchStoreRebuild, VolumesLoadedFromTheDatabaseSurviveARebuild)
{
    {
        SearchIndexDatabase db(databaseFile);
        db.storeScopeVersion();
        db.setComplete(true);
        db.markDeferredComplete();
        db.upsertEntries({fileEntry("/home/u/a.txt"), fileEntry("/media/u/usb/photo.jpg")});
    }
    startAndShow();  // skipped: warm and complete
    // The seeded database is current and complete in both flags, so start-up loads it and crawls
    // nothing.
    ASSERT_TRUE(crawl.calls.isEmpty());
    excludeBuild();
    ASSERT_TRUE(waitUntil([&] { return rebuilt(); }));
    // The rebuild crawls both roots, the USB one included, though start-up only loaded it.
    EXPECT_EQ(crawl.crawledRoots(), (QStringList {"/home/u", "/media/u/usb"}));
    EXPECT_EQ(search("photo"), QStringList {"/media/u/usb/photo.jpg"});
    EXPECT_TRUE(search("x.o").isEmpty());
}

TEST_F(FileSearchStoreRebuild, EditsWithinThePauseRebuildOnceWithTheLastList)
{
    makeStore();
    startUp();
    crawl.calls.clear();
    // Each edit within 30 ms restarts the pause, so the three edits give one crawl, with the last
    // list.
    store->reindex({"a"});
    time.advance(10ms);
    store->reindex({"b"});
    time.advance(10ms);
    store->reindex({"build"});
    time.advance(29ms);
    EXPECT_TRUE(crawl.calls.isEmpty());
    time.advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return rebuilt(); }));
    ASSERT_EQ(crawl.calls.size(), 1);
    EXPECT_EQ(crawl.calls[0].rules.first(), Rule::nameAnchor("build"));
    EXPECT_EQ(verdictResets, 2);  // the start-up crawl's and the rebuild's
}

TEST_F(FileSearchStoreRebuild, AnEditDuringARebuildStopsItWithoutASwap)
{
    makeStore();
    startUp();
    crawl.held.insert("/home/u");
    store->reindex({"a.txt"});
    time.advance(30ms);
    ASSERT_TRUE(waitUntil([&] { return crawl.open.contains("/home/u"); }));
    const auto firstStream = crawl.open.take("/home/u");
    crawl.held.clear();

    excludeBuild();
    ASSERT_TRUE(waitUntil([&] { return rebuilt(); }));
    EXPECT_TRUE(firstStream->isTerminated());
    // Three crawls: start-up, the stopped "a.txt" rebuild and the "build" rebuild.
    EXPECT_EQ(crawl.calls.size(), 3);
    // a.txt is found because the swapped index follows only the last list.
    EXPECT_EQ(search("a.txt"), QStringList {"/home/u/a.txt"});
    EXPECT_TRUE(search("obj").isEmpty());
    EXPECT_EQ(metaValue("complete"), "1");
}

TEST_F(FileSearchStoreRebuild, WithoutRootsItSwapsInAnEmptyIndex)
{
    makeStore();
    startUp();
    typeAndSearch("a.txt");
    eagerRoots.clear();
    excludeBuild();
    ASSERT_TRUE(waitUntil([&] { return rebuilt(); }));
    ASSERT_TRUE(waitUntil([&] { return store->search().inFlight() == 0; }));
    EXPECT_TRUE(search("a").isEmpty());
    EXPECT_TRUE(store->results().isEmpty());
    EXPECT_EQ(metaValue("complete"), "1");
    // The four are start-up's rows of /home/u: a.txt, build, obj.o and doc.txt.
    EXPECT_EQ(storedPaths().size(), 4);  // nothing was deleted
}

TEST_F(FileSearchStoreRebuild, WithoutDatabaseItRebuildsInMemory)
{
    makeStore(/*withDatabase=*/false);
    startUp();
    excludeBuild();
    ASSERT_TRUE(waitUntil([&] { return rebuilt(); }));
    EXPECT_TRUE(search("obj").isEmpty());
    EXPECT_EQ(search("a.txt"), QStringList {"/home/u/a.txt"});
}

TEST(IndexEditReplay, LeavesOutWhatTheNewRulesExclude)
{
    const QList<Rule> rules {Rule::nameAnchor("build")};
    const IndexEdit ingest = withoutExcluded(
        {IndexEdit::Ingest {{fileEntry("/a/build/x.o"), fileEntry("/a/y.o")}}}, rules);
    EXPECT_EQ(std::get<IndexEdit::Ingest>(ingest.change).entries, QList {fileEntry("/a/y.o")});
    // The build folder's own row is dropped too, since the name anchor matches the folder itself.
    const IndexEdit rows = withoutExcluded(
        {IndexEdit::InsertRows {{{"/a/build", "build", true}, {"/a/c", "c", false}}}}, rules);
    EXPECT_EQ(std::get<IndexEdit::InsertRows>(rows.change).rows.size(), 1);
    const IndexEdit apply = withoutExcluded(
        {IndexEdit::Apply {{{"/a/build/z", false, true, false, false, false}}}}, rules);
    EXPECT_TRUE(std::get<IndexEdit::Apply>(apply.change).changes.isEmpty());
    // A root removal passes through unchanged even though its path ends in build.
    const IndexEdit removal = withoutExcluded({IndexEdit::RemoveRoot {"/media/build"}}, rules);
    EXPECT_EQ(std::get<IndexEdit::RemoveRoot>(removal.change).path, "/media/build");
}

// The settings drive the rebuild: a new exclusion list rebuilds with it, a
// change of another setting rebuilds nothing.
TEST_F(FileSearchStoreRebuild, FollowsTheSettingsExclusionsAndNothingElse)
{
    FakePersistenceService files;
    AppSettingsStore settings {files, time};
    startAndShow();
    // Links the settings' exclusion list to the store's reindex for the rest of the test.
    const ExclusionReindexing reindexing {settings, *store};
    const qsizetype crawlsBefore = crawl.calls.size();

    // Another setting changes; after the same pause, and with queued events delivered, no crawl is
    // added.
    settings.setMarkGlyph(QStringLiteral("*"));
    time.advance(30ms);
    QCoreApplication::processEvents();
    EXPECT_EQ(crawl.calls.size(), crawlsBefore);

    exclusions = QStringList {"build"};
    settings.setNoiseExclusions(exclusions);
    time.advance(30ms);
    // rebuilt() alone could already hold before the rebuild begins, so the wait also needs a new
    // crawl call.
    ASSERT_TRUE(waitUntil([&] { return rebuilt() && crawl.calls.size() > crawlsBefore; }));
    typeAndSearch(".o");
    EXPECT_TRUE(resultUrls().isEmpty());
}

}  // namespace
