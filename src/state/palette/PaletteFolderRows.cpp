/*
 * Builds the cached rows of a folder list and ranks them. prepare makes one row per item and gives
 * the ranker the urls in the same order, so a hit's index names both. row copies that row and adds
 * the hit's score and match positions.
 */
#include "state/palette/PaletteFolderRows.h"

#include "model/lists/Bookmark.h"
#include "model/lists/VisitHistoryEntry.h"

template<typename Item>
void PaletteFolderRows<Item>::prepare(const QList<Item> &items)
{
    // Equal data pointer and size mean the list is the prepared one, still shared and unchanged,
    // so nothing is rebuilt.
    if (m_items && m_items->constData() == items.constData() && m_items->size() == items.size())
        return;
    m_items = items;
    m_rows.clear();
    m_rows.reserve(items.size());
    QList<QString> urls;
    urls.reserve(items.size());
    for (const Item &item : items) {
        m_rows.append(m_makeRow(item));
        urls.append(item.url);
    }
    m_ranker.setFolders(urls);
}

template<typename Item>
std::vector<FuzzyMatcher::FolderHit> PaletteFolderRows<Item>::ranked(const QString &query)
{
    return m_ranker.hits(query);
}

template<typename Item>
PaletteItem PaletteFolderRows<Item>::row(const FuzzyMatcher::FolderHit &hit,
                                         const QString &query) const
{
    PaletteItem row = m_rows.at(hit.index);
    row.score = hit.score;
    row.matchPositions = m_ranker.positions(hit, query);
    return row;
}

template class PaletteFolderRows<Bookmark>;
template class PaletteFolderRows<VisitHistoryEntry>;
