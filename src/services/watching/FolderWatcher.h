#pragma once

#include "services/scheduling/Scheduler.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class DirectoryWatch;
class DirectoryWatcher;

// Tells the window when the folder on screen changes so it can reload it.
// Lives on the GUI thread. The watcher does not follow the folder: after the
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

    FolderWatcher(DirectoryWatcher &watcher, Scheduler &scheduler);
    // Ends the watch (closing its descriptor) and drops a pending call.
    ~FolderWatcher();
    FolderWatcher(const FolderWatcher &) = delete;
    FolderWatcher &operator=(const FolderWatcher &) = delete;

    // Ends the current watch, then watches `folder`: `callback` runs once,
    // `debounceInterval` after the last change of a burst, or `longestWait`
    // after its first change when the burst goes on that long. A folder that
    // cannot be watched leaves the watcher idle, and nothing is reported.
    void watch(const QString &folder, std::function<void()> callback);

    // Ends the current watch (closing its descriptor) and drops a pending
    // call; the watcher stays idle until the next watch().
    void stop();

    bool isWatching() const { return m_current != nullptr; }

private:
    void cancelTimers();
    void changed(const std::function<void()> &callback);
    void report(const std::function<void()> &callback);

    DirectoryWatcher &m_watcher;
    Scheduler &m_scheduler;
    std::unique_ptr<DirectoryWatch> m_current;
    Scheduler::Token m_pending = 0;
    Scheduler::Token m_deadline = 0;
};
