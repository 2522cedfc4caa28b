#pragma once

#include "model/search/NoiseExclusionMatcher.h"
#include "search/index/IndexEdit.h"
#include "search/store/FlowStep.h"
#include "search/store/SearchIndexHandle.h"
#include "search/store/TaskHandle.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>
#include <stop_token>

class FileSearchContext;
class FreshnessFlow;
class SearchFlow;

// Fills the index: at start-up from the saved copy in the database, or by
// crawling the eager roots; the protected folders and the other volumes the
// first time the view is shown (the deferred crawl); and again, into a new
// index that takes over once complete, when the noise exclusions change (the
// rebuild). Bulk indexing yields to typing while the view is shown. Ends
// start-up by handing over to event tracking.
//
// GUI thread; held by std::shared_ptr (see holding()).
class BuildFlow : public std::enable_shared_from_this<BuildFlow> {
public:
    using Rule = NoiseExclusionMatcher::Rule;
    using BuildState = SearchIndexHandle::BuildState;

    static constexpr std::chrono::milliseconds reindexDebounce {30};
    static constexpr std::chrono::milliseconds typingPause {50};
    // A keystroke younger than this holds bulk indexing back.
    static constexpr std::chrono::milliseconds searchIdleGrace {500};
    static constexpr int warmLoadPageSize = 5000;
    // Entries handed to the index per visit, so that a search waits at most
    // for one slice.
    static constexpr int ingestSlice = 128;

    BuildFlow(std::shared_ptr<FileSearchContext> context, std::shared_ptr<SearchFlow> search,
              std::shared_ptr<FreshnessFlow> freshness);

    // Start-up: the saved index or a crawl, then event tracking. Run once.
    QCoro::Task<> start();
    // Starts the deferred crawl, once per run.
    void startDeferredCrawlIfNeeded();
    // The noise exclusions changed: 30 ms after the last call, rebuilds the
    // index of the eager roots (and of the other roots the index holds)
    // under the rules of `exclusions`. Searches use the old index until the
    // new one is complete.
    void reindex(const QStringList &exclusions);

    // Start-up filled the index from the database.
    bool didWarmLoad() const { return m_didWarmLoad; }
    bool deferredCrawlStarted() const { return m_deferredCrawlStarted; }
    // Bulk indexing runs under way.
    int bulkIndexingDepth() const;

    // A root beyond the eager ones came into the index (a mounted volume)
    // or left it: a rebuild crawls the roots the index holds.
    void addLaterRoot(const QString &standardizedPath);
    void removeLaterRoot(const QString &standardizedPath);

private:
    struct CrawlCount {
        qint64 entries = 0;
        bool anyBatch = false;
    };
    class BulkIndexing;

    bool ended() const;
    // `awaitable` as a step of this flow, which ends there once the store
    // has ended (see FlowStep).
    template<typename Awaitable>
    FlowStep<Awaitable> step(Awaitable &&awaitable) const;
    QCoro::Task<> startUp();
    // Whether every stored row came into the index. `names` is the room the
    // rows' names took when they were stored, when known.
    QCoro::Task<bool> warmLoad(qint64 storedRows, std::optional<NameExtent> names);
    // The room a filled index takes, for the next warm start to make.
    struct LoadHints {
        NameExtent names;
        qint64 entries = 0;
    };
    // How the index in use came to hold every entry: read back from a
    // database that held every entry, or crawled (the database holds every
    // entry from now on).
    enum class Filling { fromDatabase, byCrawl };
    // The common end of a warm load and of the start-up crawl: sets the
    // index ready, stores its measure for the next warm start (see
    // storeLoadHints()), marks the database complete after a crawl, and
    // answers the query typed meanwhile, which saw part of the index only.
    QCoro::Task<> finishFilling(Filling filling, std::optional<NameExtent> storedNames,
                                std::optional<qint64> storedEntries);
    // Sets the index in use ready and measures it, in one visit.
    QCoro::Task<LoadHints> becomeReady();
    // Stores `measured` for the next warm start, unless what is stored
    // (`stored`, `storedEntries`) is near it already. Every write is handed
    // to the database before this returns the task to await, so the figures
    // are stored even when the program quits as soon as the index is ready.
    QCoro::Task<> storeLoadHints(LoadHints measured, std::optional<NameExtent> stored,
                                 std::optional<qint64> storedEntries);
    QCoro::Task<> eagerCrawl();
    QCoro::Task<> deferredCrawl();
    QCoro::Task<> rebuildAfterPause(QStringList exclusions, std::stop_token stop);
    QCoro::Task<> rebuild(QStringList exclusions, std::stop_token stop);
    QCoro::Task<CrawlCount> crawlRoot(const char *logPrefix, QString root, QList<Rule> rules,
                                      bool showProgress);
    QCoro::Task<> crawlIntoFreshIndex(std::shared_ptr<SearchIndexHandle::IndexActor> fresh,
                                      QStringList roots, QList<Rule> rules, std::stop_token stop);
    // One visit to the index for bulk work, then the pause for typing.
    QCoro::Task<> bulkStep(IndexEdit edit);
    // While the view is shown: waits in 50 ms steps until no search runs and
    // the last keystroke is 500 ms old.
    QCoro::Task<> yieldToTyping();
    QStringList rebuildRoots();

    std::shared_ptr<FileSearchContext> m_context;
    std::shared_ptr<SearchFlow> m_search;
    std::shared_ptr<FreshnessFlow> m_freshness;
    TaskHandle m_reindexTask;
    bool m_didWarmLoad = false;
    bool m_deferredCrawlStarted = false;
    // Roots outside the eager ones whose entries this run put into the
    // index (the deferred roots once the deferred crawl has taken them, the
    // volumes mounted), and whether rows read back from the database may
    // have brought in entries of the deferred roots: a rebuild crawls these
    // too, so that they survive it.
    QStringList m_laterRoots;
    bool m_loadedStoredRows = false;
};
