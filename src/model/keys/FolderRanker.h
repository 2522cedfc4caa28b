#pragma once

#include "model/keys/FolderCandidate.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

// Ranks one list of folders against query after query, as they are typed:
// each folder's name and path are taken from its URL and prepared for
// matching once, when the list is set, and a query that extends the
// previous one (`FuzzyMatcher::narrows`) looks only at the folders the
// previous one matched, going on with their walks from where that one's
// ended: a typed letter costs a search for that letter, whatever the length
// of the query. The results are those of `FuzzyMatcher::rankFolders` over
// the whole list.
class FolderRanker {
public:
    // Prepares `urls` and forgets the previous query.
    void setFolders(const QList<QString> &urls);
    qsizetype size() const { return qsizetype(m_folders.size()); }

    // The matches without their positions, best first: what a keystroke
    // needs, since only the rows shown need the positions.
    std::vector<FuzzyMatcher::FolderHit> hits(const QString &query);
    // The positions of a hit of `query`.
    QList<qint64> positions(const FuzzyMatcher::FolderHit &hit, const QString &query) const;
    // The matches with their positions.
    std::vector<FuzzyMatcher::FolderRank> rank(const QString &query);

private:
    std::vector<FuzzyMatcher::FolderProgress> startAll() const;

    // In the order of equal scores, so that a keystroke walks through them
    // as they lie in memory.
    std::vector<FuzzyMatcher::FolderCandidate> m_folders;
    std::vector<qsizetype> m_places;  // m_places[index]: where folder `index` is

    std::optional<QString> m_previousQuery;
    // The previous query's matches, in the order of equal scores.
    std::vector<FuzzyMatcher::FolderProgress> m_previousMatches;
};
