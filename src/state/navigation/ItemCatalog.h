#pragma once

#include "model/files/FileItem.h"
#include "model/files/SortKey.h"
#include "model/keys/FuzzyMatcher.h"
#include "state/navigation/DisplayList.h"
#include "state/navigation/DisplayOrderBin.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

// The items of one folder listing with what the navigator derives from them:
// lookups by id and by NFC key, the names prepared for the filter's matcher,
// and per sort key a dense rank of every item (equal sort values share a
// rank) and the ascending order of the whole listing. Each is built on first use and kept for the
// life of the listing, so that re-sorting or filtering a folder of 100,000 items compares integers
// instead of collating names again. The matches of the last few filter
// queries are kept too: a query that grows by a keystroke scores only the
// names the shorter one matched, and going back (a deleted character) finds
// its matches kept. GUI thread only once handed over.
class ItemCatalog {
public:
    ItemCatalog() = default;
    explicit ItemCatalog(QList<FileItem> items);

    const QList<FileItem> &items() const { return m_items; }

    // Builds the lookups by id and by key, the names for the matcher and the
    // order of every sort key, now: a catalog made on a worker thread is then
    // ready to use, filtered and sorted any way, when it is handed over.
    void prepare() const;

    // The ids of every item, as one set: selecting everything in a folder of
    // 100,000 items shares it instead of inserting each id.
    const QSet<QString> &idSet() const;

    // The position of the first item whose id is exactly `id`.
    std::optional<qsizetype> positionOf(const QString &id) const;
    // The position of the first item whose id has the key `key` (itemKey).
    std::optional<qsizetype> firstPositionWithKey(const QString &key) const;

    // What a patched catalog can be made from on another thread: the items,
    // the lookup by key, the names for the matcher, the sort orders made so
    // far and the memory of display orders. Cheap: all but the ranks (copied whole) are shared.
    ItemCatalog sortingCopy() const;
    // This listing with the items whose ids are in `removedIds` left out and
    // `added` appended, as a new catalog. The sort orders, the lookup by key,
    // the memory of display orders and the names for the matcher this
    // catalog has are carried over, the
    // added items placed into them, so the new catalog gets them without
    // collating or normalizing the whole listing again; the rest is built
    // when first used, as in any catalog.
    ItemCatalog patched(const QSet<QString> &removedIds, const QList<FileItem> &added) const;

    // Takes the memory of display orders `previous` lets go, for this
    // catalog's orders: the first keystroke of the filter in a listing
    // just shown then fills memory the last listing of the folder used.
    void shareOrderMemoryWith(const ItemCatalog &previous);

    // The display list: every item for an empty query, else the items whose
    // names the fuzzy matcher matches, in its order (best score first, equal
    // scores by name); then a stable sort by `key` ascending, so items with
    // equal sort values keep that order. Descending is exactly the ascending
    // result reversed, ties included.
    DisplayList display(const QString &filterQuery, SortKey key, SortDirection direction) const;
    // The same list, its items copied.
    QList<FileItem> displayList(const QString &filterQuery, SortKey key,
                                SortDirection direction) const;

private:
    using Order = std::shared_ptr<const DisplayOrder>;
    // The items' names as the filter reads them: prepared for the matcher,
    // and in NFC, which breaks ties of score.
    struct FilterNames {
        FuzzyMatcher::Candidates candidates;
        std::vector<QString> keys;
    };
    // The matches of one query, as positions in the display order of `key`
    // ascending.
    struct FilterResult {
        QString query;
        quint64 serial = 0;
        SortKey key = SortKey::name;
        Order order;
    };

    const FilterNames &filterNames() const;
    DisplayOrderBin &orderBin() const;
    const std::vector<int> &ranks(SortKey key) const;
    const Order &ascendingOrder(SortKey key) const;
    std::vector<qint32> &scoreAt() const;
    FilterResult &filterResult(const QString &query, SortKey key) const;
    // Scores the names that `within` matched (none: every name) into
    // scoreAt(), every other position not matching; the number of matches.
    qsizetype scoreMatches(const QString &query, const FilterResult *within) const;
    // The positions whose score in scoreAt() is a match, `matches` of them,
    // in the display order of `key`; `candidates` (positions holding every
    // match, none: the whole listing) are already ascending by `key` when
    // `candidatesInKeyOrder`.
    DisplayOrder orderMatches(SortKey key, const DisplayOrder *candidates,
                              bool candidatesInKeyOrder, qsizetype matches) const;

    QList<FileItem> m_items;
    mutable std::optional<QHash<QString, qsizetype>> m_positionById;
    mutable std::optional<QSet<QString>> m_idSet;
    mutable std::optional<QHash<QString, qsizetype>> m_firstPositionByKey;
    // Shared: a patched catalog starts from them.
    mutable std::shared_ptr<const FilterNames> m_filterNames;
    mutable std::array<std::optional<std::vector<int>>, 4> m_ranks;
    mutable std::array<Order, 4> m_ascendingOrders;
    // The most recent first.
    mutable std::deque<FilterResult> m_filterResults;
    mutable quint64 m_filterSerial = 0;
    // Per position, the score of the query last scored or re-sorted (the
    // result with serial m_scoreAtSerial), kNoMatch where it does not match.
    // Kept from keystroke to keystroke, and made with the catalog's other
    // lookups on the lister's thread: fresh memory is slow to touch the first
    // time (a fault per page, tens of microseconds each on a virtual machine),
    // and a keystroke should not pay that for 100,000 items.
    mutable std::vector<qint32> m_scoreAt;
    mutable quint64 m_scoreAtSerial = 0;
    // Where the orders of filter results and of descending lists come from
    // and go back to.
    mutable std::shared_ptr<DisplayOrderBin> m_orderBin;
};

// The comparison key of a path: its standardized form in NFC.
QString itemKey(const QString &path);
