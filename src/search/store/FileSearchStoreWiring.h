#pragma once

#include <QString>

#include <memory>

class AppSettingsStore;
class Clock;
class CrawlSource;
class EventClock;
class FileSearchStore;
class FreshnessWatching;
class IndexScope;
class IndexScopeSource;
class Scheduler;
class SearchHitOpening;
class VolumeEvents;
class VolumeVerdicts;

// The file search as the program runs it, written once for the application
// and the benches: the crawler and the changed-folder walk on the real file
// system, wall-clock event ids, the machine's volumes judged by the index
// scope, the index database at the path the owner computed, and the inotify
// watcher.
//
// The wiring must outlive every store it makes and every scope it hands out.
class FileSearchStoreWiring {
public:
    // `databasePath`: where the index database lives (the program's is
    // SearchIndexDatabase::defaultPath()).
    explicit FileSearchStoreWiring(QString databasePath);
    ~FileSearchStoreWiring();
    FileSearchStoreWiring(const FileSearchStoreWiring &) = delete;
    FileSearchStoreWiring &operator=(const FileSearchStoreWiring &) = delete;

    // The program's scope: the eager and deferred roots of the machine's
    // index scope, and the noise exclusions `settings` holds at each call.
    // `settings` must outlive the scope.
    std::unique_ptr<IndexScopeSource> programScope(const AppSettingsStore &settings);

    // A store on a new, empty index and the database at the path (none when
    // it cannot be opened: the search then works from memory alone), over
    // `scope`. `watcher` none: the inotify watcher. `scope`, `volumes`,
    // `window`, `scheduler` and `clock` must outlive the store.
    std::unique_ptr<FileSearchStore> makeStore(IndexScopeSource &scope, VolumeEvents &volumes,
                                               SearchHitOpening *window, Scheduler &scheduler,
                                               const Clock &clock,
                                               std::unique_ptr<FreshnessWatching> watcher = {});

    const QString &databasePath() const { return m_databasePath; }
    CrawlSource &crawlSource();
    EventClock &eventClock();
    VolumeVerdicts &volumeVerdicts();

private:
    struct Parts;

    QString m_databasePath;
    std::unique_ptr<Parts> m_parts;
};
