#include "services/watching/FolderWatcher.h"

#include "platform/watching/DirectoryWatcher.h"

#include <utility>

FolderWatcher::FolderWatcher(DirectoryWatcher &watcher, Scheduler &scheduler)
    : m_watcher(watcher)
    , m_scheduler(scheduler)
{ }

FolderWatcher::~FolderWatcher()
{
    stop();
}

void FolderWatcher::stop()
{
    m_current.reset();
    cancelTimers();
    m_pendingChange = {};
}

void FolderWatcher::cancelTimers()
{
    for (Scheduler::Token *timer : {&m_pending, &m_deadline}) {
        if (*timer != 0)
            m_scheduler.cancel(*timer);
        *timer = 0;
    }
}

void FolderWatcher::watch(const QString &folder, Callback callback)
{
    m_current.reset();
    // The old folder's change goes to its own callback (another tab's
    // navigator, say), now rather than to the new folder's later.
    if (m_pending != 0)
        report();
    m_callback = std::move(callback);
    m_current = m_watcher.watch(folder, [this](const DirectoryChange &change) { changed(change); });
}

void FolderWatcher::changed(const DirectoryChange &change)
{
    if (!m_pendingChange.wholeFolder) {
        m_pendingChange.merge(change);
        if (m_pendingChange.names.size() > mostNames)
            m_pendingChange = {{}, true};
    }
    // Each change starts the wait again: a burst gives one call after its end,
    // and one every longestWait while it lasts.
    if (m_pending != 0)
        m_scheduler.cancel(m_pending);
    m_pending = m_scheduler.schedule(debounceInterval, [this] { report(); });
    if (m_deadline == 0)
        m_deadline = m_scheduler.schedule(longestWait, [this] { report(); });
}

void FolderWatcher::report()
{
    cancelTimers();
    // The callback may watch another folder, which starts a change afresh.
    const DirectoryChange change = std::exchange(m_pendingChange, {});
    const Callback callback = m_callback;
    callback(change);
}
