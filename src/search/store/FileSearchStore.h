#pragma once

#include "model/search/SearchHit.h"
#include "search/index/SearchIndex.h"
#include "search/store/FileSearchContext.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

class BuildFlow;
class FreshnessFlow;
class FreshnessWatching;
class SearchFlow;
class SearchHitOpening;
class VolumeEvents;
class VolumeFlow;

// The store behind the file search view: the query and its results, the
// state of the index, showing and hiding the view, opening a hit. What runs
// behind it is done by flows that share one context with it:
//
// - SearchFlow: the two-stage search while the user types, refreshes;
// - BuildFlow: start-up (the saved index or a crawl), the deferred crawl the
//   first time the view is shown, the rebuild when the exclusions change;
// - FreshnessFlow: file-system changes while the program runs, the catch-up
//   on what changed before, the event checkpoint;
// - VolumeFlow: volumes mounted and unmounted.
//
// The index and its database each run on a worker of their own
// (SearchIndexHandle), so a search runs between two steps of a crawl. Every
// wait goes through the Scheduler and every time stamp through the Clock
// handed in. Database failures are never shown, logged or fatal.
//
// The flows hold what they use themselves: destroying the store ends them at
// their next step, and a step that resumes afterwards touches nothing freed.
//
// A QObject on the GUI thread. Signals are emitted only when the value
// really changes, after it is stored.
class FileSearchStore : public QObject {
    Q_OBJECT
public:
    using BuildState = SearchIndex::BuildState;

    // `database` may be null (the file at `databasePath` could not be
    // opened): the search then works from memory alone; the folder that
    // holds `databasePath` is never indexed. `watcher` follows the changes
    // below the eager roots once tracking starts and goes with the store;
    // `volumes` reports mounts and unmounts. `window` opens a confirmed hit;
    // without one nothing is opened. What `roles`, `volumes` and `window`
    // refer to must outlive the store.
    FileSearchStore(std::unique_ptr<SearchIndex> index,
                    std::unique_ptr<SearchIndexDatabase> database, const QString &databasePath,
                    FileSearchRoles roles, std::unique_ptr<FreshnessWatching> watcher,
                    VolumeEvents &volumes, SearchHitOpening *window, QObject *parent = nullptr);
    ~FileSearchStore() override;

    const QString &query() const;
    // Stores the text, then (also when it is unchanged) notes the keystroke
    // and schedules a new two-stage search: 30 ms later a quick pass for 24
    // hits and, when it comes back full, 300 ms later a pass for 100.
    void setQuery(const QString &query);

    const QList<SearchHit> &results() const;
    // Uptime stamps: when `results` were last stored, when `query` was last
    // assigned, and the keystroke the stored results answer (none when a
    // refresh stored them).
    std::chrono::nanoseconds resultsStamp() const;
    std::chrono::nanoseconds lastKeystrokeStamp() const;
    std::optional<std::chrono::nanoseconds> resultsKeystrokeStamp() const;

    bool showPopover() const;
    // Showing the view starts the deferred crawl the first time, compares
    // the folders without a watch and pays a refresh owed while it was
    // hidden.
    void setShowPopover(bool show);

    BuildState buildState() const;

    // Start-up: the saved index or a crawl, then event tracking. Run once.
    QCoro::Task<> start();
    // The noise exclusions changed: see BuildFlow::reindex.
    void reindex(const QStringList &exclusions);
    // Opens a confirmed hit; see SearchFlow::open.
    QCoro::Task<> open(SearchHit hit);
    // Saves the pending event checkpoint now, if there is one; the quit
    // sequence awaits it.
    QCoro::Task<> flushPendingCheckpoint();

    // The index and the flows, for whoever follows one of them closely.
    SearchIndexHandle &index();
    SearchFlow &search();
    BuildFlow &building();
    FreshnessFlow &freshness();
    VolumeFlow &volumes();

Q_SIGNALS:
    void queryChanged(const QString &query);
    void resultsChanged(const QList<SearchHit> &results);
    void showPopoverChanged(bool showPopover);
    void buildStateChanged(const FileSearchStore::BuildState &buildState);
    // A hit the user opened no longer exists; the view answers with the
    // system beep. Emitted before the results lose it.
    void hitVanished();

private:
    std::shared_ptr<FileSearchContext> m_context;
    std::shared_ptr<SearchFlow> m_search;
    std::shared_ptr<FreshnessFlow> m_freshness;
    std::shared_ptr<BuildFlow> m_build;
    std::shared_ptr<VolumeFlow> m_volumes;
};
