#pragma once

#include "model/search/BackpressuredStream.h"
#include "model/files/FolderListing.h"
#include "model/search/NoiseExclusionMatcher.h"
#include "model/search/RawEntry.h"
#include "model/search/RescanCoalescer.h"
#include "model/search/SearchHit.h"
#include "search/index/IndexEdit.h"
#include "search/index/SearchIndex.h"
#include "search/database/SearchIndexDatabase.h"
#include "search/store/SerialActor.h"
#include "search/store/TaskHandle.h"
#include "search/database/WarmLoadRounds.h"
#include "services/watching/FreshnessWatching.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

class Clock;
class Scheduler;
class SearchHitOpening;
class VolumeEvents;

// The store behind the file search view: it fills the name index at start-up
// (from the saved copy in the index database, or by crawling), crawls the
// protected folders and the other volumes the first time the view is shown,
// rebuilds the index when the noise exclusions change, and answers the query
// in two passes while the user types, without ever making typing wait for
// indexing.
//
// A QObject on the GUI thread; its flows are coroutines there. The index and
// the database each run on a worker of their own (SerialActor), so a search
// runs between two steps of a crawl. Every wait goes through the Scheduler and
// every time stamp through the Clock handed in. Database failures are never
// shown, logged or fatal: a failed read counts as its fallback (0, false, no
// rows), a failed write is dropped and the index in memory goes on.
//
// Signals are emitted only when the value really changes, after it is stored.
class FileSearchStore : public QObject {
    Q_OBJECT
public:
    using BuildState = SearchIndex::BuildState;
    using Rule = NoiseExclusionMatcher::Rule;
    using CrawlStream = BackpressuredStream<QList<RawEntry>>;
    using ListingStream = BackpressuredStream<QList<FolderListing>>;
    using IndexActor = SerialActor<SearchIndex>;
    using DatabaseActor = SerialActor<SearchIndexDatabase>;

    // What the store asks of the rest of the program at the moment it needs it.
    struct Sources {
        // The eager roots: the home folder and the internal volumes, crawled at
        // start-up and by a rebuild.
        std::function<QStringList()> roots;
        // The deferred roots: the home folder's protected folders and the other
        // volumes, crawled the first time the view is shown.
        std::function<QStringList()> deferredRoots;
        // The protected folders, which the start-up crawl leaves to the deferred one.
        std::function<QStringList()> protectedSubdirs;
        // The rules of the user's noise exclusions as they stand at the call.
        std::function<QList<Rule>()> exclusionRules;
        // Starts walking `root` on threads of its own and returns the stream
        // of its batches; the store terminates the stream when it is done.
        std::function<std::shared_ptr<CrawlStream>(const QString &root, const QList<Rule> &rules)>
            crawl;
        // Forgets which volumes were judged to be backups, so that the roots
        // asked for next are judged afresh.
        std::function<void()> forgetAllBackupVerdicts;
        // Forgets whether the volume at this path was judged to be a backup.
        std::function<void(const QString &volumePath)> forgetBackupVerdict;
        // Whether the file system mounted at `path` is local, so walking it is
        // safe and cheap.
        std::function<bool(const QString &path)> isIndexableVolume;
        // The file-system event id of this moment.
        std::function<quint64()> currentEventId;
        // Starts listing, on threads of its own, every folder below `folders`
        // (themselves included) whose entries may have changed since the
        // event id `changedSince`, and returns the stream of the listings; the
        // store terminates the stream when it is done. May be empty: nothing
        // is then caught up.
        std::function<std::shared_ptr<ListingStream>(
            const QStringList &folders, const QList<Rule> &rules, quint64 changedSince)>
            changedFolders;
    };

    static constexpr int searchLimit = 100;
    static constexpr int previewLimit = 24;
    static constexpr std::chrono::milliseconds debounce {30};
    static constexpr std::chrono::milliseconds settleDelay {300};
    static constexpr std::chrono::milliseconds freshnessRefreshDebounce {300};
    static constexpr std::chrono::milliseconds reindexDebounce {30};
    static constexpr std::chrono::milliseconds checkpointDebounce {1000};
    // Folders changed this long before the checkpoint are compared too: file
    // systems keep folder times coarser than event ids.
    static constexpr std::chrono::nanoseconds catchUpSlack {std::chrono::seconds(2)};
    static constexpr std::chrono::milliseconds typingPause {50};
    // A keystroke younger than this holds bulk indexing back.
    static constexpr std::chrono::milliseconds searchIdleGrace {500};
    static constexpr int warmLoadPageSize = 5000;
    // Entries handed to the index per visit, so that a search waits at most
    // for one slice.
    static constexpr int ingestSlice = 128;

    // `database` may be null (the file could not be opened): the search then
    // works from memory alone. `watcher` follows the file-system changes below
    // the eager roots once tracking starts and goes with the store; `volumes`
    // reports mounts and unmounts. Either may be null: nothing of that kind is
    // then followed. `volumes` and `appState`, when given, must outlive the
    // store.
    FileSearchStore(std::unique_ptr<SearchIndex> index,
                    std::unique_ptr<SearchIndexDatabase> database, Sources sources,
                    std::unique_ptr<FreshnessWatching> watcher, VolumeEvents *volumes,
                    SearchHitOpening *appState, Scheduler &scheduler, const Clock &clock,
                    QObject *parent = nullptr);
    ~FileSearchStore() override;

    // The folder of the index database as a path rule: every crawl and every
    // event batch leaves it out, so the index never lists its own files.
    static const Rule &indexFolderRule();

    const QString &query() const { return m_query; }
    // Stores the text, then (also when it is unchanged) notes the keystroke
    // and schedules a new two-stage search.
    void setQuery(const QString &query);

    bool showPopover() const { return m_showPopover; }
    // Showing the view starts the deferred crawl the first time and pays a
    // refresh owed while it was hidden.
    void setShowPopover(bool show);

    const QList<SearchHit> &results() const { return m_results; }
    BuildState buildState() const { return m_buildState; }
    bool didWarmLoad() const { return m_didWarmLoad; }
    bool deferredCrawlStarted() const { return m_deferredCrawlStarted; }
    bool needsFreshnessCatchUp() const { return m_needsFreshnessCatchUp; }
    bool isTracking() const { return m_isTracking; }
    // The event id from which file-system changes are followed once tracking
    // has started: the saved checkpoint, else the id taken before start-up
    // began to fill the index.
    std::optional<quint64> trackingSince() const { return m_trackingSince; }
    // The latest event id whose changes are applied, waiting to be saved as
    // the checkpoint.
    std::optional<quint64> pendingCheckpoint() const { return m_pendingCheckpoint; }
    // Whether file-system changes (a batch, the catch-up at start, a sweep of
    // the folders without a watch) are being applied or wait their turn.
    bool isApplyingChanges() const { return m_applyingChanges; }

    // Uptime stamps: when `results` were last stored, when `query` was last
    // assigned, and the keystroke the stored results answer (none when a
    // refresh stored them).
    std::chrono::nanoseconds resultsStamp() const { return m_resultsStamp; }
    std::chrono::nanoseconds lastKeystrokeStamp() const { return m_lastKeystrokeStamp; }
    std::optional<std::chrono::nanoseconds> resultsKeystrokeStamp() const
    {
        return m_resultsKeystrokeStamp;
    }
    int bulkIndexingDepth() const { return m_bulkIndexingDepth; }
    int searchInFlight() const { return m_searchInFlight; }

    // The index in use; a rebuild replaces it.
    const std::shared_ptr<IndexActor> &index() const { return m_index; }

    // Replaces the pending search by a new one: 30 ms later a quick pass for
    // 24 hits and, when it comes back full, 300 ms later a pass for 100.
    void scheduleSearch();
    // One search pass for the current query (`limit` none means 100); a
    // refresh is a pass that no keystroke caused. Returns the number of hits
    // stored, 0 when the pass was stopped or the query changed meanwhile (then
    // nothing is stored or logged).
    QCoro::Task<int> runSearch(std::optional<int> limit, bool isRefresh, std::stop_token stop = {});
    // Reruns the current query 300 ms after the last call while the view is
    // shown; otherwise owes the rerun to the next showing.
    void scheduleFreshnessRefresh();
    void startDeferredCrawlIfNeeded();

    // Start-up: the saved index or a crawl, then event tracking. Run once.
    QCoro::Task<> start();

    // The noise exclusions changed: 30 ms after the last call, rebuilds the
    // index of the eager roots (and of the other roots the index holds) under
    // the rules of `exclusions`. Searches use the old index until the new one
    // is complete.
    void reindex(const QStringList &exclusions);

    // Makes `edit` on the index in use. Every change of the index's contents
    // goes through here, so that a rebuild running meanwhile makes it again
    // on its new index before that takes over.
    QCoro::Task<> changeIndex(IndexEdit edit);

    // A file system was mounted at `mountPoint`: when it is a local volume
    // under the volume folders, its entries go into the index and the
    // database, the open search is run again and the watcher restarted.
    // Entries left from an earlier mount count again only where the crawl
    // finds them.
    QCoro::Task<> volumeDidMount(QString mountPoint);
    // A volume under the volume folders went away: its entries leave the
    // index and the database and the open search is run again.
    QCoro::Task<> volumeDidUnmount(QString mountPoint);

    // Opens a confirmed hit through the browser window and closes the view;
    // when nothing exists at its path any more, emits hitVanished() and
    // drops every hit with its url from the results, leaving the view open.
    // Does nothing without a window.
    QCoro::Task<> open(SearchHit hit);

    // Saves the pending checkpoint now, if there is one; the quit sequence
    // awaits it.
    QCoro::Task<> flushPendingCheckpoint();

Q_SIGNALS:
    void queryChanged(const QString &query);
    void resultsChanged(const QList<SearchHit> &results);
    void showPopoverChanged(bool showPopover);
    void buildStateChanged(const FileSearchStore::BuildState &buildState);
    // A hit the user opened no longer exists; the view answers with the
    // system beep. Emitted before the results lose it.
    void hitVanished();

private:
    struct CrawlCount {
        qint64 entries = 0;
        bool anyBatch = false;
    };
    class BulkIndexing;

    QCoro::Task<> twoStageSearch(std::stop_token stop);
    QCoro::Task<> refreshAfterPause(std::stop_token stop);
    QCoro::Task<> rebuildAfterPause(QStringList exclusions, std::stop_token stop);

    QCoro::Task<bool> warmLoad(qint64 storedRows);
    // The pages of a round of the warm load, each read and planned on its
    // reader's worker, in the order of `reads`; none when a read failed.
    static QCoro::Task<std::optional<std::vector<PlannedRows>>>
    readRound(std::vector<std::shared_ptr<DatabaseActor>> readers,
              std::vector<WarmLoadRounds::Read> reads);
    // A page of the warm load, read and planned on the database's worker.
    static QCoro::Task<std::optional<PlannedRows>>
    readPlannedRows(std::shared_ptr<DatabaseActor> database, bool fromTheFront,
                    std::optional<QString> bound);
    // Up to `count` more connections to the database, each on a worker of
    // its own; fewer when the file cannot be opened again.
    static QCoro::Task<std::vector<std::shared_ptr<DatabaseActor>>>
    openReaders(std::shared_ptr<DatabaseActor> database, int count);
    QCoro::Task<> eagerCrawl();
    QCoro::Task<> deferredCrawl();
    QCoro::Task<> rebuild(QStringList exclusions, std::stop_token stop);
    QCoro::Task<> startTracking(quint64 stampBeforeCrawl);
    // Follows mounts and unmounts from now on; once per store.
    void observeVolumes();
    // (Re)starts the watcher on the eager roots. Its batches reach the store
    // on this thread in the order the watcher sent them, and are applied one
    // after another (see FileSearchStoreFreshness.cpp).
    void startWatcher(quint64 since);
    QCoro::Task<CrawlCount> crawlRoot(const char *logPrefix, QString root, QList<Rule> rules,
                                      bool showProgress);
    QCoro::Task<> crawlIntoFreshIndex(std::shared_ptr<IndexActor> fresh, QStringList roots,
                                      QList<Rule> rules, std::stop_token stop);
    // One visit to the index for bulk work, then the pause for typing.
    QCoro::Task<> bulkStep(IndexEdit edit);
    // While the view is shown: waits in 50 ms steps until no search runs and
    // the last keystroke is 500 ms old.
    QCoro::Task<> yieldToTyping();
    QCoro::Task<> setIndexState(BuildState state);
    QCoro::Task<BuildState> indexState();
    QStringList rebuildRoots();
    // The user's noise exclusions as they stand, with the index's own
    // folder: what a crawl and an event batch leave out.
    QList<Rule> currentRules() const;

    // One call of the database on its worker: without a database or on
    // failure, a read gives none and a write does nothing.
    template<typename Result, typename... Parameters, typename... Arguments>
    QCoro::Task<std::optional<Result>>
    readDatabase(Result (SearchIndexDatabase::*read)(Parameters...), Arguments... arguments)
    {
        return readFrom(m_database, read, std::move(arguments)...);
    }
    template<typename Result, typename... Parameters, typename... Arguments>
    static QCoro::Task<std::optional<Result>>
    readFrom(std::shared_ptr<DatabaseActor> database,
             Result (SearchIndexDatabase::*read)(Parameters...), Arguments... arguments);
    template<typename Result, typename... Parameters, typename... Arguments>
    QCoro::Task<> writeDatabase(Result (SearchIndexDatabase::*write)(Parameters...),
                                Arguments... arguments);
    QCoro::Task<> writeEntries(QList<RawEntry> batch);
    // Makes `edits` again on the index in use and in the database, after a
    // crawl that may have written over them. Every step is handed over
    // before the first wait, so a change made meanwhile comes after them.
    QCoro::Task<> makeChangesAgain(QList<IndexEdit> edits);
    // Makes file-system changes on the index, then on the database's rows.
    QCoro::Task<> applyChanges(QList<IndexChange> changes);

    // Freshness: file-system changes applied to the index and the database.
    using FreshnessWork = std::function<QCoro::Task<>()>;
    // Starts the watcher from `since` and returns the comparison with the
    // index of what changed before its watches were in place: the watcher
    // replays nothing.
    FreshnessWork watchFrom(quint64 since);
    void receiveWatcherBatch(QList<IndexChange> changes, quint64 latestEventId);
    QCoro::Task<> inOrder(FreshnessWork work);
    QCoro::Task<> applyChanges(QList<IndexChange> changes, quint64 latestEventId);
    QCoro::Task<bool> applyChangeList(QList<IndexChange> changes);
    QCoro::Task<> drainRescans();
    QCoro::Task<bool> rescan(QString folder, QList<Rule> rules);
    QCoro::Task<> catchUp(quint64 since, quint64 now);
    void sweepUnwatchedFolders();
    QCoro::Task<> sweepUnwatched();
    QCoro::Task<bool> sweepChangedFolders(QStringList folders, quint64 changedSince);
    std::optional<QStringList> askUnwatchedFolders();
    void recordCheckpoint(quint64 eventId);
    QCoro::Task<> persistCheckpointAfterPause(std::stop_token stop);
    QCoro::Task<> saveCheckpoint(quint64 eventId);

    void storeResults(QList<SearchHit> hits, std::optional<std::chrono::nanoseconds> keystroke);
    void setBuildState(BuildState state);

    std::shared_ptr<IndexActor> m_index;
    std::shared_ptr<DatabaseActor> m_database;  // null without a database
    Sources m_sources;
    std::unique_ptr<FreshnessWatching> m_watcher;  // may be null
    VolumeEvents *m_volumes;  // may be null
    SearchHitOpening *m_appState;  // opens a confirmed hit; may be null
    Scheduler &m_scheduler;
    const Clock &m_clock;

    bool m_showPopover = false;
    bool m_deferredCrawlStarted = false;
    bool m_didWarmLoad = false;
    QString m_query;
    QList<SearchHit> m_results;
    std::chrono::nanoseconds m_resultsStamp;
    std::chrono::nanoseconds m_lastKeystrokeStamp;
    std::optional<std::chrono::nanoseconds> m_resultsKeystrokeStamp;
    int m_bulkIndexingDepth = 0;
    int m_searchInFlight = 0;
    BuildState m_buildState;
    TaskHandle m_searchTask;
    TaskHandle m_freshnessRefreshTask;
    bool m_needsFreshnessCatchUp = false;
    TaskHandle m_reindexTask;
    bool m_isTracking = false;
    std::optional<quint64> m_trackingSince;
    // Event tracking's state: the folders waiting for a rescan, and the
    // latest applied event id with the pending write that saves it.
    RescanCoalescer m_rescanCoalescer;
    std::optional<quint64> m_pendingCheckpoint;
    TaskHandle m_checkpointPersistTask;
    // Batches, the catch-up and sweeps, applied strictly one after another.
    QList<FreshnessWork> m_freshnessQueue;
    bool m_applyingChanges = false;
    // The latest event id recorded as the checkpoint in this run: the
    // checkpoint never moves back.
    std::optional<quint64> m_lastRecordedCheckpoint;
    // The latest event id whose changes are applied, and the moment up to
    // which the folders without a watch were last compared.
    std::optional<quint64> m_lastAppliedEventId;
    std::optional<quint64> m_unwatchedSweptAt;
    // Whether the watcher had folders without a watch when last asked (the
    // end of the catch-up, each sweep), and whether it knew then: while it
    // still places its watches some count as unwatched, and it is asked
    // again at the next checkpoint or sweep.
    bool m_someFoldersUnwatched = false;
    bool m_unwatchedKnown = true;

    // Roots outside the eager ones whose entries this run put into the
    // index (the deferred roots once the deferred crawl has taken them), and
    // whether rows read back from the database may have brought in entries
    // of the deferred roots: a rebuild crawls these too, so that they
    // survive it.
    QStringList m_laterRoots;
    bool m_loadedStoredRows = false;
    // Per standardized mount point, the number of mount and unmount events
    // seen: a mount crawl stops as soon as a later event of its volume
    // arrives, so nothing of an unmounted volume comes back.
    QHash<QString, quint64> m_volumeEvents;
    bool m_observingVolumes = false;
    // One log per rebuild under way: the edits made to the index in use
    // since the rebuild created its new index.
    QList<std::shared_ptr<QList<IndexEdit>>> m_rebuildJournals;
    // One log per crawl that runs beside event tracking: the changes (not
    // the crawled entries) made since it began, made again once it has
    // handed over what it listed before them.
    QList<std::shared_ptr<QList<IndexEdit>>> m_changeJournals;
};

// Defined here for every file that makes up the store.
template<typename Result, typename... Parameters, typename... Arguments>
QCoro::Task<std::optional<Result>>
FileSearchStore::readFrom(std::shared_ptr<DatabaseActor> database,
                          Result (SearchIndexDatabase::*read)(Parameters...),
                          Arguments... arguments)
{
    if (!database)
        co_return std::nullopt;
    auto job = database->run([read, ... arguments = std::move(arguments)](SearchIndexDatabase &db) {
        return (db.*read)(arguments...);
    });
    try {
        co_return co_await std::move(job);
    } catch (const std::exception &) {
        co_return std::nullopt;  // A failed read counts as its fallback.
    }
}

template<typename Result, typename... Parameters, typename... Arguments>
QCoro::Task<> FileSearchStore::writeDatabase(Result (SearchIndexDatabase::*write)(Parameters...),
                                             Arguments... arguments)
{
    if (!m_database)
        co_return;
    auto job = m_database->run([write, ... arguments = std::move(arguments)](
                                   SearchIndexDatabase &db) { (db.*write)(arguments...); });
    try {
        co_await std::move(job);
    } catch (const std::exception &) {
        // Dropped: the index in memory goes on without this write.
    }
}
