/*
 * Resolves the search view's path-based selection against the current hits: both functions first
 * find the selected path's index by comparing it with each hit's url, then either return that hit
 * or pass the index to steppedListIndex and turn the index it returns back into a path.
 */
#include "views/popovers/SearchResultSelection.h"

#include "model/lists/ListRules.h"

namespace {

std::optional<qsizetype> indexOfPath(const std::optional<QString> &path,
                                     const QList<SearchHit> &hits)
{
    if (!path)
        return std::nullopt;
    // A linear scan; if two hits share a url, the first one wins.
    for (qsizetype i = 0; i < hits.size(); ++i) {
        if (hits.at(i).url == *path)
            return i;
    }
    return std::nullopt;
}

}  // namespace

std::optional<SearchHit> selectedSearchHit(const std::optional<QString> &selected,
                                           const QList<SearchHit> &hits)
{
    const std::optional<qsizetype> index = indexOfPath(selected, hits);
    return index ? std::optional(hits.at(*index)) : std::nullopt;
}

std::optional<QString> steppedSearchSelection(const std::optional<QString> &selected, int step,
                                              const QList<SearchHit> &hits)
{
    const std::optional<qsizetype> index
        = steppedListIndex(indexOfPath(selected, hits), step, hits.size());
    return index ? std::optional(hits.at(*index).url) : std::nullopt;
}
