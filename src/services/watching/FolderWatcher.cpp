#include "services/watching/FolderWatcher.h"

#include "platform/watching/DirectoryWatcher.h"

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
}

void FolderWatcher::cancelTimers()
{
    for (Scheduler::Token *timer : {&m_pending, &m_deadline}) {
        if (*timer != 0)
            m_scheduler.cancel(*timer);
        *timer = 0;
    }
}

void FolderWatcher::watch(const QString &folder, std::function<void()> callback)
{
    m_current.reset();
    m_current
        = m_watcher.watch(folder, [this, callback = std::move(callback)] { changed(callback); });
}

void FolderWatcher::changed(const std::function<void()> &callback)
{
    // Each change starts the wait again: a burst gives one call after its end,
    // and one every longestWait while it lasts.
    if (m_pending != 0)
        m_scheduler.cancel(m_pending);
    m_pending = m_scheduler.schedule(debounceInterval, [this, callback] { report(callback); });
    if (m_deadline == 0)
        m_deadline = m_scheduler.schedule(longestWait, [this, callback] { report(callback); });
}

void FolderWatcher::report(const std::function<void()> &callback)
{
    cancelTimers();
    callback();
}
