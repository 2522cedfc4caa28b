#include "FileSearchStoreFixture.h"

#include "support/IndexChanges.h"
#include "support/LabeledRow.h"

#include <QEvent>
#include <QRegularExpression>

#include <functional>

namespace {

// Destroys the store right after the `at`-th queued call delivered on this
// thread from now on (each resumes an await of a flow or hands over a
// batch), while the flow that call resumed waits at its next await. Before
// the store goes, it notes the index in use: once every flow has ended and
// let go of what it held, that index is freed too.
class DestroyAfterQueuedCall : public QObject {
public:
    DestroyAfterQueuedCall(std::unique_ptr<FileSearchStore> &store, int at)
        : m_store(store)
        , m_at(at)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~DestroyAfterQueuedCall() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool destroyed() const { return m_destroyed; }
    const std::weak_ptr<SearchIndexHandle::IndexActor> &index() const { return m_index; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::MetaCall || ++m_seen != m_at)
            return false;
        // Queued behind the call, which is delivered as usual: the store
        // must not go while Qt hands an event to an object it owns.
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_index = m_store->index().index();
                m_store.reset();
                m_destroyed = true;
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    std::unique_ptr<FileSearchStore> &m_store;
    const int m_at;
    int m_seen = 0;
    bool m_destroyed = false;
    std::weak_ptr<SearchIndexHandle::IndexActor> m_index;
};

// A home folder with a build folder in it, the database as a new one or as
// an earlier run left it; every run of a test gets a database file of its
// own.
class FileSearchStoreTeardown : public FileSearchStoreTest {
protected:
    void SetUp() override
    {
        crawl.batches["/home/u"] = {{fileEntry("/home/u/a.txt"), fileEntry("/home/u/build", true),
                                     fileEntry("/home/u/build/obj.o")},
                                    {fileEntry("/home/u/b.txt")}};
        crawl.batches["/home/u/new"] = {{fileEntry("/home/u/new/1.txt")}};
    }

    // Runs the flow `begin` starts once for each at = 1, 2, ...: `prepare`
    // makes a new store, `begin` starts the flow, `done` says whether it has
    // ended by itself; the store is destroyed after the at-th queued call.
    // Stops at the first run whose flow ends before that call. After each
    // destruction every flow must end and let go of everything, without
    // starting a walk or writing a line.
    void destroyAtEachStep(const std::function<void()> &prepare, const std::function<void()> &begin,
                           const std::function<bool()> &done)
    {
        for (int at = 1;; ++at) {
            SCOPED_TRACE(at);
            databaseFile = tree.path(QStringLiteral("data/%1/search-index.sqlite").arg(at));
            prepare();
            DestroyAfterQueuedCall destroyer(store, at);
            begin();
            ASSERT_TRUE(waitUntil([&] { return destroyer.destroyed() || done(); }));
            if (!destroyer.destroyed()) {
                EXPECT_GT(at, 2) << "the flow never waited";
                return;
            }
            const qsizetype crawls = crawl.calls.size();
            const qsizetype lines = log.entries().size();
            // Sleeps that began before the end still have to wake up.
            EXPECT_TRUE(waitUntil([&] {
                time.advance(1s);
                return destroyer.index().expired();
            }));
            EXPECT_EQ(crawl.calls.size(), crawls);
            EXPECT_EQ(log.entries().size(), lines);
        }
    }

    void storeEarlierRun(bool complete)
    {
        SearchIndexDatabase db(databaseFile);
        db.storeScopeVersion();
        db.setComplete(complete);
        db.upsertEntries(numberedFiles("/home/u/old", "f", 12'000));
    }
};

struct StartUpCase : LabeledRow {
    bool withDatabase;
    bool storedRows;
    bool complete;
};

class FileSearchStoreStartUpTeardown
    : public FileSearchStoreTeardown
    , public testing::WithParamInterface<StartUpCase> { };

TEST_P(FileSearchStoreStartUpTeardown, EndsEveryFlowAtEachAwait)
{
    const StartUpCase &c = GetParam();
    std::optional<QCoro::Task<>> starting;
    destroyAtEachStep(
        [&] {
            starting.reset();
            if (c.storedRows)
                storeEarlierRun(c.complete);
            makeStore(c.withDatabase);
        },
        [&] { starting.emplace(store->start()); }, [&] { return starting->isReady(); });
}

INSTANTIATE_TEST_SUITE_P(Paths, FileSearchStoreStartUpTeardown,
                         testing::Values(StartUpCase {"crawl", true, false, false},
                                         StartUpCase {"warmLoad", true, true, true},
                                         StartUpCase {"warmLoadThenCrawl", true, true, false},
                                         StartUpCase {"withoutDatabase", false, false, false}),
                         rowName);

TEST_F(FileSearchStoreTeardown, TheRebuildEndsAtEachAwait)
{
    destroyAtEachStep(
        [&] {
            makeStore();
            startUp();
        },
        [&] {
            store->reindex({"build"});
            time.advance(30ms);
        },
        [&] {
            return store->building().bulkIndexingDepth() == 0
                && store->buildState() == BuildState::ready();
        });
}

TEST_F(FileSearchStoreTeardown, ABatchEndsAtEachAwait)
{
    quint64 caughtUp = 0;
    destroyAtEachStep(
        [&] {
            makeStore();
            startUp();
            caughtUp = *store->freshness().pendingCheckpoint();
        },
        [&] {
            watcher->onBatch(changesAt("/home/u",
                                       {{"gone.txt", "removed"},
                                        {"c.txt", "created"},
                                        {"new", "created dir"},
                                        {"new", "rescan"}}),
                             caughtUp + 1);
        },
        [&] { return store->freshness().pendingCheckpoint() == caughtUp + 1; });
}

}  // namespace
