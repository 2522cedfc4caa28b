#pragma once

// What the FileSearchStore tests share: time that moves only when a test says
// so, a crawl that hands out prepared batches, a real index, a real database
// in a temporary folder and the captured log lines.

#include "model/basics/Clock.h"
#include "model/search/NoiseExclusionMatcher.h"
#include "platform/watching/VolumeEvents.h"
#include "search/crawl/Crawler.h"
#include "search/crawl/IndexScope.h"
#include "search/database/SearchIndexDatabase.h"
#include "search/store/BuildFlow.h"
#include "search/store/CrawlSource.h"
#include "search/store/EventClock.h"
#include "search/store/FileSearchStore.h"
#include "search/store/FreshnessFlow.h"
#include "search/store/IndexScopeSource.h"
#include "search/store/SearchFlow.h"
#include "search/store/SearchHitOpening.h"
#include "search/store/VolumeFlow.h"
#include "search/store/VolumeVerdicts.h"
#include "services/logging/Log.h"
#include "services/scheduling/Scheduler.h"
#include "services/watching/ChangedFolderWalk.h"
#include "services/watching/FreshnessWatching.h"
#include "support/ManualScheduler.h"
#include "support/RecordingSystemLog.h"
#include "support/StoreTeardown.h"
#include "support/TempTree.h"
#include "support/TestTime.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHash>
#include <QSet>
#include <QTimer>

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>

using namespace std::chrono_literals;

inline void PrintTo(const SearchIndex::BuildState &state, std::ostream *out)
{
    switch (state.kind) {
    case SearchIndex::BuildState::Kind::empty:
        *out << "empty";
        return;
    case SearchIndex::BuildState::Kind::building:
        *out << "building(" << state.indexed << ')';
        return;
    case SearchIndex::BuildState::Kind::ready:
        *out << "ready";
        return;
    }
}

inline void PrintTo(const SearchHit &hit, std::ostream *out)
{
    *out << hit.url.toStdString();
}

// Hands out, for each root, the batches a test prepared, leaving out the
// entries that the rules exclude (as the real crawl does not enter an
// excluded folder). A held root's stream stays open until the test finishes
// it; a failing root's walk cannot start.
class FakeCrawl {
public:
    using Stream = CrawlSource::CrawlStream;
    using Rule = NoiseExclusionMatcher::Rule;

    struct Call {
        QString root;
        QList<Rule> rules;
    };

    QHash<QString, QList<QList<RawEntry>>> batches;
    QSet<QString> held;
    QHash<QString, std::shared_ptr<Stream>> open;
    QSet<QString> failing;
    QList<Call> calls;
    // Bumped by every crawl, so a test can tell ids taken before a crawl
    // from ids taken after it.
    quint64 eventId = 100;

    std::shared_ptr<Stream> crawl(const QString &root, const QList<Rule> &rules)
    {
        calls.append({root, rules});
        eventId += 1000;
        if (failing.contains(root))
            throw std::runtime_error("no thread for the walk");
        auto stream = Stream::create(1'000'000);
        for (QList<RawEntry> batch : batches.value(root)) {
            batch.removeIf(
                [&](const RawEntry &e) { return NoiseExclusionMatcher::matches(e.url, rules); });
            stream->yield(batch);
        }
        if (held.contains(root))
            open.insert(root, stream);
        else
            stream->finish();
        return stream;
    }

    QStringList crawledRoots() const
    {
        QStringList roots;
        for (const Call &call : calls)
            roots.append(call.root);
        return roots;
    }
};

// The browser window as far as opening a hit goes: a hit exists when the test
// listed its url; every hit asked for is kept.
class FakeHitOpening final : public SearchHitOpening {
public:
    QSet<QString> existing;
    QList<SearchHit> asked;

    QCoro::Task<bool> openSearchHit(SearchHit hit) override
    {
        asked.append(hit);
        co_return existing.contains(hit.url);
    }
};

// A watcher that notes how it was started and hands the test the handler,
// so the test delivers the batches. `state` outlives the watcher, which the
// store owns.
class FakeWatcher final : public FreshnessWatching {
public:
    struct State {
        QList<QStringList> starts;  // the paths of every start()
        QList<quint64> sinces;
        BatchHandler onBatch;
        // None: the watches are still being placed.
        std::optional<QStringList> unwatched = QStringList();
        int stops = 0;
        // Runs as start() begins, while the old handler is still in place.
        std::function<void()> beforeStart;
    };

    explicit FakeWatcher(std::shared_ptr<State> state)
        : m_state(std::move(state))
    { }

    void start(const QStringList &paths, quint64 since, BatchHandler onBatch) override
    {
        if (m_state->beforeStart)
            std::exchange(m_state->beforeStart, nullptr)();
        m_state->starts.append(paths);
        m_state->sinces.append(since);
        m_state->onBatch = paths.isEmpty() ? nullptr : std::move(onBatch);
    }
    void stop() override
    {
        ++m_state->stops;
        m_state->onBatch = nullptr;
    }
    std::optional<QStringList> unwatchedFolders() const override { return m_state->unwatched; }
    // Its batches come only when a test sends them: always in place.
    void whenWatching(std::function<void()> placed) override { placed(); }

private:
    std::shared_ptr<State> m_state;
};

inline RawEntry fileEntry(const QString &path, bool isDirectory = false)
{
    return {path, path.section(QLatin1Char('/'), -1), isDirectory};
}

// One batch of files named `folder`/`prefix`-000, -001, ...
inline QList<RawEntry> numberedFiles(const QString &folder, const QString &prefix, int count,
                                     int first = 0)
{
    QList<RawEntry> batch;
    for (int i = first; i < first + count; ++i)
        batch.append(fileEntry(folder + "/" + prefix + QString::asprintf("-%03d", i)));
    return batch;
}

// Runs the event loop until `done` holds, failing after 20 s instead of
// hanging. The store's index and database answer from threads of their own.
template<typename Done>
bool waitUntil(Done done)
{
    QDeadlineTimer deadline(20'000);
    QTimer wake;  // makes the loop come back to look at the deadline
    wake.start(100);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

template<typename T>
T await(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

// What `read` gives on the store's index, read on the index's own worker.
template<typename Read>
auto readIndex(FileSearchStore &store, Read read)
{
    using Result = std::invoke_result_t<Read &, SearchIndex &>;
    return await(
        [](std::shared_ptr<SearchIndexHandle::IndexActor> index, Read read) -> QCoro::Task<Result> {
            co_return co_await index->run(read);
        }(store.index().index(), std::move(read)));
}

class FileSearchStoreTest : public testing::Test {
protected:
    using BuildState = SearchIndex::BuildState;

    ~FileSearchStoreTest() override
    {
        // Passes still on the index read the clock from the worker.
        if (store)
            waitUntil([this] { return store->search().inFlight() == 0; });
        destroyStore();
    }

    void destroyStore()
    {
        EXPECT_TRUE(destroyStoreAndLetFlowsEnd(store))
            << "a flow of the destroyed store never ended";
    }

    // What the store asks of the program, answered from the fixture's
    // fields at the moment it asks.
    class Roles final
        : public IndexScopeSource
        , public CrawlSource
        , public VolumeVerdicts
        , public EventClock {
    public:
        explicit Roles(FileSearchStoreTest &test)
            : t(test)
        { }

        QStringList roots() override
        {
            ++t.rootsCalls;
            return t.eagerRoots;
        }
        QStringList deferredRoots() override
        {
            ++t.deferredRootsCalls;
            return t.deferredRoots;
        }
        QStringList protectedSubdirs() override { return t.protectedSubdirs; }
        QList<Rule> exclusionRules() override
        {
            return NoiseExclusionMatcher::compile(t.exclusions);
        }

        std::shared_ptr<CrawlStream> crawl(const QString &root, const QList<Rule> &rules) override
        {
            if (!t.realCrawl)
                return t.crawl.crawl(root, rules);
            t.crawl.calls.append({root, rules});
            Crawler::Options options;
            options.openFolder = t.openFolder;
            return ::crawl(root, rules, std::move(options));
        }
        std::shared_ptr<ListingStream> changedFolders(const QStringList &folders,
                                                      const QList<Rule> &rules,
                                                      quint64 changedSince) override
        {
            t.catchUps.append({folders, changedSince});
            ++t.catchUpsBegun;
            return walkChangedFolders(folders, rules, changedSince);
        }

        void forgetAllBackupVerdicts() override { ++t.verdictResets; }
        void forgetBackupVerdict(const QString &volumePath) override
        {
            t.forgottenVerdicts.append(volumePath);
        }
        bool isIndexableVolume(const QString &path) override
        {
            return t.realMountTable ? IndexScope::isIndexableVolume(path)
                                    : !t.nonLocalVolumes.contains(path);
        }

        quint64 currentEventId() override { return t.crawl.eventId; }

    private:
        FileSearchStoreTest &t;
    };

    // A new store; `withDatabase` opens the database file of the test (kept
    // across stores of one test, like the file across launches).
    FileSearchStore &makeStore(bool withDatabase = true)
    {
        destroyStore();
        std::unique_ptr<FreshnessWatching> madeWatcher;
        if (makeWatcher)
            madeWatcher = makeWatcher();
        else
            madeWatcher = std::make_unique<FakeWatcher>(watcher);
        store = std::make_unique<FileSearchStore>(
            std::make_unique<SearchIndex>(),
            withDatabase ? std::make_unique<SearchIndexDatabase>(databaseFile) : nullptr,
            databaseFile, FileSearchRoles {roles, roles, roles, roles, time, time},
            std::move(madeWatcher), *volumeEvents, appState);
        QObject::connect(store.get(), &FileSearchStore::buildStateChanged,
                         [this](const BuildState &state) { buildStates.append(state); });
        return *store;
    }

    // The rule that keeps the test's database folder out of the index.
    NoiseExclusionMatcher::Rule databaseFolderRule() const { return indexFolderRule(databaseFile); }

    // The messages of the lines logged in the "Index" and "Search" categories.
    QStringList indexLines() const { return log.messages(QStringLiteral("Index")); }
    QStringList searchLines() const { return log.messages(QStringLiteral("Search")); }

    // The urls of the hits for `query` in the store's index, in text order.
    QStringList search(const QString &query)
    {
        QStringList urls;
        const auto hits = readIndex(
            *store, [query](SearchIndex &index) { return index.search(query, 1'000'000); });
        for (const SearchHit &hit : hits)
            urls.append(hit.url);
        urls.sort();
        return urls;
    }

    // The urls of the store's results, in text order.
    QStringList resultUrls() const
    {
        QStringList urls;
        for (const SearchHit &hit : store->results())
            urls.append(hit.url);
        urls.sort();
        return urls;
    }

    // Types `text` and lets the 30 ms pause and the quick pass run.
    void typeAndSearch(const QString &text)
    {
        store->setQuery(text);
        time.advance(30ms);
        ASSERT_TRUE(waitUntil([this] { return store->search().inFlight() == 0; }));
    }

    void startUp() { await(store->start()); }

    // A second connection to the database file, for what a test prepares
    // or reads behind the store's back.
    void execRaw(const char *sql) const
    {
        SQLite::Database raw(databaseFile.toStdString(), SQLite::OPEN_READWRITE);
        raw.exec(sql);
    }
    std::string metaValue(const char *key) const
    {
        SQLite::Database raw(databaseFile.toStdString());
        SQLite::Statement query(raw, "SELECT value FROM meta WHERE key = ?");
        query.bind(1, key);
        return query.executeStep() ? query.getColumn(0).getString() : std::string("(none)");
    }
    QStringList storedPaths() const
    {
        SearchIndexDatabase db(databaseFile);
        QStringList paths;
        for (const auto &row : db.loadPage(std::nullopt, 1'000'000))
            paths.append(row.path);
        return paths;
    }

    RecordingSystemLog log;
    LogDestinationOverride logOverride {log};
    TempTree tree;
    QString databaseFile = tree.path("data/search-index.sqlite");
    TestTime time;
    FakeCrawl crawl;
    QStringList eagerRoots {"/home/u"};
    QStringList deferredRoots;
    QStringList protectedSubdirs;
    QStringList exclusions;
    // Crawls walk the real folders instead of handing out `crawl`'s batches.
    bool realCrawl = false;
    // How real crawls open folders; none: as the crawler does.
    decltype(Crawler::Options::openFolder) openFolder;
    // The watcher of the next store; none: a FakeWatcher on `watcher`.
    std::function<std::unique_ptr<FreshnessWatching>()> makeWatcher;
    std::shared_ptr<FakeWatcher::State> watcher = std::make_shared<FakeWatcher::State>();
    struct CatchUp {
        QStringList folders;
        quint64 changedSince = 0;
    };
    QList<CatchUp> catchUps;
    std::atomic<int> catchUpsBegun = 0;  // the same count, readable on any thread
    int rootsCalls = 0;
    int deferredRootsCalls = 0;
    int verdictResets = 0;
    QStringList forgottenVerdicts;
    // Mount points whose file system is not local (network, FUSE).
    QSet<QString> nonLocalVolumes;
    // Volumes are judged by the process's mount table instead.
    bool realMountTable = false;
    QList<BuildState> buildStates;
    // Declared before the store, which must not outlive them.
    VolumeEvents volumes;
    VolumeEvents *volumeEvents = &volumes;
    FakeHitOpening window;
    SearchHitOpening *appState = &window;  // none: the store has no window
    Roles roles {*this};
    std::unique_ptr<FileSearchStore> store;
};
