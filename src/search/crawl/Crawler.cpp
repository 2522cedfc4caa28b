#include "search/crawl/Crawler.h"

#include "model/basics/Text.h"
#include "model/files/Paths.h"
#include "platform/files/FolderEntries.h"
#include "platform/files/Subfolders.h"
#include "platform/files/Utf8.h"
#include "search/database/PathListText.h"
#include "services/logging/Log.h"

#include <QFile>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// How often a worker looks whether the consumer has gone: one lock per this
// many entries.
constexpr int terminationCheckInterval = 256;
// A busy worker that shares folders must first hand over the batch that
// reports them; it waits until the batch holds this many entries, so that
// sharing does not turn into a stream of tiny batches (each one is a
// database transaction for the consumer).
constexpr qsizetype minimumBatchBeforeSharing = 128;
constexpr int maximumDefaultWorkers = 8;

using Ancestor = FolderAncestor;

// A folder waiting to be listed. It is opened through its parent, which
// stays open while any of its subfolders wait: so a pending folder costs no
// descriptor of its own, and a walk holds about one per level it is deep.
struct Folder {
    std::shared_ptr<const OpenFolder> parent;  // none for the root
    QByteArray name;  // the entry in `parent`; the root's whole path
    QString text;  // the path as reported
    dev_t parentDevice = 0;
    std::shared_ptr<const Ancestor> ancestors;

    bool isRoot() const { return !parent; }
};

// The crawler's own reading of the rules: folders only, whole names or
// whole paths, canonically equivalent, case-sensitive.
class FolderExclusions {
public:
    explicit FolderExclusions(const QList<NoiseExclusionMatcher::Rule> &rules)
    {
        for (const NoiseExclusionMatcher::Rule &rule : rules) {
            if (rule.kind == NoiseExclusionMatcher::Rule::Kind::nameAnchor)
                m_names.insert(nfc(rule.text));
            else
                m_paths.insert(nfc(rule.text));
        }
    }

    bool excludes(const QString &name, const QString &path) const
    {
        return (!m_names.isEmpty() && m_names.contains(nfc(name)))
            || (!m_paths.isEmpty() && m_paths.contains(nfc(path)));
    }

private:
    QSet<QString> m_names;
    QSet<QString> m_paths;
};

// One crawl's shared state and its workers' loop.
//
// Each worker keeps the folders it found in a private stack and walks them
// depth first. A folder goes to the worker's shared queue, where idle workers
// take it from, only once the batch that reports it has been handed to the
// stream, so the consumer always sees a folder no later than its contents.
//
// The first worker is the thread that runs the walk; the others are started
// only when there is work to give them, up to the worker count. Most walks
// of a running program rescan one small folder, and starting and ending
// eight threads for it took longer than the listing (milliseconds each on a
// busy machine).
class Walk {
public:
    Walk(CrawlStream &stream, const Crawler::Options &options, const FolderExclusions &exclusions,
         int workerCount)
        : m_stream(stream)
        , m_options(options)
        , m_exclusions(exclusions)
        , m_batchSize(qMax(1, options.batchSize))
        , m_crossing(options.mountTable)
    {
        for (int i = 0; i < workerCount; ++i)
            m_queues.push_back(std::make_unique<Queue>());
    }

    void start(Folder root)
    {
        m_pending = 1;
        m_queues.front()->folders.push_back(std::move(root));
    }

    int workerCount() const { return int(m_queues.size()); }

    // Works as the first worker, then waits for the others to end.
    void run()
    {
        work(0);
        for (;;) {
            std::thread started;
            {
                // A worker still running may start another before it ends.
                std::lock_guard lock(m_threadsMutex);
                if (m_threads.empty())
                    break;
                started = std::move(m_threads.back());
                m_threads.pop_back();
            }
            started.join();
        }
    }

    void work(int self)
    {
        Worker worker;
        worker.self = self;
        worker.batch.reserve(m_batchSize);
        for (;;) {
            std::optional<Folder> folder;
            if (!worker.stack.empty()) {
                folder = std::move(worker.stack.back());
                worker.stack.pop_back();
            } else {
                folder = takeShared(self);
                if (!folder)
                    folder = waitForWork(self);
                if (!folder)
                    break;
            }
            list(*folder, worker);
            folderDone();
            if (m_stopped)
                break;
            shareIfWanted(worker);
        }
        if (!m_stopped && !worker.batch.isEmpty())
            m_stream.yield(std::move(worker.batch));
        m_examined += worker.examined;
        m_reported += worker.reported;
        m_skippedNames += worker.skippedNames;
    }

    Crawler::Report report() const { return {m_examined, m_reported, m_skippedNames}; }

private:
    struct Queue {
        std::mutex mutex;
        std::deque<Folder> folders;  // oldest (highest up, usually largest) first
    };

    struct Worker {
        int self = 0;
        std::vector<Folder> stack;
        RawEntryBatch batch;
        QByteArray buffer;
        int sinceCheck = 0;
        qint64 examined = 0;
        qint64 reported = 0;
        qint64 skippedNames = 0;
    };

    // Lists one folder into the worker's batch and stack. A folder that
    // cannot be opened was reported by its parent and stays unentered.
    void list(Folder &folder, Worker &worker)
    {
        const bool isRoot = folder.isRoot();
        OpenFolder opened = m_options.openFolder(folder.parent.get(), folder.name, folder.text);
        folder.parent.reset();  // Its parent's descriptor is needed no longer.
        if (!opened.isOpen()) {
            if (!OpenFolder::meansGone(opened.error()))
                reportUnreadable(folder, worker);
            return;
        }
        const FolderStatus status = opened.status();
        if (!isRoot && !mayEnter(folder, status))
            return;
        const auto self = std::make_shared<const Ancestor>(
            Ancestor {status.device, status.inode, folder.ancestors});
        const QString prefix
            = folder.text == QLatin1String("/") ? folder.text : folder.text + QLatin1Char('/');
        // Shared with the subfolders once the first is found.
        std::shared_ptr<const OpenFolder> shared;

        FolderEntries entries(opened, worker.buffer);
        while (entries.next()) {
            if (++worker.sinceCheck >= terminationCheckInterval) {
                worker.sinceCheck = 0;
                if (m_stream.isTerminated()) {
                    stop();
                    return;
                }
            }
            ++worker.examined;
            const QByteArrayView name = entries.name();
            const std::optional<QString> text = decodeUtf8Strictly(name);
            if (!text) {
                ++worker.skippedNames;
                continue;
            }
            QString path = prefix + *text;
            if (!entries.isFolder()) {
                report(worker, {std::move(path), *text, false});
                continue;
            }
            if (m_exclusions.excludes(*text, path))
                continue;
            if (!shared)
                shared = std::make_shared<const OpenFolder>(std::move(opened));
            worker.stack.push_back({shared, name.toByteArray(), path, status.device, self});
            ++m_pending;
            report(worker, {std::move(path), *text, true});
        }
        if (entries.error() != 0)
            reportUnreadable(folder, worker);  // what was listed stays
    }

    bool mayEnter(const Folder &folder, const FolderStatus &status)
    {
        if (status.device != folder.parentDevice && !m_crossing.mayEnter(status.device))
            return false;
        return !isAmongAncestors(folder.ancestors.get(), status.device, status.inode);
    }

    void reportUnreadable(const Folder &folder, Worker &worker)
    {
        // Not counted as reported: a folder below the root was already.
        append(worker, {folder.text, lastPathComponent(folder.text), true, true});
    }

    void report(Worker &worker, RawEntry entry)
    {
        ++worker.reported;
        append(worker, std::move(entry));
    }

    void append(Worker &worker, RawEntry entry)
    {
        worker.batch.append(std::move(entry));
        if (worker.batch.size() < m_batchSize)
            return;
        handOver(worker);
        // In the middle of a huge folder: let idle workers have its subfolders.
        shareIfWanted(worker);
    }

    void handOver(Worker &worker)
    {
        m_stream.yield(std::exchange(worker.batch, {}));
        worker.batch.reserve(m_batchSize);
    }

    void shareIfWanted(Worker &worker)
    {
        if (worker.stack.empty() || m_stopped || (m_idle == 0 && !mayStartWorker()))
            return;
        if (!worker.batch.isEmpty()) {
            if (worker.batch.size() < minimumBatchBeforeSharing)
                return;
            handOver(worker);
        }
        if (m_idle == 0 && !startWorker())
            return;
        // Give away the older half (the folders nearest the root, which tend
        // to hold the most) and keep walking the newer ones.
        const auto given = std::ptrdiff_t((worker.stack.size() + 1) / 2);
        {
            Queue &queue = *m_queues.at(worker.self);
            std::lock_guard lock(queue.mutex);
            std::move(worker.stack.begin(), worker.stack.begin() + given,
                      std::back_inserter(queue.folders));
        }
        worker.stack.erase(worker.stack.begin(), worker.stack.begin() + given);
        std::lock_guard lock(m_idleMutex);
        m_wake.notify_all();
    }

    // The worker's own queue from its newest end, else another worker's from
    // its oldest end.
    std::optional<Folder> takeShared(int self)
    {
        const int count = workerCount();
        for (int step = 0; step < count; ++step) {
            Queue &queue = *m_queues.at((self + step) % count);
            std::lock_guard lock(queue.mutex);
            if (queue.folders.empty())
                continue;
            Folder folder;
            if (step == 0) {
                folder = std::move(queue.folders.back());
                queue.folders.pop_back();
            } else {
                folder = std::move(queue.folders.front());
                queue.folders.pop_front();
            }
            return folder;
        }
        return std::nullopt;
    }

    // Waits until a folder is shared or the walk is over (none).
    std::optional<Folder> waitForWork(int self)
    {
        std::unique_lock lock(m_idleMutex);
        ++m_idle;
        for (;;) {
            // Looked at after announcing idleness, so a folder shared in
            // between is either seen here or followed by a notification.
            std::optional<Folder> folder;
            if (!m_stopped && m_pending > 0)
                folder = takeShared(self);
            if (folder || m_stopped || m_pending == 0) {
                --m_idle;
                return folder;
            }
            m_wake.wait(lock);
        }
    }

    // Asked after every folder: read without the lock, which startWorker
    // takes to decide.
    bool mayStartWorker() const { return m_workersStarted.load() < workerCount(); }

    // Starts one more worker, which takes the folders shared next; false
    // when all are running or the system gives no thread.
    bool startWorker()
    {
        std::lock_guard lock(m_threadsMutex);
        if (m_workersStarted == workerCount())
            return false;
        try {
            m_threads.emplace_back([this, self = m_workersStarted.load()] { work(self); });
        } catch (const std::system_error &) {
            return false;  // the running workers go on alone
        }
        ++m_workersStarted;
        return true;
    }

    void folderDone()
    {
        if (--m_pending == 0) {
            std::lock_guard lock(m_idleMutex);
            m_wake.notify_all();
        }
    }

    void stop()
    {
        m_stopped = true;
        std::lock_guard lock(m_idleMutex);
        m_wake.notify_all();
    }

    CrawlStream &m_stream;
    const Crawler::Options &m_options;
    const FolderExclusions &m_exclusions;
    const qsizetype m_batchSize;

    std::vector<std::unique_ptr<Queue>> m_queues;  // one per worker
    std::atomic<qint64> m_pending {0};  // folders found and not yet listed
    std::atomic<bool> m_stopped {false};  // the consumer has gone
    std::atomic<int> m_idle {0};
    std::mutex m_threadsMutex;  // guards the two below (written under it)
    std::vector<std::thread> m_threads;  // the workers after the first
    std::atomic<int> m_workersStarted = 1;
    std::mutex m_idleMutex;
    std::condition_variable m_wake;

    MountCrossing m_crossing;

    std::atomic<qint64> m_examined {0};
    std::atomic<qint64> m_reported {0};
    std::atomic<qint64> m_skippedNames {0};
};

}  // namespace

Crawler::Crawler(QString root, QList<NoiseExclusionMatcher::Rule> rules, Options options)
    : m_root(standardizedPath(root))
    , m_rules(std::move(rules))
    , m_options(std::move(options))
{
    if (!m_options.openFolder)
        m_options.openFolder = [](const OpenFolder *parent, const QByteArray &name,
                                  const QString &) { return openWalkedFolder(parent, name); };
    if (!m_options.mountTable)
        m_options.mountTable = readMountTable;
    if (m_options.workers < 1) {
        const int cores = int(std::thread::hardware_concurrency());
        m_options.workers = std::clamp(cores, 1, maximumDefaultWorkers);
    }
}

Crawler::Report Crawler::run(CrawlStream &stream)
{
    const FolderExclusions exclusions(m_rules);
    Walk walk(stream, m_options, exclusions, m_options.workers);
    walk.start({nullptr, QFile::encodeName(m_root), m_root, 0, nullptr});
    walk.run();
    stream.finish();

    const Report report = walk.report();
    if (report.skippedNames > 0) {
        ML_LOG(LogCategory::index,
               QStringLiteral("crawl root=") + quotedPathList({m_root})
                   + QStringLiteral(" skipped ") + QString::number(report.skippedNames)
                   + QStringLiteral(" names that are not valid UTF-8"),
               LogLevel::info);
    }
    return report;
}

std::shared_ptr<CrawlStream> crawl(const QString &root,
                                   const QList<NoiseExclusionMatcher::Rule> &rules,
                                   Crawler::Options options)
{
    constexpr qsizetype bufferedBatches = 4;
    auto stream = CrawlStream::create(bufferedBatches);
    // Detached: the thread holds the stream and its own copies of the
    // arguments, and ends by itself once the walk is done or the consumer
    // has terminated the stream.
    std::thread([stream, root, rules, options = std::move(options)] {
        Crawler(root, rules, options).run(*stream);
    }).detach();
    return stream;
}
