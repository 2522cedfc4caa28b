/*
 * Tests how the store starts: whether it loads the stored index, crawls, or does both, as the
 * database's scope version and complete flag decide; where change tracking resumes; which rules
 * the start-up crawl gets; and how the build state follows the batches. Further fixtures check the
 * paged warm load and the figures it stores for the next launch, and a crawl's ingestion pausing
 * while the user types in the shown view. StartCase rows drive one parameterised test, with
 * seedDatabase writing what the store finds on disk before it opens the file.
 */
#include "FileSearchStoreFixture.h"
#include "services/datafiles/DataFolders.h"
#include "support/LabeledRow.h"

namespace {

using Rule = NoiseExclusionMatcher::Rule;

// What the database holds when the program starts.
struct StoredIndex {
    // The store's current scope is 2, as the expected log lines and the final check show.
    qint64 scopeVersion = 0;  // 0: a new database, nothing stored
    bool complete = false;
    QStringList rows;
};

// Opens the database through SearchIndexDatabase, then writes scopeVersion with raw SQL so a row
// can carry an older or newer version than the current one.
void seedDatabase(const QString &file, const StoredIndex &stored)
{
    SearchIndexDatabase db(file);
    SQLite::Database raw(file.toStdString(), SQLite::OPEN_READWRITE);
    SQLite::Statement statement(
        raw, "INSERT OR REPLACE INTO meta (key, value) VALUES ('scopeVersion', ?)");
    statement.bind(1, std::to_string(stored.scopeVersion));
    statement.exec();
    // The complete flag and the rows go through the store's own database calls.
    db.setComplete(stored.complete);
    QList<RawEntry> rows;
    for (const QString &path : stored.rows)
        rows.append(fileEntry(path));
    db.upsertEntries(rows);
}

// The four log lines of an eager crawl of /home/u that finds its two files.
const QStringList crawlLines {
    R"(eager-crawl start roots=["/home/u"])",
    "eager-crawl root=/home/u",
    "eager-crawl root=/home/u done entries=2 0.000000ms",
    "eager-crawl entries=2 0.000000ms",
};

// Lets a case put one line before crawlLines, as in "db-load ..." + crawlLines.
QStringList operator+(const char *line, const QStringList &lines)
{
    return QStringList {line} + lines;
}

// One start-up branch: what is stored and broken beforehand, and the log lines, warm-load flag,
// found files and complete flag expected after.
struct StartCase : LabeledRow {
    bool withDatabase;
    StoredIndex stored;
    // Run on the store's database file once the store has opened it.
    const char *breakAfterOpening;
    QStringList indexLines;
    bool didWarmLoad;
    QStringList indexedFiles;
    // Expected meta value of complete; empty when there is no database.
    const char *completeAfterwards;
};

class FileSearchStoreStart
    : public FileSearchStoreTest
    , public testing::WithParamInterface<StartCase> {
protected:
    void SetUp() override
    {
        crawl.batches["/home/u"] = {{fileEntry("/home/u/a.txt"), fileEntry("/home/u/b.txt")}};
    }
};

TEST_P(FileSearchStoreStart, LoadsOrCrawlsAsTheDatabaseSays)
{
    const StartCase &c = GetParam();
    // With scope version 0 nothing is seeded, so the store finds a new database.
    if (c.stored.scopeVersion != 0)
        seedDatabase(databaseFile, c.stored);
    makeStore(c.withDatabase);
    // The damage is done after the store opened the file, so it shows at load time.
    if (c.breakAfterOpening)
        execRaw(c.breakAfterOpening);
    startUp();

    EXPECT_EQ(indexLines(), c.indexLines);
    EXPECT_EQ(store->building().didWarmLoad(), c.didWarmLoad);
    EXPECT_EQ(search(".txt"), c.indexedFiles);
    EXPECT_EQ(store->buildState(), BuildState::ready());
    EXPECT_EQ(store->building().bulkIndexingDepth(), 0);
    // Every branch ends ready, with no bulk indexing open and change tracking on.
    EXPECT_TRUE(store->freshness().isTracking());
    if (c.withDatabase) {
        EXPECT_EQ(metaValue("complete"), c.completeAfterwards);
        // Each branch leaves the current scope stored, including those that found another.
        EXPECT_EQ(metaValue("scopeVersion"), "2");
    } else {
        // An in-memory store never creates the database file.
        EXPECT_FALSE(QFile::exists(databaseFile));
    }
}

// didWarmLoad holds only where a complete index of the current scope loads; an unfinished one
// loads its rows and crawls too, keeping old.txt beside the crawled files, and a stored scope of 1
// or 3 discards the rows before crawling.
INSTANTIATE_TEST_SUITE_P(
    Branches, FileSearchStoreStart,
    testing::Values(StartCase {"newDatabaseCrawls",
                               true,
                               {},
                               nullptr,
                               "scope-change: index rebuilt (stored=0 current=2)" + crawlLines,
                               false,
                               {"/home/u/a.txt", "/home/u/b.txt"},
                               "1"},
                    StartCase {"completeIndexLoadsAndDoesNotCrawl",
                               true,
                               {2, true, {"/home/u/old.txt"}},
                               nullptr,
                               {"db-load entries=1 0.000000ms"},
                               true,
                               {"/home/u/old.txt"},
                               "1"},
                    StartCase {"completeIndexWithoutRowsIsReadyAndEmpty",
                               true,
                               {2, true, {}},
                               nullptr,
                               {"db-load entries=0 0.000000ms"},
                               true,
                               {},
                               "1"},
                    StartCase {"unfinishedCrawlLoadsThenCrawlsAgain",
                               true,
                               {2, false, {"/home/u/old.txt"}},
                               nullptr,
                               "db-load entries=1 0.000000ms" + crawlLines,
                               false,
                               {"/home/u/a.txt", "/home/u/b.txt", "/home/u/old.txt"},
                               "1"},
                    StartCase {"olderScopeDiscardsTheRows",
                               true,
                               {1, true, {"/home/u/old.txt"}},
                               nullptr,
                               "scope-change: index rebuilt (stored=1 current=2)" + crawlLines,
                               false,
                               {"/home/u/a.txt", "/home/u/b.txt"},
                               "1"},
                    StartCase {"newerScopeDiscardsTheRows",
                               true,
                               {3, true, {"/home/u/old.txt"}},
                               nullptr,
                               "scope-change: index rebuilt (stored=3 current=2)" + crawlLines,
                               false,
                               {"/home/u/a.txt", "/home/u/b.txt"},
                               "1"},
                    // The rows cannot be read back: the index is not the complete one,
                    // so it must not be marked ready without a crawl.
                    StartCase {"completeIndexWhoseRowsCannotBeReadIsCrawled",
                               true,
                               {2, true, {"/home/u/old.txt"}},
                               "ALTER TABLE entries RENAME COLUMN name TO label",
                               "db-load entries=0 0.000000ms" + crawlLines,
                               false,
                               {"/home/u/a.txt", "/home/u/b.txt"},
                               "1"},
                    StartCase {"withoutDatabaseCrawlsFromMemory",
                               false,
                               {},
                               nullptr,
                               crawlLines,
                               false,
                               {"/home/u/a.txt", "/home/u/b.txt"},
                               ""}),
    rowName);

class FileSearchStoreStartUp : public FileSearchStoreTest {
protected:
    void SetUp() override { crawl.batches["/home/u"] = {{fileEntry("/home/u/a.txt")}}; }

    // Reads the primary checkpoint through a new database handle; nullopt when none is stored.
    std::optional<quint64> storedCheckpoint() const
    {
        SearchIndexDatabase db(databaseFile);
        const auto checkpoints = db.loadCheckpoints();
        const auto found = checkpoints.find(SearchIndexDatabase::primaryCheckpointKey());
        return found == checkpoints.end() ? std::nullopt : std::optional<quint64>(*found);
    }
    // A database that a finished crawl of `entries` left.
    void storeCompleteIndex(const QList<RawEntry> &entries) const
    {
        // Current scope and complete: start-up loads these rows and crawls nothing.
        SearchIndexDatabase db(databaseFile);
        db.storeScopeVersion();
        db.setComplete(true);
        db.upsertEntries(entries);
    }
};

TEST_F(FileSearchStoreStartUp, WithoutCheckpointTrackingStartsFromBeforeTheCrawl)
{
    // Changes made while the crawl walks must be replayed, so the id is the
    // one of the moment before the crawl began (100), not after it (1100).
    makeStore();
    startUp();
    // The fake crawl moves the event id from 100 to 1100.
    EXPECT_EQ(crawl.eventId, 1100u);
    EXPECT_EQ(store->freshness().trackingSince(), 100u);
    // The start id is also stored as the checkpoint.
    EXPECT_EQ(storedCheckpoint(), 100u);
}

TEST_F(FileSearchStoreStartUp, ASavedCheckpointIsWhereTrackingResumes)
{
    // A stored checkpoint wins over the id from before the crawl.
    SearchIndexDatabase(databaseFile).saveCheckpoint("primary", 42);
    makeStore();
    startUp();
    EXPECT_EQ(store->freshness().trackingSince(), 42u);
    EXPECT_EQ(storedCheckpoint(), 42u);
}

TEST_F(FileSearchStoreStartUp, WithoutDatabaseTrackingStartsFromBeforeTheCrawl)
{
    makeStore(/*withDatabase=*/false);
    startUp();
    EXPECT_EQ(store->freshness().trackingSince(), 100u);
}

TEST_F(FileSearchStoreStartUp, TheEagerCrawlLeavesOutTheIndexFolderAndTheProtectedFolders)
{
    exclusions = QStringList {"node_modules"};
    protectedSubdirs = QStringList {"/home/u/Documents", "/home/u/Downloads/"};
    makeStore();
    startUp();
    ASSERT_EQ(crawl.calls.size(), 1);
    // Order: name anchors, the database folder, then one path anchor per protected folder, with
    // its trailing slash removed.
    EXPECT_EQ(crawl.calls[0].rules,
              (QList<Rule> {Rule::nameAnchor("node_modules"), databaseFolderRule(),
                            Rule::pathAnchor("/home/u/Documents"),
                            Rule::pathAnchor("/home/u/Downloads")}));
    // For the default database path, the folder rule anchors the cache data folder.
    EXPECT_EQ(indexFolderRule(SearchIndexDatabase::defaultPath()),
              Rule::pathAnchor(DataFolders::forEnvironment().cache));
    EXPECT_EQ(verdictResets, 1);
}

TEST_F(FileSearchStoreStartUp, TheBuildStateFollowsTheCrawlBatchByBatch)
{
    // Two batches of 3 and 2 files: the states read 3 files + 3 folders = 6, then 8.
    crawl.batches["/home/u"] = {numberedFiles("/home/u", "a", 3), numberedFiles("/home/u", "b", 2)};
    makeStore();
    startUp();
    // The index counts the folders above the files too: "/", "/home", "/home/u".
    EXPECT_EQ(buildStates,
              (QList<BuildState> {BuildState::building(0), BuildState::building(6),
                                  BuildState::building(8), BuildState::ready()}));
    // Only the five files come back as stored paths.
    EXPECT_EQ(storedPaths().size(), 5);
}

TEST_F(FileSearchStoreStartUp, WithoutRootsTheCrawlStillEndsReadyAndComplete)
{
    eagerRoots.clear();
    makeStore();
    startUp();
    // mid(1) skips the first line, the scope-change line of a new database.
    EXPECT_EQ(indexLines().mid(1),
              (QStringList {"eager-crawl start roots=[]", "eager-crawl entries=0 0.000000ms"}));
    EXPECT_EQ(store->buildState(), BuildState::ready());
    EXPECT_EQ(metaValue("complete"), "1");
}

TEST_F(FileSearchStoreStartUp, TheWarmLoadReadsPageAfterPage)
{
    storeCompleteIndex(numberedFiles("/home/u/many", "f", 10'001));
    makeStore();
    startUp();
    // All 10,001 rows come back from the database in one load, logged with their count, and no
    // crawl runs.
    EXPECT_EQ(indexLines(), QStringList {"db-load entries=10001 0.000000ms"});
    EXPECT_EQ(search("f-").size(), 10'001);
    EXPECT_TRUE(crawl.calls.isEmpty());
}

// A load from both ends stores where they met, the middle of the table; the
// next launch reads either half from both its ends, and every row again.
TEST_F(FileSearchStoreStartUp, AWarmLoadSplitsTheNextOneAtTheMiddle)
{
    storeCompleteIndex(numberedFiles("/home/u/many", "f", 30'001));
    makeStore();
    startUp();
    // Where the two ends met: within a page of the row in the middle.
    const std::string middle = metaValue("loadSplit");
    std::vector<std::string> paths;
    for (const RawEntry &entry : numberedFiles("/home/u/many", "f", 30'001))
        paths.push_back(entry.url.toStdString());
    std::sort(paths.begin(), paths.end());
    // rank is the index of that path among all paths in sorted order.
    const auto rank = std::lower_bound(paths.begin(), paths.end(), middle) - paths.begin();
    ASSERT_LT(rank, qsizetype(paths.size()));
    EXPECT_EQ(paths[std::size_t(rank)], middle);
    // With 30,001 rows the middle is near rank 15,000; the two ends may meet up to one page away
    // from it.
    EXPECT_NEAR(double(rank), 15'000.0, double(BuildFlow::warmLoadPageSize));

    makeStore();
    startUp();
    EXPECT_EQ(search("f-").size(), 30'001);
    // The second load, split at the stored middle, stores the same point again.
    EXPECT_EQ(metaValue("loadSplit"), middle);
    EXPECT_TRUE(crawl.calls.isEmpty());
}

// A load stores its entry count and the room its names took, and the next
// makes room by them without counting the rows; a stored figure is only a
// hint, however far off it is.
TEST_F(FileSearchStoreStartUp, ALoadStoresItsEntryCountAndTheRoomOfItsNamesForTheNext)
{
    storeCompleteIndex(numberedFiles("/home/u/many", "f", 10'001));
    makeStore();
    startUp();
    const NameExtent extent
        = readIndex(*store, [](SearchIndex &index) { return index.names().extent(); });
    const qint32 entries = readIndex(*store, [](SearchIndex &index) { return index.entryCount(); });
    EXPECT_EQ(metaValue("entryCount"), std::to_string(entries));
    const std::string stored = metaValue("nameExtent");
    // nameExtent is stored as names, bytes and folded bytes, separated by spaces.
    EXPECT_EQ(stored,
              QString("%1 %2 %3")
                  .arg(extent.names)
                  .arg(extent.bytes)
                  .arg(extent.foldedBytes)
                  .toStdString());

    for (const char *hint :
         {"9223372036854775807 9223372036854775807 9223372036854775807", "0 0 0", "10001 1"}) {
        SCOPED_TRACE(hint);
        execRaw(QString("UPDATE meta SET value = '%1' WHERE key = 'nameExtent'")
                    .arg(hint)
                    .toUtf8()
                    .constData());
        // entryCount gets the first field of each hint.
        execRaw(QString("UPDATE meta SET value = '%1' WHERE key = 'entryCount'")
                    .arg(QString(hint).section(' ', 0, 0))
                    .toUtf8()
                    .constData());
        makeStore();
        startUp();
        EXPECT_EQ(search("f-").size(), 10'001);
        // Whatever the hint, the load finds all rows and stores the true figures again.
        EXPECT_EQ(metaValue("nameExtent"), stored);
    }
}

// The next launch makes room by the figures of this one even when this one
// quits as soon as its index is ready: without them it would grow its tables
// during the load, each growth a pass over everything loaded so far.
TEST_F(FileSearchStoreStartUp, AQuitAsSoonAsTheIndexIsReadyStillStoresTheFiguresOfTheLoad)
{
    storeCompleteIndex(numberedFiles("/home/u/many", "f", 10'001));
    makeStore();
    // Destroys the store once it is ready, queued so that the signal handler has returned first.
    QObject::connect(
        store.get(), &FileSearchStore::buildStateChanged, [this](const BuildState &state) {
            if (state == BuildState::ready())
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [this] { destroyStore(); }, Qt::QueuedConnection);
        });
    startUp();
    // Waits until the queued destroy has run.
    ASSERT_TRUE(waitUntil([&] { return !store; }));
    // The figures still reach the database after the store is gone.
    EXPECT_TRUE(waitUntil([&] {
        return metaValue("entryCount") != "(none)" && metaValue("nameExtent") != "(none)";
    }));
}

TEST_F(FileSearchStoreStartUp, AFailedBatchWriteLeavesTheEntriesInMemory)
{
    makeStore();
    // The trigger aborts every insert into entries.
    execRaw("CREATE TRIGGER refuse BEFORE INSERT ON entries BEGIN SELECT RAISE(ABORT, 'no'); END");
    startUp();
    EXPECT_EQ(search("a.txt"), QStringList {"/home/u/a.txt"});
    EXPECT_TRUE(storedPaths().isEmpty());
    // The crawl is still marked complete though no row was written.
    EXPECT_EQ(metaValue("complete"), "1");
}

// The crawl of 300 entries reaches the index in slices of 128; between
// slices it waits while the user is typing in the shown view.
class FileSearchStoreTypingPause : public FileSearchStoreTest {
protected:
    void SetUp() override
    {
        // 300 files: the first slice of 128 holds file-000 to file-127.
        crawl.batches["/home/u"] = {numberedFiles("/home/u", "file", 300)};
        makeStore(/*withDatabase=*/false);
    }
};

TEST_F(FileSearchStoreTypingPause, IngestionWaitsUntilTheLastKeystrokeIsHalfASecondOld)
{
    store->setShowPopover(true);
    store->setQuery("file-299");  // at 0 ms
    auto starting = store->start();
    // Parked after the first slice: the search's pause and a typing pause.
    ASSERT_TRUE(waitUntil([&] { return time.pendingCount() == 2; }));
    EXPECT_EQ(search("file-000"), QStringList {"/home/u/file-000"});
    EXPECT_TRUE(search("file-128").isEmpty());

    time.advance(30ms);  // the quick pass runs while the crawl waits
    ASSERT_TRUE(waitUntil([&] { return store->search().inFlight() == 0; }));
    // file-299 is not in the first slice, so the quick pass finds nothing.
    EXPECT_TRUE(store->results().isEmpty());

    // 499 ms after the keystroke the crawl still waits; at 500 ms it resumes.
    time.advance(469ms);
    EXPECT_TRUE(search("file-128").isEmpty());
    time.advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return store->buildState() == BuildState::ready(); }));
    EXPECT_EQ(search("file-299"), QStringList {"/home/u/file-299"});
}

TEST_F(FileSearchStoreTypingPause, AQueryTypedDuringTheCrawlIsAnsweredAgainWhenItEnds)
{
    store->setShowPopover(true);
    typeAndSearch(QStringLiteral("file-299"));  // answered from the first slice
    auto starting = store->start();
    ASSERT_TRUE(waitUntil([&] { return time.pendingCount() >= 1; }));
    EXPECT_TRUE(store->results().isEmpty());

    // Half a second lets the crawl resume; when it ends, the open query is rerun and finds
    // file-299.
    time.advance(500ms);
    ASSERT_TRUE(waitUntil([&] { return store->buildState() == BuildState::ready(); }));
    ASSERT_TRUE(waitUntil([&] { return store->search().inFlight() == 0; }));
    EXPECT_EQ(resultUrls(), QStringList {"/home/u/file-299"});
}

TEST_F(FileSearchStoreTypingPause, ANewKeystrokeExtendsThePause)
{
    store->setShowPopover(true);
    store->setQuery("file");
    auto starting = store->start();
    ASSERT_TRUE(waitUntil([&] { return time.pendingCount() == 2; }));
    time.advance(400ms);
    // A keystroke at 400 ms restarts the 500 ms typing pause.
    store->setQuery("file-2");
    ASSERT_TRUE(waitUntil([&] { return store->search().inFlight() == 0; }));
    time.advance(499ms);
    ASSERT_TRUE(waitUntil([&] { return store->search().inFlight() == 0; }));
    // At 899 ms the pause, restarted at 400 ms, has 1 ms left.
    EXPECT_TRUE(search("file-128").isEmpty());
    time.advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return store->buildState() == BuildState::ready(); }));
}

TEST_F(FileSearchStoreTypingPause, AHiddenViewNeverHoldsTheCrawlBack)
{
    store->setQuery("file-299");
    // With the view hidden the crawl runs without pausing, so no clock time is needed.
    startUp();  // no time passes
    EXPECT_EQ(search("file-299"), QStringList {"/home/u/file-299"});
}

}  // namespace
