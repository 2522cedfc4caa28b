#pragma once

#include "model/files/FileItem.h"
#include "model/files/SortKey.h"

#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <vector>

// The items of one folder listing with what the navigator derives from them:
// lookups by id and by NFC key, and per sort key a dense rank of every item
// (equal sort values share a rank) and the ascending order of the whole
// listing. Each is built on first use and kept for the life of the listing,
// so that re-sorting or filtering a folder of 100,000 items compares integers
// instead of collating names again.
class ItemCatalog {
public:
    ItemCatalog() = default;
    explicit ItemCatalog(QList<FileItem> items);

    const QList<FileItem> &items() const { return m_items; }

    // Builds the lookups by id and by key, and the order of every sort key,
    // now: a catalog made on a worker thread is then ready to use, sorted
    // any way, when it is handed over.
    void prepare() const;

    // The position of the first item whose id is exactly `id`.
    std::optional<qsizetype> positionOf(const QString &id) const;
    // The position of the first item whose id has the key `key` (itemKey).
    std::optional<qsizetype> firstPositionWithKey(const QString &key) const;

    // The display list: every item for an empty query, else the items whose
    // names the fuzzy matcher matches, in its order (best score first, equal
    // scores by name); then a stable sort by `key` ascending, so items with
    // equal sort values keep that order. Descending is exactly the ascending
    // result reversed, ties included.
    QList<FileItem> displayList(const QString &filterQuery, SortKey key,
                                SortDirection direction) const;

private:
    const std::vector<int> &ranks(SortKey key) const;
    const std::vector<qsizetype> &ascendingOrder(SortKey key) const;
    std::vector<qsizetype> filteredOrder(const QString &query, SortKey key) const;
    QList<FileItem> gather(const std::vector<qsizetype> &order, SortDirection direction) const;

    QList<FileItem> m_items;
    mutable std::optional<QHash<QString, qsizetype>> m_positionById;
    mutable std::optional<QHash<QString, qsizetype>> m_firstPositionByKey;
    mutable std::array<std::optional<std::vector<int>>, 4> m_ranks;
    mutable std::array<std::optional<std::vector<qsizetype>>, 4> m_ascendingOrders;
};

// The comparison key of a path: its standardized form in NFC.
QString itemKey(const QString &path);
