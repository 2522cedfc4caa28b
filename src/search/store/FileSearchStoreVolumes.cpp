#include "search/store/FileSearchStore.h"

#include "model/files/Paths.h"
#include "platform/watching/VolumeEvents.h"
#include "search/crawl/IndexScope.h"
#include "search/store/SearchHitOpening.h"
#include "services/scheduling/BackpressuredStreamIterator.h"

#include <QMetaObject>
#include <QPointer>

#include <utility>

void FileSearchStore::observeVolumes()
{
    if (!m_volumes || m_observingVolumes)
        return;
    m_observingVolumes = true;
    // The store is the context of both connections, so no event reaches it
    // once it is gone; the tasks are not kept and guard themselves.
    connect(m_volumes, &VolumeEvents::volumeMounted, this,
            [this](const QString &mountPoint) { volumeDidMount(mountPoint); });
    connect(m_volumes, &VolumeEvents::volumeUnmounted, this,
            [this](const QString &mountPoint) { volumeDidUnmount(mountPoint); });
}

QCoro::Task<> FileSearchStore::volumeDidMount(QString mountPoint)
{
    QPointer<FileSearchStore> self(this);
    const QString path = standardizedPath(mountPoint);
    // Every mount point is reported; volumes are those in the volume folders.
    if (!IndexScope::isUnderVolumeFolder(path))
        co_return;
    const quint64 event = ++m_volumeEvents[path];
    m_sources.forgetBackupVerdict(path);
    if (!m_sources.isIndexableVolume(mountPoint))
        co_return;
    // Taken before the walk, so that the watcher started afterwards, with
    // its catch-up, accounts for every change made while it ran.
    const quint64 since = m_sources.currentEventId();
    // A rebuild crawls the volume again instead of dropping its entries.
    if (!m_laterRoots.contains(path))
        m_laterRoots.append(path);
    const auto superseded = [&] { return !self || m_volumeEvents.value(path) != event; };

    const QList<Rule> rules = currentRules();
    {
        BackpressuredStreamIterator<QList<RawEntry>> batches(m_sources.crawl(mountPoint, rules));
        while (std::optional<QList<RawEntry>> batch = co_await batches.next()) {
            // After an unmount or a newer mount of this volume, whatever the
            // walk still hands over is stale: leaving the loop ends it.
            if (superseded())
                co_return;
            takeUnreadable(*batch);
            // Written before it is ingested, so that the database never
            // lacks what a search has already shown.
            co_await writeEntries(*batch);
            if (superseded())
                co_return;
            IndexEdit found = foundAgain(*batch);
            co_await changeIndex(std::move(found));
            if (superseded())
                co_return;
        }
        // The walk ends by itself also once the store is gone.
        if (!self)
            co_return;
    }

    co_await runSearch(std::nullopt, /*isRefresh=*/true);
    if (!self || !m_isTracking)
        co_return;
    FreshnessWork catchUpWork = watchFrom(since);
    // Posted like a batch, so that it follows the batches the old watch
    // posted before it ended: what it lists now must not be overridden by
    // their older changes.
    QMetaObject::invokeMethod(
        this, [this, catchUpWork] { inOrder(catchUpWork); }, Qt::QueuedConnection);
}

QCoro::Task<> FileSearchStore::volumeDidUnmount(QString mountPoint)
{
    QPointer<FileSearchStore> self(this);
    const QString path = standardizedPath(mountPoint);
    if (!IndexScope::isUnderVolumeFolder(path))
        co_return;
    ++m_volumeEvents[path];
    m_sources.forgetBackupVerdict(path);
    m_laterRoots.removeAll(path);
    // Both are queued before this returns to the event loop: a mount of the
    // volume that follows at once writes its rows after these removals.
    IndexEdit removal {IndexEdit::RemoveRoot {path}};
    QCoro::Task<> removeFromIndex = changeIndex(std::move(removal));
    QCoro::Task<> removeRows = writeDatabase(&SearchIndexDatabase::deleteSubtree, path);
    co_await std::move(removeFromIndex);
    co_await std::move(removeRows);
    if (!self)
        co_return;
    co_await runSearch(std::nullopt, /*isRefresh=*/true);
}

QCoro::Task<> FileSearchStore::open(SearchHit hit)
{
    if (!m_appState)
        co_return;
    QPointer<FileSearchStore> self(this);
    QCoro::Task<bool> opening = m_appState->openSearchHit(hit);
    const bool opened = co_await std::move(opening);
    if (!self)
        co_return;
    if (opened) {
        setShowPopover(false);
        co_return;
    }
    Q_EMIT hitVanished();
    if (!self)
        co_return;
    const qsizetype removed
        = m_results.removeIf([&](const SearchHit &result) { return result.url == hit.url; });
    if (removed > 0)
        Q_EMIT resultsChanged(m_results);
}
