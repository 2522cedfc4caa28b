#pragma once

#include "platform/watching/Inotify.h"
#include "platform/watching/MountTable.h"
#include "services/watching/FreshnessWatching.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// FreshnessWatching on inotify: one descriptor, one watch per folder below
// the watched paths (see InotifyWatchTree for what becomes which change), and
// a thread of its own that places the watches, reads the records and calls
// the handler.
//
// Batches follow BatchTiming: a change after a quiet spell goes out at once,
// later ones are gathered for up to `latency`. A batch's event id is the
// wall-clock time its latest change was read, in nanoseconds since the Unix
// epoch, and grows from batch to batch even if the clock is set back.
//
// start(), stop() and destruction belong to one thread (the GUI thread) and
// must not be called from the handler: they wait for the watcher's thread to
// end, so no batch of an earlier start() reaches anyone afterwards.
class RecursiveFSWatcher final : public FreshnessWatching {
public:
    struct Options {
        // Watches this watcher may hold; none: half of the system's per-user
        // limit, the rest left to the user's other programs.
        std::optional<int> watchBudget;
        // Entries below one new folder reported as created, the others left
        // to its rescan; none: the watch tree's own limit.
        std::optional<int> reportBudget;
        std::chrono::milliseconds latency {500};
        std::function<std::unique_ptr<Inotify>()> openInotify = makeSystemInotify;
        std::function<QList<MountEntry>()> mountTable = readMountTable;
    };

    RecursiveFSWatcher();
    explicit RecursiveFSWatcher(Options options);
    ~RecursiveFSWatcher() override;
    RecursiveFSWatcher(const RecursiveFSWatcher &) = delete;
    RecursiveFSWatcher &operator=(const RecursiveFSWatcher &) = delete;

    void start(const QStringList &paths, quint64 since, BatchHandler onBatch) override;
    void stop() override;
    // None until the watches of the last start() are placed (that walk runs
    // on the watcher's thread). When the system gives no inotify descriptor
    // at all, every watched path is listed.
    std::optional<QStringList> unwatchedFolders() const override;
    void whenWatching(std::function<void()> placed) override;

    // Returns once the watches of the last start() are in place: a change
    // made after that is reported.
    void waitUntilWatching() const;

private:
    class Session;

    Options m_options;
    std::unique_ptr<Session> m_session;
};
