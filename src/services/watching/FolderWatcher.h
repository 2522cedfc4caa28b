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

    FolderWatcher(DirectoryWatcher &watcher, Scheduler &scheduler);
    // Ends the watch (closing its descriptor) and drops a pending call.
    ~FolderWatcher();
    FolderWatcher(const FolderWatcher &) = delete;
    FolderWatcher &operator=(const FolderWatcher &) = delete;

    // Ends the current watch, then watches `folder`: `callback` runs once,
    // `debounceInterval` after the last change of a burst. A folder that cannot
    // be watched leaves the watcher idle, and nothing is reported.
    void watch(const QString &folder, std::function<void()> callback);

    bool isWatching() const { return m_current != nullptr; }

private:
    void changed(const std::function<void()> &callback);

    DirectoryWatcher &m_watcher;
    Scheduler &m_scheduler;
    std::unique_ptr<DirectoryWatch> m_current;
    Scheduler::Token m_pending = 0;
};
