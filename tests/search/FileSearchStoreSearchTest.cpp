/*
 * Tests the store's search path over a ready in-memory index of 32 files, with the view mostly
 * hidden. A keystroke waits 30 ms for more typing, then a quick pass takes up to 24 hits; when it
 * fills that limit, a full pass of up to 100 follows 300 ms later. A newer keystroke cancels a
 * waiting pass and a stale answer is not stored, while freshness refreshes are merged and, when
 * hidden, owed to the next showing. Each pass logs one line, which searchLinesFor picks by its
 * quoted query.
 */
#include "FileSearchStoreFixture.h"

namespace {

// An index of /home/u holding 30 reports (report-000 ... report-029), a
// readme and a Makefile, filled before each test; the view is hidden.
class FileSearchStoreSearch : public FileSearchStoreTest {
protected:
    void SetUp() override
    {
        // 30 reports match "report", more than the quick limit of 24; readme and Makefile match
        // one each.
        QList<RawEntry> batch = numberedFiles("/home/u", "report", 30);
        batch.append(fileEntry("/home/u/readme.md"));
        batch.append(fileEntry("/home/u/Makefile"));
        crawl.batches["/home/u"] = {batch};
        makeStore(/*withDatabase=*/false);
        startUp();
        ASSERT_EQ(store->buildState(), BuildState::ready());
    }

    QStringList searchLinesFor(const QString &query) const
    {
        // The closing quote keeps "report-01" lines out of the lines for "report".
        return searchLines().filter("search q=\"" + query + "\"");
    }
};

TEST_F(FileSearchStoreSearch, AQuickPassOf24IsFollowedByAFullPass300msLater)
{
    typeAndSearch("report");
    EXPECT_EQ(store->results().size(), 24);
    // At 299 ms the full pass has not started; at 300 ms it brings all 30.
    time.advance(299ms);
    ASSERT_TRUE(waitUntil([&] { return store->search().inFlight() == 0; }));
    EXPECT_EQ(store->results().size(), 24);
    time.advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return store->results().size() == 30; }));
    const QStringList lines = searchLinesFor("report");
    ASSERT_EQ(lines.size(), 2);
    // The first line is the quick pass, the second the full pass with its larger limit.
    EXPECT_TRUE(lines[0].contains(" hits=24 limit=24 ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(" hits=30 limit=100 ")) << lines[1].toStdString();
}

TEST_F(FileSearchStoreSearch, AQuickPassThatIsNotFullIsTheOnlyPass)
{
    typeAndSearch("readme");
    EXPECT_EQ(resultUrls(), QStringList {"/home/u/readme.md"});
    time.advance(1s);
    ASSERT_TRUE(waitUntil([&] { return store->search().inFlight() == 0; }));
    // One hit does not fill 24, so no full pass follows.
    EXPECT_EQ(searchLinesFor("readme").size(), 1);
}

// The query is what the user typed: without debug logging it must not reach
// the system log, which keeps it on disk.
TEST_F(FileSearchStoreSearch, TheQueryIsLoggedOnlyWithDebugLogging)
{
    RecordingSystemLog systemLog;
    // The system log records entries while debug lines are dropped.
    const LogDestinationOverride route(systemLog, DebugLines::dropped);
    typeAndSearch("readme");
    EXPECT_EQ(resultUrls(), QStringList {"/home/u/readme.md"});
    time.advance(1s);
    ASSERT_TRUE(waitUntil([&] { return store->search().inFlight() == 0; }));
    for (const SystemLogEntry &entry : systemLog.entries())
        EXPECT_FALSE(entry.text.contains("readme")) << entry.text.toStdString();
    EXPECT_TRUE(systemLog.messages("Search").isEmpty());
}

TEST_F(FileSearchStoreSearch, KeystrokesWithinTheBurstGiveOnePassForTheLastText)
{
    store->setQuery("r");
    time.advance(10ms);
    store->setQuery("re");
    time.advance(10ms);
    store->setQuery("rea");
    // Keystrokes at 0, 10 and 20 ms; at 49 ms the last one's pause has not ended, and at 50 ms it
    // has.
    time.advance(29ms);
    EXPECT_TRUE(searchLines().isEmpty());
    time.advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return !store->results().isEmpty(); }));
    const QStringList lines = searchLines();
    ASSERT_EQ(lines.size(), 1);
    // "rea" matches only readme.md, one hit under the quick limit.
    EXPECT_TRUE(lines[0].startsWith("search q=\"rea\" hits=1 limit=24 ")) << lines[0].toStdString();
}

TEST_F(FileSearchStoreSearch, AKeystrokeBeforeTheFullPassCancelsIt)
{
    typeAndSearch("report");
    time.advance(200ms);
    store->setQuery("report-01");
    time.advance(2s);
    ASSERT_TRUE(waitUntil([&] { return store->search().inFlight() == 0; }));
    EXPECT_EQ(searchLinesFor("report").size(), 1);  // the quick pass alone
    // report-010 to report-019: ten hits for the newer text.
    EXPECT_EQ(store->results().size(), 10);
    EXPECT_EQ(store->query(), "report-01");
}

TEST_F(FileSearchStoreSearch, ClearingTheFieldEmptiesTheResultsWithoutAskingTheIndex)
{
    typeAndSearch("readme");
    ASSERT_EQ(store->results().size(), 1);
    time.advance(100ms);
    store->setQuery("");
    const auto keystroke = store->lastKeystrokeStamp();
    time.advance(29ms);
    // An empty field still waits out the pause before the results empty.
    EXPECT_EQ(store->results().size(), 1);
    time.advance(1ms);
    EXPECT_TRUE(store->results().isEmpty());
    EXPECT_EQ(store->resultsKeystrokeStamp(), keystroke);
    EXPECT_EQ(store->search().inFlight(), 0);
    // The one line is readme's; the empty field logged no pass.
    EXPECT_EQ(searchLines().size(), 1);
}

TEST_F(FileSearchStoreSearch, APassWhoseQueryWasReplacedMeanwhileStoresNothing)
{
    typeAndSearch("readme");
    store->setQuery("Makefile");
    time.advance(30ms);  // the pass is now on the index's worker
    ASSERT_EQ(store->search().inFlight(), 1);
    // This keystroke replaces the query while the Makefile pass runs.
    store->setQuery("report");
    ASSERT_TRUE(waitUntil([&] { return store->search().inFlight() == 0; }));
    EXPECT_EQ(resultUrls(), QStringList {"/home/u/readme.md"});
    EXPECT_TRUE(searchLinesFor("Makefile").isEmpty());
}

TEST_F(FileSearchStoreSearch, ARefreshForAnOlderQueryStoresNothing)
{
    // A refresh is not cancelled by typing; it must still not overwrite the
    // hits of the newer query.
    store->setShowPopover(true);
    typeAndSearch("readme");
    store->search().scheduleFreshnessRefresh();
    time.advance(300ms);
    // The refresh is on the worker when the query changes.
    ASSERT_EQ(store->search().inFlight(), 1);
    store->setQuery("Makefile");
    ASSERT_TRUE(waitUntil([&] { return store->search().inFlight() == 0; }));
    // The results stay those of the typed readme pass: the refresh stores nothing, and Makefile's
    // pass follows its own 30 ms.
    EXPECT_EQ(resultUrls(), QStringList {"/home/u/readme.md"});
    EXPECT_EQ(searchLinesFor("readme").size(), 1);
    time.advance(30ms);
    ASSERT_TRUE(waitUntil([&] { return resultUrls() == QStringList {"/home/u/Makefile"}; }));
}

TEST_F(FileSearchStoreSearch, TypingOnNarrowsTheIndexsRememberedMatches)
{
    typeAndSearch("re");
    typeAndSearch("rep");
    typeAndSearch("repo");
    // Reads the index's memo of the last query and its candidate IDs.
    const auto memo = readIndex(*store, [](SearchIndex &index) {
        return std::make_pair(index.lastQuery(), index.lastCandidateIDs().size());
    });
    EXPECT_EQ(memo.first, "repo");
    EXPECT_EQ(memo.second, 30u);  // every match, not only the 24 shown
}

TEST_F(FileSearchStoreSearch, TheLogLineNamesTheQueryTheCountsTheTimesAndTheState)
{
    typeAndSearch("Makefile");
    EXPECT_EQ(searchLines(),
              QStringList {"search q=\"Makefile\" hits=1 limit=24 queue=0.000000ms "
                           "compute=0.000000ms state=idle"});
}

TEST_F(FileSearchStoreSearch, TheLogLineSaysIndexingWhileACrawlRuns)
{
    crawl.held.insert("/home/u");
    makeStore(/*withDatabase=*/false);
    auto starting = store->start();
    // Leaving building(0) means the first batch has reached the index while the held crawl is
    // still open.
    ASSERT_TRUE(waitUntil([&] { return store->buildState() != BuildState::building(0); }));
    typeAndSearch("Makefile");
    EXPECT_EQ(searchLines().constLast(),
              "search q=\"Makefile\" hits=1 limit=24 queue=0.000000ms compute=0.000000ms "
              "state=indexing");
    crawl.open["/home/u"]->finish();
    ASSERT_TRUE(waitUntil([&] { return store->buildState() == BuildState::ready(); }));
    typeAndSearch("Makefil");
    EXPECT_TRUE(searchLines().constLast().endsWith("state=idle"));
}

TEST_F(FileSearchStoreSearch, ResultsSignalOnlyARealChange)
{
    QList<QList<SearchHit>> emitted;
    QObject::connect(store.get(), &FileSearchStore::resultsChanged,
                     [&](const QList<SearchHit> &hits) { emitted.append(hits); });
    typeAndSearch("readme");
    typeAndSearch("readme");
    typeAndSearch("readm");
    // The repeat and "readm" give the same single hit, so only the first pass emits.
    EXPECT_EQ(emitted.size(), 1);
    EXPECT_EQ(store->resultsKeystrokeStamp(), store->lastKeystrokeStamp());
}

TEST_F(FileSearchStoreSearch, RefreshesWhileHiddenAreOwedToTheNextShowing)
{
    typeAndSearch("readme");
    store->search().scheduleFreshnessRefresh();
    // Two requests while hidden become one owed catch-up and run no pass.
    store->search().scheduleFreshnessRefresh();
    EXPECT_TRUE(store->search().needsFreshnessCatchUp());
    time.advance(1s);
    EXPECT_EQ(searchLines().size(), 1);

    store->setShowPopover(true);
    // Showing takes the debt and schedules a rerun after 300 ms.
    EXPECT_FALSE(store->search().needsFreshnessCatchUp());
    time.advance(299ms);
    EXPECT_EQ(store->search().inFlight(), 0);
    time.advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return searchLines().size() == 2; }));
    EXPECT_EQ(store->resultsKeystrokeStamp(), std::nullopt);  // a refresh answers no keystroke
}

TEST_F(FileSearchStoreSearch, RefreshRequestsWhileShownGiveOneRerunAfterTheLast)
{
    store->setShowPopover(true);
    typeAndSearch("readme");
    // Requests at 0 to 400 ms each restart the 300 ms wait, so the single rerun comes at 700 ms.
    for (int i = 0; i < 5; ++i) {
        store->search().scheduleFreshnessRefresh();
        time.advance(100ms);
    }
    EXPECT_EQ(searchLines().size(), 1);
    time.advance(200ms);
    ASSERT_TRUE(waitUntil([&] { return searchLines().size() == 2; }));
    time.advance(1s);
    ASSERT_TRUE(waitUntil([&] { return store->search().inFlight() == 0; }));
    EXPECT_EQ(searchLines().size(), 2);
}

TEST_F(FileSearchStoreSearch, ARefreshOfAnEmptyFieldStoresNoHits)
{
    store->setShowPopover(true);
    // An empty field gives the refresh nothing to search and nothing to log.
    store->search().scheduleFreshnessRefresh();
    time.advance(300ms);
    EXPECT_TRUE(store->results().isEmpty());
    EXPECT_EQ(store->resultsKeystrokeStamp(), std::nullopt);
    EXPECT_TRUE(searchLines().isEmpty());
}

}  // namespace
