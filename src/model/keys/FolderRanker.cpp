/*
 * Keeps one folder list in tie order, with m_places mapping a list index back to its place there,
 * plus the last query and the walks that survived it. hits either carries those walks on when the
 * new query narrows the last one, or restarts every folder. Positions are found separately for
 * each shown hit. setFolders must come first, and positions must be given the query its hit came
 * from.
 */
#include "model/keys/FolderRanker.h"

#include "model/keys/FuzzyMatcher.h"

#include <numeric>

void FolderRanker::setFolders(const QList<QString> &urls)
{
    m_folders = FuzzyMatcher::prepareFoldersByTies(urls);
    // The inverse permutation: with names "b", "a", m_folders holds a (index 1) then b (index 0),
    // so m_places is [1, 0].
    m_places.assign(m_folders.size(), 0);
    for (size_t at = 0; at < m_folders.size(); ++at)
        m_places[m_folders[at].index] = qsizetype(at);
    // The saved walks refer to the old list, so the next query restarts.
    m_previousQuery.reset();
    m_previousMatches.clear();
}

std::vector<FuzzyMatcher::FolderProgress> FolderRanker::startAll() const
{
    std::vector<qsizetype> all(m_folders.size());
    std::iota(all.begin(), all.end(), 0);
    return FuzzyMatcher::startFolders(all);
}

std::vector<FuzzyMatcher::FolderHit> FolderRanker::hits(const QString &query)
{
    std::vector<FuzzyMatcher::FolderHit> found;
    if (query.isEmpty()) {
        // Every folder with score 0, in order, as a full ranking keeps them.
        found.reserve(m_folders.size());
        for (qsizetype i = 0; i < size(); ++i)
            found.push_back({i, 0, false});
        // The next non-empty query narrows "" and so walks every folder from fresh.
        m_previousMatches = startAll();
    } else {
        // The folders are walked in the order of equal scores, so that a
        // stable sort by score alone gives the full ranking's order.
        if (!m_previousQuery || !FuzzyMatcher::narrows(*m_previousQuery, query))
            m_previousMatches = startAll();
        // Updated in place: failed folders drop out, so this becomes the current query's matches.
        FuzzyMatcher::advanceFolders(m_folders, m_previousMatches, query);
        found = FuzzyMatcher::hitsOf(m_folders, m_previousMatches);
        FuzzyMatcher::sortByScore(found);
    }
    m_previousQuery = query;
    return found;
}

QList<qint64> FolderRanker::positions(const FuzzyMatcher::FolderHit &hit,
                                      const QString &query) const
{
    // Translates the list index to its place in m_folders; an index outside the list makes at()
    // throw.
    return FuzzyMatcher::positions(m_folders.at(m_places.at(hit.index)), hit, query);
}

std::vector<FuzzyMatcher::FolderRank> FolderRanker::rank(const QString &query)
{
    std::vector<FuzzyMatcher::FolderRank> ranked;
    for (const FuzzyMatcher::FolderHit &hit : hits(query))
        ranked.push_back({hit.index, hit.score, positions(hit, query)});
    return ranked;
}
