#include "services/watching/FolderWatcher.h"

#include "platform/watching/DirectoryWatcher.h"

FolderWatcher::FolderWatcher(DirectoryWatcher &watcher, Scheduler &scheduler)
    : m_watcher(watcher)
    , m_scheduler(scheduler)
{ }

FolderWatcher::~FolderWatcher()
{
    m_current.reset();
    if (m_pending != 0)
        m_scheduler.cancel(m_pending);
}

void FolderWatcher::watch(const QString &folder, std::function<void()> callback)
{
    m_current.reset();
    m_current
        = m_watcher.watch(folder, [this, callback = std::move(callback)] { changed(callback); });
}

void FolderWatcher::changed(const std::function<void()> &callback)
{
    // Each change starts the wait again: a burst gives one call after its end.
    if (m_pending != 0)
        m_scheduler.cancel(m_pending);
    m_pending = m_scheduler.schedule(debounceInterval, [this, callback] {
        m_pending = 0;
        callback();
    });
}
