/*
 * Picks the path the search view keeps selected: a linear scan for the previous selection, else
 * the first hit's path.
 */
#include "model/search/SearchHit.h"

std::optional<QString> resolveSearchSelection(const std::optional<QString> &selected,
                                              const QList<SearchHit> &hits)
{
    if (hits.isEmpty())
        return std::nullopt;
    if (selected) {
        for (const SearchHit &hit : hits) {
            if (hit.url == *selected)
                return hit.url;
        }
    }
    return hits.first().url;
}
