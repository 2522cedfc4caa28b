#pragma once

#include "model/search/SearchHit.h"
#include "search/index/SearchIndex.h"

#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

// What the file search store publishes, kept where every flow of the store
// reaches it: the query and its results, whether the view is shown, the
// state of the index, and how busy the index is. The store forwards the
// signals; each is emitted only when its value really changes, after it is
// stored. GUI thread.
class FileSearchState : public QObject {
    Q_OBJECT
public:
    using BuildState = SearchIndex::BuildState;

    // `now`: the uptime the stamps start at.
    explicit FileSearchState(std::chrono::nanoseconds now);

    const QString &query() const { return m_query; }
    // Stores the text and notes the keystroke at `now`.
    void setQuery(const QString &query, std::chrono::nanoseconds now);

    const QList<SearchHit> &results() const { return m_results; }
    // Stores the hits of a search pass at `now`, answering `keystroke`
    // (none for a refresh).
    void storeResults(QList<SearchHit> hits, std::optional<std::chrono::nanoseconds> keystroke,
                      std::chrono::nanoseconds now);
    // Drops every hit with the url `url`.
    void dropResults(const QString &url);

    bool showPopover() const { return m_showPopover; }
    // Returns whether the value changed.
    bool setShowPopover(bool show);

    BuildState buildState() const { return m_buildState; }
    void setBuildState(BuildState state);

    // Uptime stamps: when `results` were last stored, when `query` was last
    // assigned, and the keystroke the stored results answer.
    std::chrono::nanoseconds resultsStamp() const { return m_resultsStamp; }
    std::chrono::nanoseconds lastKeystrokeStamp() const { return m_lastKeystrokeStamp; }
    std::optional<std::chrono::nanoseconds> resultsKeystrokeStamp() const
    {
        return m_resultsKeystrokeStamp;
    }

    // Search passes between their start and their return to this thread,
    // and bulk indexing runs under way (the warm load, the crawls, the
    // rebuild): bulk indexing yields to typing, and a pass's log line says
    // whether indexing ran beside it.
    int searchInFlight = 0;
    int bulkIndexingDepth = 0;

Q_SIGNALS:
    void queryChanged(const QString &query);
    void resultsChanged(const QList<SearchHit> &results);
    void showPopoverChanged(bool showPopover);
    void buildStateChanged(const SearchIndex::BuildState &buildState);
    // A hit the user opened no longer exists; emitted before the results
    // lose it.
    void hitVanished();

private:
    QString m_query;
    QList<SearchHit> m_results;
    bool m_showPopover = false;
    BuildState m_buildState;
    std::chrono::nanoseconds m_resultsStamp;
    std::chrono::nanoseconds m_lastKeystrokeStamp;
    std::optional<std::chrono::nanoseconds> m_resultsKeystrokeStamp;
};
