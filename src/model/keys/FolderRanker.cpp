#include "model/keys/FolderRanker.h"

#include <algorithm>

void FolderRanker::setFolders(const QList<QString> &urls)
{
    m_folders = FuzzyMatcher::prepareFolders(urls);
    m_previousQuery.reset();
    m_previousMatches.clear();
}

std::vector<FuzzyMatcher::FolderRank> FolderRanker::rank(const QString &query)
{
    const bool narrowed = m_previousQuery && FuzzyMatcher::narrows(*m_previousQuery, query);
    std::vector<FuzzyMatcher::FolderRank> ranked
        = FuzzyMatcher::rankFolders(m_folders, query, narrowed ? &m_previousMatches : nullptr);
    m_previousQuery = query;
    m_previousMatches.clear();
    m_previousMatches.reserve(ranked.size());
    for (const FuzzyMatcher::FolderRank &r : ranked)
        m_previousMatches.push_back(r.index);
    std::sort(m_previousMatches.begin(), m_previousMatches.end());
    return ranked;
}
