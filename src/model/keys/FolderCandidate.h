#pragma once

#include "model/keys/PreparedText.h"

#include <QList>
#include <QString>

#include <vector>

// Bookmarks and visited folders ranked against a query by the better match
// of their name and their full path, in steps a ranking that follows typing
// can take one keystroke at a time (see FolderRanker).
namespace FuzzyMatcher {

// A folder (a bookmark or a visited folder) prepared once for ranking it
// against many queries: the texts matched and the place of its name among
// the names of its list, which orders equal scores.
struct FolderCandidate {
    qsizetype index = 0;  // its place in the list
    PreparedText name;  // the last path component, "/" for the root
    PreparedText path;
    qsizetype nameOrder = 0;  // by NFC scalar order; equal for canonically equal names
};

// The folders of `urls`, in the same order.
std::vector<FolderCandidate> prepareFolders(const QList<QString> &urls);
// The same, in the order of equal scores (by name order, then by index):
// the order a ranking walks them in.
std::vector<FolderCandidate> prepareFoldersByTies(const QList<QString> &urls);

// A folder that matched, without the positions of its match: they are found
// again by `positions` for the few rows that are shown.
struct FolderHit {
    qsizetype index = 0;  // the folder's place in its list
    qint64 score = 0;
    bool pathWins = false;  // the full path outscored the name

    friend bool operator==(const FolderHit &, const FolderHit &) = default;
};

// A folder's walks through its name and its path.
struct FolderProgress {
    qsizetype at = 0;  // its place among the prepared folders
    WalkProgress name;
    WalkProgress path;
};

// The folders at `candidates` (places among the prepared folders), nothing
// walked yet.
std::vector<FolderProgress> startFolders(const std::vector<qsizetype> &candidates);

// Walks each folder of `progress` on through the characters of the
// non-empty `query` past those it found (`narrows(walked, query)` must hold
// for the query walked so far), and keeps, in order, those whose name or
// path matches all of it.
void advanceFolders(const std::vector<FolderCandidate> &folders,
                    std::vector<FolderProgress> &progress, const QString &query);

// The hits of folders advanced through a whole query, in the same order.
std::vector<FolderHit> hitsOf(const std::vector<FolderCandidate> &folders,
                              const std::vector<FolderProgress> &progress);

// Best score first; equal scores keep their order. Scores span a narrow
// range, so this counts instead of comparing.
void sortByScore(std::vector<FolderHit> &hits);

// The positions of `hit`'s match of `query` in the text that won.
QList<qint64> positions(const FolderCandidate &folder, const FolderHit &hit, const QString &query);

struct FolderRank {
    qsizetype index = 0;  // the folder's place in its list
    qint64 score = 0;
    QList<qint64> positions;  // into whichever text won (name or path)

    friend bool operator==(const FolderRank &, const FolderRank &) = default;
};

// The folders matching `query`, ranked as `rankBookmarks` ranks them.
// `folders` are in their list's order, as `prepareFolders` gives them. When
// `within` is given (ascending indices) only those folders are looked at:
// the matches of a query that `narrows` to this one.
std::vector<FolderRank> rankFolders(const std::vector<FolderCandidate> &folders,
                                    const QString &query,
                                    const std::vector<qsizetype> *within = nullptr);

}  // namespace FuzzyMatcher
