/*
 * Builds the file search's real collaborators and hands them to new stores. Parts holds one
 * IndexScope that both the volume verdicts and every program scope refer to, so they share its
 * cached state. makeStore opens the database, falls back to the inotify watcher, and bundles the
 * Parts members with the caller's scope, scheduler and clock into the roles of a store over a
 * fresh index. The accessors return those same Parts members.
 */
#include "search/store/FileSearchStoreWiring.h"

#include "search/crawl/Crawler.h"
#include "search/crawl/IndexScope.h"
#include "search/database/IndexDatabaseOpening.h"
#include "search/database/SearchIndexDatabase.h"
#include "search/store/CrawlSource.h"
#include "search/store/EventClock.h"
#include "search/store/FileSearchStore.h"
#include "search/store/IndexScopeSource.h"
#include "search/store/VolumeVerdicts.h"
#include "services/stores/AppSettingsStore.h"
#include "services/watching/ChangedFolderWalk.h"
#include "services/watching/RecursiveFSWatcher.h"

#include <QDir>

#include <chrono>

namespace {

class SystemCrawl final : public CrawlSource {
public:
    std::shared_ptr<CrawlStream> crawl(const QString &root, const QList<Rule> &rules) override
    {
        return ::crawl(root, rules);
    }
    std::shared_ptr<ListingStream> changedFolders(const QStringList &folders,
                                                  const QList<Rule> &rules,
                                                  quint64 changedSince) override
    {
        return walkChangedFolders(folders, rules, changedSince);
    }
};

// Event ids are wall-clock nanoseconds, as the watcher's.
class WallClockEvents final : public EventClock {
public:
    quint64 currentEventId() override
    {
        const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
        // Clamped at zero: a clock set before the epoch gives a negative count, say -5, which
        // would otherwise wrap to a huge unsigned id; here it becomes 0.
        return quint64(std::max<qint64>(
            0, std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count()));
    }
};

// The index scope's cached backup verdicts and the mount table.
class ScopeVolumeVerdicts final : public VolumeVerdicts {
public:
    explicit ScopeVolumeVerdicts(IndexScope &scope)
        : m_scope(scope)
    { }
    void forgetAllBackupVerdicts() override { m_scope.forgetAllBackupVerdicts(); }
    void forgetBackupVerdict(const QString &volumePath) override
    {
        m_scope.forgetBackupVerdict(volumePath);
    }
    bool isIndexableVolume(const QString &path) override
    {
        // A static check that uses none of the scope's cached backup verdicts, so forgetting them
        // does not change its answer.
        return IndexScope::isIndexableVolume(path);
    }

private:
    IndexScope &m_scope;
};

class ProgramIndexScope final : public IndexScopeSource {
public:
    ProgramIndexScope(IndexScope &scope, const AppSettingsStore &settings)
        : m_scope(scope)
        , m_settings(settings)
    { }
    // Asks the scope for its roots at each call and keeps only the eager ones; the deferred ones
    // come from deferredRoots.
    QStringList roots() override { return m_scope.roots().eager; }
    QStringList deferredRoots() override { return m_scope.roots().deferred; }
    QStringList protectedSubdirs() override
    {
        return IndexScope::protectedSubdirectories(QDir::homePath());
    }
    QList<NoiseExclusionMatcher::Rule> exclusionRules() override
    {
        // Compiled afresh at each call from the settings as they are then, so a changed exclusion
        // list takes effect without making a new scope.
        return NoiseExclusionMatcher::compile(m_settings.settings().noiseExclusions);
    }

private:
    IndexScope &m_scope;
    const AppSettingsStore &m_settings;
};

}  // namespace

struct FileSearchStoreWiring::Parts {
    IndexScope scope;
    SystemCrawl crawl;
    WallClockEvents events;
    // Must stay declared after `scope`: members are built in declaration order, and this one binds
    // a reference to `scope` when it is built.
    ScopeVolumeVerdicts verdicts {scope};
};

FileSearchStoreWiring::FileSearchStoreWiring(QString databasePath)
    : m_databasePath(std::move(databasePath))
    , m_parts(std::make_unique<Parts>())
{ }

FileSearchStoreWiring::~FileSearchStoreWiring() = default;

std::unique_ptr<IndexScopeSource>
FileSearchStoreWiring::programScope(const AppSettingsStore &settings)
{
    return std::make_unique<ProgramIndexScope>(m_parts->scope, settings);
}

std::unique_ptr<FileSearchStore>
FileSearchStoreWiring::makeStore(IndexScopeSource &scope, VolumeEvents &volumes,
                                 SearchHitOpening *window, Scheduler &scheduler, const Clock &clock,
                                 std::unique_ptr<FreshnessWatching> watcher)
{
    // Without a database the search works from memory alone; nothing to
    // tell the user.
    std::unique_ptr<SearchIndexDatabase> database = openIndexDatabase(m_databasePath, clock);
    // An injected watcher takes precedence; only a missing one gets the recursive inotify watcher.
    if (!watcher)
        watcher = std::make_unique<RecursiveFSWatcher>();
    // The roles hold references into Parts, which is one reason the wiring must outlive the store.
    const FileSearchRoles roles {scope,           m_parts->crawl, m_parts->verdicts,
                                 m_parts->events, scheduler,      clock};
    // Each store starts from a new, empty index; `database` may be null here when opening failed.
    return std::make_unique<FileSearchStore>(std::make_unique<SearchIndex>(), std::move(database),
                                             m_databasePath, roles, std::move(watcher), volumes,
                                             window);
}

CrawlSource &FileSearchStoreWiring::crawlSource()
{
    return m_parts->crawl;
}

EventClock &FileSearchStoreWiring::eventClock()
{
    return m_parts->events;
}

VolumeVerdicts &FileSearchStoreWiring::volumeVerdicts()
{
    return m_parts->verdicts;
}
