#include "services/watching/RecursiveFSWatcher.h"

#include "services/scheduling/BatchTiming.h"
#include "services/watching/InotifyWatchTree.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Used when the system's limit cannot be read: the kernel's historic default.
constexpr int kFallbackUserWatches = 8192;

// While a batch gathers and records keep coming, they are read this often
// rather than as each one arrives: waking for every record of a storm cost
// the watcher's thread and the writer alike (the kernel wakes a waiting
// reader per record). The kernel's queue (16,384 records by default) holds
// far more than a storm makes in this time. After a read that found nothing,
// the thread waits for the next record or the batch's time instead.
constexpr std::chrono::milliseconds kGatheringPause {1};

quint64 wallClockNanoseconds()
{
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return quint64(std::max<qint64>(
        0, std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count()));
}

}  // namespace

// One start(): the descriptor, the watch tree and the thread that serves
// them. Destroying it ends the thread; the handler dies with it.
class RecursiveFSWatcher::Session {
public:
    Session(const QStringList &paths, BatchHandler onBatch, const Options &options)
        : m_paths(paths)
        , m_onBatch(std::move(onBatch))
        , m_latency(options.latency)
        , m_inotify(options.openInotify())
    {
        if (!m_inotify) {
            m_ready = true;
            return;
        }
        InotifyWatchTree::Options treeOptions;
        treeOptions.watchBudget
            = options.watchBudget.value_or(maxUserWatches().value_or(kFallbackUserWatches) / 2);
        if (options.reportBudget)
            treeOptions.reportBudget = *options.reportBudget;
        treeOptions.mountTable = options.mountTable;
        treeOptions.cancelled = [this] { return m_stopping.load(); };
        m_thread = std::thread([this, treeOptions] { run(treeOptions); });
    }

    ~Session()
    {
        if (!m_thread.joinable())
            return;
        m_stopping = true;
        m_inotify->wake();
        m_thread.join();
    }

    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // Runs `placed` at once if the watches are in place, else on this
    // session's thread once they are.
    void whenWatching(std::function<void()> placed)
    {
        {
            std::lock_guard lock(m_lock);
            if (!m_ready) {
                m_whenReady.push_back(std::move(placed));
                return;
            }
        }
        placed();
    }

    void waitUntilWatching()
    {
        std::unique_lock lock(m_lock);
        m_readyChanged.wait(lock, [this] { return m_ready; });
    }

    std::optional<QStringList> unwatchedFolders()
    {
        std::lock_guard lock(m_lock);
        if (!m_ready)
            return std::nullopt;
        if (!m_inotify)
            return m_paths;
        return m_tree->unwatchedFolders();
    }

private:
    void run(const InotifyWatchTree::Options &treeOptions)
    {
        // Built here: its walk and its read of the mount table would
        // otherwise hold up the caller of start(). Built without the lock, so
        // that asking for the folders without a watch meanwhile answers at
        // once; nobody else looks at the tree before it is ready.
        m_tree.emplace(*m_inotify, m_paths, treeOptions);
        m_tree->watchAll();
        std::vector<std::function<void()>> whenReady;
        {
            std::lock_guard lock(m_lock);
            m_ready = true;
            whenReady.swap(m_whenReady);
        }
        m_readyChanged.notify_all();
        for (const std::function<void()> &placed : whenReady)
            placed();

        BatchTiming timing(m_latency);
        QList<IndexChange> gathered;
        quint64 latestEventId = 0;
        bool storming = false;  // the last read found records
        while (!m_stopping) {
            std::optional<std::chrono::milliseconds> timeout;
            if (!gathered.isEmpty()) {
                const auto left = std::max<std::chrono::steady_clock::duration>(
                    timing.dueAt() - std::chrono::steady_clock::now(), {});
                if (storming) {
                    std::this_thread::sleep_for(
                        std::min<std::chrono::steady_clock::duration>(kGatheringPause, left));
                    timeout = std::chrono::milliseconds(0);
                } else {
                    timeout = std::chrono::ceil<std::chrono::milliseconds>(left);
                }
            }
            const QList<InotifyRecord> records = m_inotify->read(timeout);
            storming = !records.isEmpty();
            if (m_stopping)
                break;
            if (!records.isEmpty()) {
                QList<IndexChange> changes;
                {
                    std::lock_guard lock(m_lock);
                    changes = m_tree->apply(records);
                }
                if (!changes.isEmpty()) {
                    gathered.append(changes);
                    latestEventId = std::max(wallClockNanoseconds(), m_lastEventId + 1);
                    m_lastEventId = latestEventId;
                }
            }
            const auto now = std::chrono::steady_clock::now();
            if (!gathered.isEmpty() && now >= timing.dueAt()) {
                timing.batchDelivered(now);
                m_onBatch(std::exchange(gathered, {}), latestEventId);
            }
        }
    }

    const QStringList m_paths;
    const BatchHandler m_onBatch;
    const std::chrono::milliseconds m_latency;
    const std::unique_ptr<Inotify> m_inotify;
    std::atomic<bool> m_stopping = false;
    quint64 m_lastEventId = 0;

    std::mutex m_lock;  // guards the three below (the tree once it is ready)
    std::optional<InotifyWatchTree> m_tree;
    bool m_ready = false;
    std::vector<std::function<void()>> m_whenReady;  // run once ready
    std::condition_variable m_readyChanged;

    std::thread m_thread;  // last: it starts once everything above exists
};

RecursiveFSWatcher::RecursiveFSWatcher()
    : RecursiveFSWatcher(Options())
{ }

RecursiveFSWatcher::RecursiveFSWatcher(Options options)
    : m_options(std::move(options))
{ }

RecursiveFSWatcher::~RecursiveFSWatcher() = default;

void RecursiveFSWatcher::start(const QStringList &paths, quint64 since, BatchHandler onBatch)
{
    // Linux keeps no history to replay from `since`; the owner catches up.
    Q_UNUSED(since);
    stop();
    if (paths.isEmpty())
        return;
    m_session = std::make_unique<Session>(paths, std::move(onBatch), m_options);
}

void RecursiveFSWatcher::stop()
{
    m_session.reset();
}

std::optional<QStringList> RecursiveFSWatcher::unwatchedFolders() const
{
    return m_session ? m_session->unwatchedFolders() : QStringList();
}

void RecursiveFSWatcher::whenWatching(std::function<void()> placed)
{
    if (m_session)
        m_session->whenWatching(std::move(placed));
    else
        placed();
}

void RecursiveFSWatcher::waitUntilWatching() const
{
    if (m_session)
        m_session->waitUntilWatching();
}
