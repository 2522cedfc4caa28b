#pragma once

// The --watch mode of index_bench: scripted storms of file-system changes
// below a folder, followed by the file search store as the program runs it
// (the inotify watcher, the crawler for rescans, the index and its database
// on their workers, a real event loop and clock).
//
// A storm makes a folder below DIR and creates 100,000 files in 1,110 nested
// folders (10 x 10 x 10 leaves of 100 files), renames every file in its
// folder, then deletes the files and the folders: 402,220 changes, counting
// a rename for its two paths. Two storms run, one after the other, on the
// same store:
// - the paced storm, made by one thread, times how soon a new file is
//   findable; the store keeps up with it;
// - the flood, the same changes made by several threads at once (each its
//   own top folders), outruns the store, so that what it measures is how
//   fast the store applies changes, not how fast the bench makes them.
//
// Prints tab-separated lines:
//   files N / folders N / cores N
//   storm_changes N: the changes one storm makes (above)
//   storm_s X: how long the paced storm took to make them
//   busy_s X: how long the store had batches of the paced storm in hand
//   flood_writers N / flood_s X: the flood's threads, and how long they took
//   flood_span_s X: from the first batch of the flood handed to the store to
//     the moment it had applied the last to the index and the database; it
//     includes the watcher's gathering of its first full batch (up to 0.5 s),
//     when the store has nothing to do yet
//   flood_busy_s X: the part of that span in which the store had batches of
//     the flood in hand, taken in but not yet applied to both
//   flood_reported N: the changes the watcher handed to the store during the
//     flood, its requests to rescan a new folder left out. More than
//     storm_changes where an entry was made in a new folder after its watch
//     was placed and before it was listed: reported by both
//   events_per_s X: storm_changes over flood_busy_s: the changes the store
//     applies per second of the time it has changes in hand. Neither the
//     bench's pace nor the watcher's gathering counts, only the store's work;
//     the flood's writers still compete with it for the processors
//   event_to_hit_ms X: the median, over every 100th file the paced storm
//     created, of the time from its creation to the first look-up that found
//     it in the index (every tenth of them also checked by a search for its
//     name that lists it)
//   samples N / samples_unseen N: sampled files never found, which happens
//     only to a file made before the watch on its new folder was in place and
//     renamed before the store saw it; each counts in the median as found
//     later than every other sample.
// Checked first: a search lists every sampled file it is asked about, more
// than half of the samples were found, and once each storm is over neither
// the index nor the database holds anything below its folder (so no created
// or renamed file was left behind).

#include "IndexBenchSupport.h"

#include "model/basics/Clock.h"
#include "model/files/Paths.h"
#include "platform/watching/VolumeEvents.h"
#include "search/crawl/Crawler.h"
#include "search/database/SearchIndexDatabase.h"
#include "search/index/SearchIndex.h"
#include "search/store/FileSearchStore.h"
#include "search/store/FileSearchStoreWiring.h"
#include "search/store/FreshnessFlow.h"
#include "search/store/IndexScopeSource.h"
#include "services/scheduling/QtScheduler.h"
#include "services/watching/RecursiveFSWatcher.h"
#include "support/OneRootScope.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

namespace watchbench {

using SteadyTime = std::chrono::steady_clock::time_point;

inline SteadyTime steadyNow()
{
    return std::chrono::steady_clock::now();
}

inline double millisecondsBetween(SteadyTime from, SteadyTime to)
{
    return double(std::chrono::duration_cast<std::chrono::nanoseconds>(to - from).count()) / 1e6;
}

// The shape of the storm: folders three levels deep, files in the deepest.
struct StormShape {
    int fanOut = 10;  // folders per folder, on each of the three levels
    int filesPerFolder = 100;
    int sampleEvery = 100;  // every this many files created is timed; 0: none
    int writers = 1;  // threads making the changes, each its share of the top folders

    int leafFolders() const { return fanOut * fanOut * fanOut; }
    int folders() const { return fanOut + fanOut * fanOut + leafFolders(); }
    int files() const { return leafFolders() * filesPerFolder; }
    // Each folder made and removed, each file created, renamed (two paths)
    // and deleted.
    qint64 changes() const { return 2 * qint64(folders()) + 4 * qint64(files()); }
};

// A file whose creation is timed.
struct Sample {
    QString path;
    QString name;
    SteadyTime created;
    // Whether a search for its name must list it once a look-up finds it.
    // Not every sample: searches share the index's worker with the changes.
    bool searched = false;
};

// Makes, renames and deletes the storm's files below `root` (which exists
// and is empty) on threads of its own. Every sampled creation is handed over
// with its moment.
class Storm {
public:
    Storm(QString root, StormShape shape)
        : m_root(std::move(root))
        , m_shape(shape)
    { }
    ~Storm()
    {
        for (std::thread &thread : m_threads)
            thread.join();
    }
    Storm(const Storm &) = delete;
    Storm &operator=(const Storm &) = delete;

    void start()
    {
        m_started = steadyNow();
        m_running = m_shape.writers;
        for (int writer = 0; writer < m_shape.writers; ++writer)
            m_threads.emplace_back([this, writer] { run(writer); });
    }
    bool finished() const { return m_finished.load(); }
    // How long the storm took; valid once finished.
    double seconds() const { return millisecondsBetween(m_started, m_ended) / 1e3; }
    std::optional<QString> failure() const
    {
        std::lock_guard lock(m_lock);
        return m_failure;
    }

    // The samples created since the last call.
    std::vector<Sample> takeSamples()
    {
        std::lock_guard lock(m_lock);
        return std::exchange(m_samples, {});
    }

private:
    // The leaf folders, relative to the root, in the order they are made.
    std::vector<QByteArray> leafFolders() const
    {
        std::vector<QByteArray> leaves;
        for (int a = 0; a < m_shape.fanOut; ++a) {
            for (int b = 0; b < m_shape.fanOut; ++b) {
                for (int c = 0; c < m_shape.fanOut; ++c)
                    leaves.push_back(QByteArray("d") + QByteArray::number(a) + "/d"
                                     + QByteArray::number(b) + "/d" + QByteArray::number(c));
            }
        }
        return leaves;
    }

    QByteArray fileName(const char *prefix, int number) const
    {
        return QByteArray(prefix) + QByteArray::number(number).rightJustified(6, '0') + ".txt";
    }

    // The leaf folders of the top folders that `writer` looks after, each
    // with the number of its first file.
    std::vector<std::pair<QByteArray, int>> leavesOf(int writer) const
    {
        const std::vector<QByteArray> all = leafFolders();
        const int perTop = m_shape.fanOut * m_shape.fanOut;
        std::vector<std::pair<QByteArray, int>> leaves;
        for (int i = 0; i < int(all.size()); ++i) {
            if ((i / perTop) % m_shape.writers == writer)
                leaves.emplace_back(all[std::size_t(i)], i * m_shape.filesPerFolder);
        }
        return leaves;
    }

    bool sampled(int number) const
    {
        return m_shape.sampleEvery > 0 && number % m_shape.sampleEvery == 0;
    }

    void run(int writer)
    {
        makeChanges(writer);
        if (--m_running == 0)
            finish();
    }

    void makeChanges(int writer)
    {
        const QByteArray root = QFile::encodeName(m_root) + '/';
        const std::vector<std::pair<QByteArray, int>> leaves = leavesOf(writer);
        const int perFolder = m_shape.filesPerFolder;
        // Created: each folder chain as needed, then the leaf's files.
        for (const auto &[leaf, first] : leaves) {
            int number = first;
            const QList<QByteArray> parts = leaf.split('/');
            QByteArray folder = root;
            for (const QByteArray &part : parts) {
                folder += part;
                if (::mkdir(folder.constData(), 0755) != 0 && errno != EEXIST)
                    return fail("cannot make " + QFile::decodeName(folder));
                folder += '/';
            }
            for (int i = 0; i < perFolder; ++i, ++number) {
                const QByteArray name = fileName("f", number);
                const QByteArray path = folder + name;
                const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
                if (fd < 0)
                    return fail("cannot create " + QFile::decodeName(path));
                ::close(fd);
                if (sampled(number)) {
                    addSample({QFile::decodeName(path), QFile::decodeName(name), steadyNow(),
                               number % (m_shape.sampleEvery * 10) == 0});
                }
            }
        }
        // Renamed in their folders, then deleted.
        for (const char *step : {"rename", "delete"}) {
            const bool renames = step == std::string_view("rename");
            for (const auto &[leaf, first] : leaves) {
                int number = first;
                const QByteArray folder = root + leaf + '/';
                for (int i = 0; i < perFolder; ++i, ++number) {
                    const QByteArray created = folder + fileName("f", number);
                    const QByteArray renamed = folder + fileName("r", number);
                    const bool done = renames
                        ? ::rename(created.constData(), renamed.constData()) == 0
                        : ::unlink(renamed.constData()) == 0;
                    if (!done)
                        return fail(
                            QString("cannot %1 in %2").arg(step, QFile::decodeName(folder)));
                }
            }
        }
        // The folders, deepest first.
        for (auto leaf = leaves.rbegin(); leaf != leaves.rend(); ++leaf) {
            QByteArray folder = root + leaf->first;
            for (int level = 0; level < 3; ++level) {
                if (::rmdir(folder.constData()) != 0 && errno != ENOTEMPTY)
                    return fail("cannot remove " + QFile::decodeName(folder));
                folder.truncate(folder.lastIndexOf('/'));
            }
        }
    }

    void addSample(Sample sample)
    {
        std::lock_guard lock(m_lock);
        m_samples.push_back(std::move(sample));
    }
    void fail(const QString &message)
    {
        std::lock_guard lock(m_lock);
        m_failure = message;
    }
    void finish()
    {
        m_ended = steadyNow();
        m_finished = true;
    }

    const QString m_root;
    const StormShape m_shape;
    SteadyTime m_started;
    SteadyTime m_ended;
    std::atomic<bool> m_finished = false;
    std::atomic<int> m_running = 0;  // writers not done yet
    mutable std::mutex m_lock;  // guards the two below
    std::vector<Sample> m_samples;
    std::optional<QString> m_failure;
    std::vector<std::thread> m_threads;  // last: they start once everything above exists
};

// The real watcher, counting what it hands to the store. After each batch it
// posts a mark to the store's thread, which arrives once the store has taken
// the batch in (events posted to one object keep their order).
class CountingWatcher final : public FreshnessWatching {
public:
    explicit CountingWatcher(RecursiveFSWatcher::Options options)
        : m_watcher(std::move(options))
    { }

    // The object the marks go to, on the store's thread; set before start().
    void setMarkTarget(QObject *target, std::function<void()> onMark)
    {
        m_target = target;
        m_onMark = std::move(onMark);
    }

    void start(const QStringList &paths, quint64 since, BatchHandler onBatch) override
    {
        BatchHandler counting = [this, onBatch = std::move(onBatch)](QList<IndexChange> changes,
                                                                     quint64 latestEventId) {
            const auto counted
                = std::count_if(changes.cbegin(), changes.cend(), [](const IndexChange &change) {
                      return !change.mustRescanSubtree;
                  });
            if (m_countingFirst.exchange(false))
                m_firstBatch = steadyNow();
            m_lastBatch = steadyNow();
            m_changes += counted;
            onBatch(std::move(changes), latestEventId);
            ++m_batches;
            QMetaObject::invokeMethod(m_target, m_onMark, Qt::QueuedConnection);
        };
        m_watcher.start(paths, since, std::move(counting));
    }
    void stop() override { m_watcher.stop(); }
    std::optional<QStringList> unwatchedFolders() const override
    {
        return m_watcher.unwatchedFolders();
    }
    void whenWatching(std::function<void()> placed) override
    {
        m_watcher.whenWatching(std::move(placed));
    }
    void waitUntilWatching() const { m_watcher.waitUntilWatching(); }

    // Counts the changes and takes the first batch's moment afresh from the
    // next batch on.
    void beginCounting()
    {
        m_changes = 0;
        m_countingFirst = true;
    }

    qint64 batches() const { return m_batches.load(); }
    qint64 changes() const { return m_changes.load(); }
    // Read once a batch came since beginCounting() (the first) or the
    // batches have settled (the last).
    SteadyTime firstBatch() const { return m_firstBatch.load(); }
    SteadyTime lastBatch() const { return m_lastBatch.load(); }

private:
    RecursiveFSWatcher m_watcher;
    QObject *m_target = nullptr;
    std::function<void()> m_onMark;
    std::atomic<qint64> m_batches = 0;
    std::atomic<qint64> m_changes = 0;
    std::atomic<bool> m_countingFirst = true;
    std::atomic<SteadyTime> m_firstBatch;
    std::atomic<SteadyTime> m_lastBatch;
};

// The moment the store became idle after taking in the latest batch: looked
// at each time the event loop is about to wait, which it does as soon as the
// store has nothing left to run.
class IdleWatch {
public:
    IdleWatch(const FreshnessFlow &freshness, const CountingWatcher &watcher)
        : m_freshness(freshness)
        , m_watcher(watcher)
    {
        m_connection
            = QObject::connect(QAbstractEventDispatcher::instance(),
                               &QAbstractEventDispatcher::aboutToBlock, [this] { look(); });
    }
    ~IdleWatch() { QObject::disconnect(m_connection); }
    IdleWatch(const IdleWatch &) = delete;
    IdleWatch &operator=(const IdleWatch &) = delete;

    // A batch was taken in by the store.
    void marked()
    {
        if (m_marks++ == m_idleMarks)
            m_busySince = steadyNow();
    }
    // Whether the store applied every batch the watcher has handed over.
    bool caughtUp() const { return m_idleMarks == m_watcher.batches() && m_idleMarks > 0; }
    SteadyTime idleSince() const { return m_idleSince; }
    // The time the store spent with batches in hand since the last reset.
    double busySeconds() const { return m_busyMs / 1e3; }
    void resetBusy() { m_busyMs = 0; }

private:
    void look()
    {
        if (m_marks == m_idleMarks || m_freshness.isApplyingChanges())
            return;
        m_idleMarks = m_marks;
        m_idleSince = steadyNow();
        m_busyMs += millisecondsBetween(m_busySince, m_idleSince);
    }

    const FreshnessFlow &m_freshness;
    const CountingWatcher &m_watcher;
    QMetaObject::Connection m_connection;
    qint64 m_marks = 0;
    qint64 m_idleMarks = 0;
    SteadyTime m_idleSince;
    SteadyTime m_busySince;
    double m_busyMs = 0;
};

// Looks the sampled files up in the store's index every 10 ms, on the
// index's worker like a search, and notes when each was first found. A path
// look-up is what a search finds by the name, at a fraction of the cost.
class HitWatch {
public:
    HitWatch(FileSearchStore &store, Storm &storm)
        : m_store(store)
        , m_storm(storm)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start(10);
    }

    qint64 sampled() const { return m_sampled; }
    // Not found yet. Once the store has settled after the storm, these were
    // renamed before the store could have seen them: created before the
    // watch on their new folder was in place, and renamed before the rescan
    // of that folder listed it.
    qint64 waiting() const { return qint64(m_waiting.size()); }
    bool isPolling() const { return m_polling; }
    const std::vector<double> &latenciesMs() const { return m_latencies; }
    // Found by a look-up, but a search for its name did not list it.
    const QStringList &missedBySearch() const { return m_missedBySearch; }

private:
    struct Found {
        std::vector<std::size_t> found;  // indexes into the samples looked up
        QStringList missedBySearch;
        SteadyTime at;
    };

    void poll()
    {
        for (Sample &sample : m_storm.takeSamples()) {
            m_waiting.push_back(std::move(sample));
            ++m_sampled;
        }
        if (m_polling || m_waiting.empty())
            return;
        m_polling = true;
        lookUp();
    }

    QCoro::Task<> lookUp()
    {
        std::vector<Sample> looked = std::exchange(m_waiting, {});
        auto job = m_store.index().index()->run([looked](SearchIndex &index) {
            Found result;
            for (std::size_t i = 0; i < looked.size(); ++i) {
                const std::optional<qint32> id = index.lookup(looked[i].path);
                if (!id || index.isTombstoned(*id))
                    continue;
                result.found.push_back(i);
                if (!looked[i].searched)
                    continue;
                const QList<SearchHit> hits = index.search(looked[i].name, 10);
                if (std::none_of(hits.cbegin(), hits.cend(),
                                 [&](const SearchHit &hit) { return hit.url == looked[i].path; }))
                    result.missedBySearch.append(looked[i].path);
            }
            result.at = steadyNow();
            return result;
        });
        const Found result = co_await std::move(job);
        std::vector<bool> isFound(looked.size());
        for (const std::size_t i : result.found) {
            isFound[i] = true;
            m_latencies.push_back(millisecondsBetween(looked[i].created, result.at));
        }
        for (std::size_t i = 0; i < looked.size(); ++i) {
            if (!isFound[i])
                m_waiting.push_back(std::move(looked[i]));
        }
        m_missedBySearch += result.missedBySearch;
        m_polling = false;
    }

    FileSearchStore &m_store;
    Storm &m_storm;
    QTimer m_timer;
    std::vector<Sample> m_waiting;
    bool m_polling = false;
    qint64 m_sampled = 0;
    std::vector<double> m_latencies;
    QStringList m_missedBySearch;
};

// Runs an event loop until `done` holds; false after `limit`. A loop of its
// own rather than bare processEvents(), which never runs the deferred
// deletes that pile up meanwhile.
template<typename Done>
bool runLoopUntil(std::chrono::milliseconds limit, Done done)
{
    QDeadlineTimer deadline(limit);
    QEventLoop loop;
    QTimer look;  // brings the loop back to look at `done`
    bool held = done();
    QObject::connect(&look, &QTimer::timeout, [&] {
        held = done();
        if (held || deadline.hasExpired())
            loop.quit();
    });
    look.start(20);
    if (!held)
        loop.exec();
    return held;
}

// Whether the index holds a live entry below `folder`.
inline bool indexHoldsBelow(FileSearchStore &store, const QString &folder)
{
    auto job = store.index().index()->run([folder](SearchIndex &index) {
        const std::optional<qint32> top = index.lookup(folder);
        if (!top)
            return false;
        const std::vector<qint32> children = index.children(*top);
        return std::any_of(children.cbegin(), children.cend(),
                           [&](qint32 id) { return !index.isTombstoned(id); });
    });
    return QCoro::waitFor(
        [](auto job) -> QCoro::Task<bool> { co_return co_await std::move(job); }(std::move(job)));
}

// Whether the database at `file` has a row below `folder`.
inline bool databaseHoldsBelow(const QString &file, const QString &folder)
{
    const QString prefix = folder + '/';
    const QList<SearchIndexDatabase::Row> next = SearchIndexDatabase(file).loadPage(prefix, 1);
    return !next.isEmpty() && next.first().path.startsWith(prefix);
}

struct Figures {
    qint64 changes = 0;
    double stormSeconds = 0;
    double busySeconds = 0;
    int floodWriters = 0;
    double floodSeconds = 0;
    double floodSpanSeconds = 0;
    double floodBusySeconds = 0;
    qint64 floodReported = 0;
    double eventsPerSecond = 0;
    double eventToHitMs = 0;
    qint64 samples = 0;
    qint64 unseenSamples = 0;
};

// What one storm showed.
struct StormRun {
    double stormSeconds = 0;
    double spanSeconds = 0;  // from the first batch to the store idle after the last
    double busySeconds = 0;
    qint64 reported = 0;  // changes the watcher handed over, rescan requests left out
    std::vector<double> latenciesMs;  // of the samples found
    qint64 unseenSamples = 0;
};

// The flood's writers: enough to outrun the store, which takes five threads
// of its own (watcher, GUI, checks, index, database) at its busiest.
inline int floodWriters()
{
    return std::clamp(QThread::idealThreadCount() / 2, 2, 4);
}

// Builds the store on `dir` with a fresh database, lets the storms loose in
// new folders below it and measures; a failure is returned as its message.
inline std::variant<Figures, QString> runWatchStorm(const QString &dir, const StormShape &shape)
{
    QTemporaryDir data;
    QTemporaryDir stormFolder(dir + "/index-bench-storm-XXXXXX");
    if (!data.isValid() || !stormFolder.isValid())
        return QString("cannot make the temporary folders");
    const QString root = standardizedPath(QFileInfo(dir).canonicalFilePath());
    const QString stormsRoot = standardizedPath(QFileInfo(stormFolder.path()).canonicalFilePath());
    const QString databaseFile = data.path() + "/search-index.sqlite";

    QtScheduler scheduler;
    SystemClock clock;
    auto madeWatcher = std::make_unique<CountingWatcher>(RecursiveFSWatcher::Options());
    CountingWatcher &watcher = *madeWatcher;
    FileSearchStoreWiring wiring(databaseFile);
    OneRootScope scope(root);
    VolumeEvents noVolumes;
    const std::unique_ptr<FileSearchStore> madeStore = wiring.makeStore(
        scope, noVolumes, /*window=*/nullptr, scheduler, clock, std::move(madeWatcher));
    FileSearchStore &store = *madeStore;
    IdleWatch idle(store.freshness(), watcher);
    watcher.setMarkTarget(&store, [&idle] { idle.marked(); });

    QCoro::waitFor(store.start());
    watcher.waitUntilWatching();

    // One storm in a new folder of its own; timed with look-ups when it takes samples.
    const auto runStorm = [&](const StormShape &stormShape,
                              const QString &name) -> std::variant<StormRun, QString> {
        const QString stormRoot = stormsRoot + '/' + name;
        if (!QDir().mkdir(stormRoot))
            return "cannot make " + stormRoot;
        // The folder's own batch, or anything else changed below the
        // folder meanwhile: let it settle.
        runLoopUntil(std::chrono::seconds(10), [&] {
            return idle.caughtUp()
                && millisecondsBetween(std::max(watcher.lastBatch(), idle.idleSince()), steadyNow())
                > 1000;
        });
        const qint64 batchesBefore = watcher.batches();
        watcher.beginCounting();
        idle.resetBusy();

        Storm storm(stormRoot, stormShape);
        std::optional<HitWatch> hits;
        if (stormShape.sampleEvery > 0)
            hits.emplace(store, storm);
        storm.start();
        // Done once the storm is over, the watcher has been quiet for 2 s (it
        // sends a batch at most 0.5 s after its latest change) and the store
        // has applied all it was handed.
        const bool settled = runLoopUntil(std::chrono::minutes(10), [&] {
            return storm.finished() && watcher.batches() > batchesBefore && idle.caughtUp()
                && millisecondsBetween(std::max(watcher.lastBatch(), idle.idleSince()), steadyNow())
                > 2000
                && !(hits && hits->isPolling());
        });
        if (const std::optional<QString> failure = storm.failure())
            return *failure;
        if (!settled) {
            return hits ? QString("the store did not settle: %1 of %2 samples found")
                              .arg(hits->latenciesMs().size())
                              .arg(hits->sampled())
                        : QString("the store did not settle after the flood");
        }
        if (hits) {
            const qint64 expectedSamples
                = (stormShape.files() + stormShape.sampleEvery - 1) / stormShape.sampleEvery;
            if (hits->sampled() != expectedSamples)
                return QString("%1 samples taken").arg(hits->sampled());
            if (!hits->missedBySearch().isEmpty())
                return "a search did not list " + hits->missedBySearch().first();
        }
        if (indexHoldsBelow(store, stormRoot))
            return QString("the index still holds entries of the storm");
        if (databaseHoldsBelow(databaseFile, stormRoot))
            return QString("the database still holds rows of the storm");
        StormRun run;
        run.stormSeconds = storm.seconds();
        run.spanSeconds = millisecondsBetween(watcher.firstBatch(), idle.idleSince()) / 1e3;
        run.busySeconds = idle.busySeconds();
        run.reported = watcher.changes();
        if (hits) {
            run.latenciesMs = hits->latenciesMs();
            run.unseenSamples = hits->waiting();
        }
        return run;
    };

    const auto paced = runStorm(shape, "paced");
    if (const QString *problem = std::get_if<QString>(&paced))
        return *problem;
    StormShape floodShape = shape;
    floodShape.sampleEvery = 0;
    floodShape.writers = floodWriters();
    const auto flood = runStorm(floodShape, "flood");
    if (const QString *problem = std::get_if<QString>(&flood))
        return *problem;
    const StormRun &pacedRun = std::get<StormRun>(paced);
    const StormRun &floodRun = std::get<StormRun>(flood);

    Figures figures;
    figures.changes = shape.changes();
    figures.stormSeconds = pacedRun.stormSeconds;
    figures.busySeconds = pacedRun.busySeconds;
    figures.floodWriters = floodShape.writers;
    figures.floodSeconds = floodRun.stormSeconds;
    figures.floodSpanSeconds = floodRun.spanSeconds;
    figures.floodBusySeconds = floodRun.busySeconds;
    figures.floodReported = floodRun.reported;
    figures.eventsPerSecond = double(figures.changes) / floodRun.busySeconds;
    // A sample never found counts as found later than every other one.
    const qint64 expectedSamples = (shape.files() + shape.sampleEvery - 1) / shape.sampleEvery;
    std::vector<double> latencies = pacedRun.latenciesMs;
    latencies.resize(std::size_t(expectedSamples), std::numeric_limits<double>::infinity());
    figures.eventToHitMs = median(std::move(latencies));
    figures.samples = expectedSamples;
    figures.unseenSamples = pacedRun.unseenSamples;
    if (std::isinf(figures.eventToHitMs))
        return QString("%1 of %2 sampled files were never found")
            .arg(pacedRun.unseenSamples)
            .arg(expectedSamples);
    return figures;
}

}  // namespace watchbench
