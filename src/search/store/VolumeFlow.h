#pragma once

#include "search/store/FlowStep.h"

#include <QCoroTask>
#include <QHash>
#include <QString>

#include <memory>

class BuildFlow;
class FileSearchContext;
class FreshnessFlow;
class SearchFlow;
class VolumeEvents;

// Follows the volumes mounted and unmounted under the volume folders once
// event tracking has started: a local volume's entries come into the index
// and the database, a volume gone takes its entries with it, and the open
// search is run again.
//
// GUI thread; held by std::shared_ptr (see holding()).
class VolumeFlow : public std::enable_shared_from_this<VolumeFlow> {
public:
    VolumeFlow(std::shared_ptr<FileSearchContext> context, std::shared_ptr<SearchFlow> search,
               std::shared_ptr<BuildFlow> build, std::shared_ptr<FreshnessFlow> freshness);

    // Follows the mounts and unmounts `events` reports, until the store
    // ends. Once per flow.
    void observe(VolumeEvents &events);

    // A file system was mounted at `mountPoint`: when it is a local volume
    // under the volume folders, its entries go into the index and the
    // database, the open search is run again and the watcher restarted.
    // Entries left from an earlier mount count again only where the crawl
    // finds them.
    QCoro::Task<> volumeDidMount(QString mountPoint);
    // A volume under the volume folders went away: its entries leave the
    // index and the database and the open search is run again.
    QCoro::Task<> volumeDidUnmount(QString mountPoint);

private:
    bool ended() const;
    // `awaitable` as a step of this flow, which ends there once the store
    // has ended (see FlowStep).
    template<typename Awaitable>
    FlowStep<Awaitable> step(Awaitable &&awaitable) const;
    QCoro::Task<> mount(QString mountPoint);
    QCoro::Task<> unmount(QString mountPoint);

    std::shared_ptr<FileSearchContext> m_context;
    std::shared_ptr<SearchFlow> m_search;
    std::shared_ptr<BuildFlow> m_build;
    std::shared_ptr<FreshnessFlow> m_freshness;
    // Per standardized mount point, the number of mount and unmount events
    // seen: a mount crawl stops as soon as a later event of its volume
    // arrives, so nothing of an unmounted volume comes back.
    QHash<QString, quint64> m_volumeEvents;
};
