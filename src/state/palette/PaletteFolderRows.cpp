#include "state/palette/PaletteFolderRows.h"

#include "model/basics/UuidSource.h"
#include "model/lists/Bookmark.h"
#include "model/lists/VisitHistoryEntry.h"

template<typename Item>
void PaletteFolderRows<Item>::prepare(const QList<Item> &items)
{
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
QList<PaletteItem> PaletteFolderRows<Item>::ranked(const QList<Item> &items, const QString &query,
                                                   UuidSource &ids)
{
    prepare(items);
    std::vector<FuzzyMatcher::FolderRank> ranked = m_ranker.rank(query);
    QList<PaletteItem> rows;
    rows.reserve(qsizetype(ranked.size()));
    for (FuzzyMatcher::FolderRank &hit : ranked) {
        PaletteItem &row = rows.emplace_back(m_rows.at(hit.index));
        row.id = ids.make();
        row.matchPositions = std::move(hit.positions);
        row.score = hit.score;
    }
    return rows;
}

template<typename Item>
PaletteItem PaletteFolderRows<Item>::row(const QList<Item> &items, qsizetype index, UuidSource &ids,
                                         qint64 score)
{
    prepare(items);
    PaletteItem row = m_rows.at(index);
    row.id = ids.make();
    row.score = score;
    return row;
}

template class PaletteFolderRows<Bookmark>;
template class PaletteFolderRows<VisitHistoryEntry>;
