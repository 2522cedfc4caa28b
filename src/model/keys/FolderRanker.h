#pragma once

#include "model/keys/FuzzyMatcher.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

// Ranks one list of folders against query after query, as they are typed:
// each folder's name and path are taken from its URL once, when the list is
// set, and a query that extends the previous one (`FuzzyMatcher::narrows`)
// looks only at the folders the previous one matched. The results are those
// of `FuzzyMatcher::rankFolders` over the whole list.
class FolderRanker {
public:
    // Prepares `urls` and forgets the previous query.
    void setFolders(const QList<QString> &urls);
    qsizetype size() const { return qsizetype(m_folders.size()); }

    std::vector<FuzzyMatcher::FolderRank> rank(const QString &query);

private:
    std::vector<FuzzyMatcher::FolderCandidate> m_folders;
    std::optional<QString> m_previousQuery;
    std::vector<qsizetype> m_previousMatches;  // ascending
};
