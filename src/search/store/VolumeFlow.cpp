#include "search/store/VolumeFlow.h"

#include "model/files/Paths.h"
#include "platform/watching/VolumeEvents.h"
#include "search/crawl/IndexScope.h"
#include "search/store/BuildFlow.h"
#include "search/store/CrawlSource.h"
#include "search/store/EventClock.h"
#include "search/store/FileSearchContext.h"
#include "search/store/FreshnessFlow.h"
#include "search/store/Holding.h"
#include "search/store/SearchFlow.h"
#include "search/store/VolumeVerdicts.h"
#include "services/scheduling/BackpressuredStreamIterator.h"

#include <QObject>

#include <utility>

VolumeFlow::VolumeFlow(std::shared_ptr<FileSearchContext> context,
                       std::shared_ptr<SearchFlow> search, std::shared_ptr<BuildFlow> build,
                       std::shared_ptr<FreshnessFlow> freshness)
    : m_context(std::move(context))
    , m_search(std::move(search))
    , m_build(std::move(build))
    , m_freshness(std::move(freshness))
{ }

bool VolumeFlow::ended() const
{
    return m_context->hasEnded();
}

template<typename Awaitable>
FlowStep<Awaitable> VolumeFlow::step(Awaitable &&awaitable) const
{
    return flowStep(m_context->ending(), std::forward<Awaitable>(awaitable));
}

void VolumeFlow::observe(VolumeEvents &events)
{
    // The context's receiver ends both connections with the store; the
    // tasks are not kept and hold the flow themselves. Events before
    // tracking has started are not followed: start-up's crawl and catch-up
    // take the volumes as they are.
    QObject::connect(&events, &VolumeEvents::volumeMounted, m_context->receiver(),
                     [this](const QString &mountPoint) {
                         if (m_freshness->isTracking())
                             volumeDidMount(mountPoint);
                     });
    QObject::connect(&events, &VolumeEvents::volumeUnmounted, m_context->receiver(),
                     [this](const QString &mountPoint) {
                         if (m_freshness->isTracking())
                             volumeDidUnmount(mountPoint);
                     });
}

QCoro::Task<> VolumeFlow::volumeDidMount(QString mountPoint)
{
    return holding(shared_from_this(), [this, mountPoint] { return mount(mountPoint); });
}

QCoro::Task<> VolumeFlow::volumeDidUnmount(QString mountPoint)
{
    return holding(shared_from_this(), [this, mountPoint] { return unmount(mountPoint); });
}

QCoro::Task<> VolumeFlow::mount(QString mountPoint)
{
    const FileSearchRoles &roles = m_context->roles();
    SearchIndexHandle &handle = m_context->index();
    const QString path = standardizedPath(mountPoint);
    // Every mount point is reported; volumes are those in the volume folders.
    if (!IndexScope::isUnderVolumeFolder(path))
        co_return;
    const quint64 event = ++m_volumeEvents[path];
    roles.verdicts.forgetBackupVerdict(path);
    if (!roles.verdicts.isIndexableVolume(mountPoint))
        co_return;
    // Taken before the walk, so that the watcher started afterwards, with
    // its catch-up, accounts for every change made while it ran.
    const quint64 since = roles.events.currentEventId();
    // A rebuild crawls the volume again instead of dropping its entries.
    m_build->addLaterRoot(path);
    const auto superseded = [&] { return ended() || m_volumeEvents.value(path) != event; };

    const QList<CrawlSource::Rule> rules = m_context->currentRules();
    {
        BackpressuredStreamIterator<QList<RawEntry>> batches(roles.crawl.crawl(mountPoint, rules),
                                                             m_context->ending());
        // The walk ends by itself also once the store is gone: the step that
        // finds no batch left then ends the flow.
        while (std::optional<QList<RawEntry>> batch = co_await step(batches.next())) {
            // After an unmount or a newer mount of this volume, whatever the
            // walk still hands over is stale: leaving the loop ends it.
            if (superseded())
                co_return;
            takeUnreadable(*batch);
            // Written before it is ingested, so that the database never
            // lacks what a search has already shown.
            co_await handle.writeEntries(*batch);
            if (superseded())
                co_return;
            co_await handle.change(foundAgain(*batch));
            if (superseded())
                co_return;
        }
    }

    co_await step(m_search->refresh());
    m_freshness->watchAgain(since);
}

QCoro::Task<> VolumeFlow::unmount(QString mountPoint)
{
    const QString path = standardizedPath(mountPoint);
    if (!IndexScope::isUnderVolumeFolder(path))
        co_return;
    SearchIndexHandle &handle = m_context->index();
    ++m_volumeEvents[path];
    m_context->roles().verdicts.forgetBackupVerdict(path);
    m_build->removeLaterRoot(path);
    // Both are queued before this returns to the event loop: a mount of the
    // volume that follows at once writes its rows after these removals.
    IndexEdit removal {IndexEdit::RemoveRoot {path}};
    QCoro::Task<> removeFromIndex = handle.change(std::move(removal));
    QCoro::Task<> removeRows = handle.write(&SearchIndexDatabase::deleteSubtree, path);
    co_await std::move(removeFromIndex);
    co_await step(std::move(removeRows));
    co_await m_search->refresh();
}
