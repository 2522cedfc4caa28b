/*
 * Stores the values the store publishes and emits each signal only after a real change; the uptime
 * stamps are updated even when no signal fires.
 */
#include "search/store/FileSearchState.h"

#include <utility>

FileSearchState::FileSearchState(std::chrono::nanoseconds now)
    : m_resultsStamp(now)
    , m_lastKeystrokeStamp(now)
{ }

void FileSearchState::setQuery(const QString &query, std::chrono::nanoseconds now)
{
    if (query != m_query) {
        m_query = query;
        Q_EMIT queryChanged(m_query);
    }
    // Noted even when the text is unchanged, so a repeated keystroke still holds bulk indexing
    // back.
    m_lastKeystrokeStamp = now;
}

void FileSearchState::storeResults(QList<SearchHit> hits,
                                   std::optional<std::chrono::nanoseconds> keystroke,
                                   std::chrono::nanoseconds now)
{
    // Both stamps are set before the comparison, so a pass that finds the same hits still counts
    // as fresh.
    m_resultsStamp = now;
    m_resultsKeystrokeStamp = keystroke;
    if (hits == m_results)
        return;  // An identical list must not redraw the view.
    m_results = std::move(hits);
    Q_EMIT resultsChanged(m_results);
}

void FileSearchState::dropResults(const QString &url)
{
    // removeIf returns how many hits went; a url matching none leaves the view alone.
    const qsizetype removed
        = m_results.removeIf([&](const SearchHit &result) { return result.url == url; });
    if (removed > 0)
        Q_EMIT resultsChanged(m_results);
}

bool FileSearchState::setShowPopover(bool show)
{
    if (show == m_showPopover)
        return false;
    m_showPopover = show;
    Q_EMIT showPopoverChanged(show);
    return true;
}

void FileSearchState::setBuildState(BuildState state)
{
    if (state == m_buildState)
        return;
    m_buildState = state;
    Q_EMIT buildStateChanged(m_buildState);
}
