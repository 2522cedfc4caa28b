#pragma once

#include "platform/watching/DirectoryChange.h"
#include "services/scheduling/Scheduler.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class DirectoryWatch;
class DirectoryWatcher;

// Tells the window when the folder on screen changes, and which of its
// entries, so it can look at those again (or list the whole folder when the
// names cannot tell). Lives on the GUI thread. The watcher does not follow the folder: after the
// folder itself is deleted or renamed it only calls back; the caller watches
// whatever folder it then shows.
class FolderWatcher {
public:
    static constexpr std::chrono::milliseconds debounceInterval {100};
    // A folder that keeps changing (another program writing 100 files a
    // second) never has a quiet tenth of a second: its changes are still
    // reported at least this often, so that a new file is on screen within a
    // second even when listing the folder takes half of it.
    static constexpr std::chrono::milliseconds longestWait {300};
    // More names than this in one report are reported as a change of the
    // whole folder: listing it again is then no slower than looking at each.
    static constexpr qsizetype mostNames = 2000;

    using Callback = std::function<void(const DirectoryChange &)>;

    FolderWatcher(DirectoryWatcher &watcher, Scheduler &scheduler);
    // Ends the watch (closing its descriptor) and drops a pending call.
    ~FolderWatcher();
    FolderWatcher(const FolderWatcher &) = delete;
    FolderWatcher &operator=(const FolderWatcher &) = delete;

    // Ends the current watch (a change still waiting is reported to its
    // callback at once), then watches `folder`: `callback` runs once,
    // `debounceInterval` after the last change of a burst, or `longestWait`
    // after its first change when the burst goes on that long, with every
    // change since the last call. A folder that cannot be watched leaves the
    // watcher idle, and nothing is reported.
    void watch(const QString &folder, Callback callback);

    // Ends the current watch (closing its descriptor) and drops a pending
    // call; the watcher stays idle until the next watch().
    void stop();

    bool isWatching() const { return m_current != nullptr; }

private:
    void cancelTimers();
    void changed(const DirectoryChange &change);
    void report();

    DirectoryWatcher &m_watcher;
    Scheduler &m_scheduler;
    std::unique_ptr<DirectoryWatch> m_current;
    Scheduler::Token m_pending = 0;
    Scheduler::Token m_deadline = 0;
    Callback m_callback;
    // What changed since the last report.
    DirectoryChange m_pendingChange;
};
