#include "state/navigation/ItemCatalog.h"

#include "model/basics/Text.h"
#include "model/files/Paths.h"

#include <QDateTime>
#include <QStringList>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <limits>
#include <numeric>

namespace {

// The score of a position the filter does not match.
constexpr qint32 kNoMatch = std::numeric_limits<qint32>::min();

// [0, count) in slices for the thread pool; one for a small count. Three
// slices a thread or so: on a busy machine a thread that is not scheduled
// then holds up the keystroke by one small slice, not by an eighth of it.
std::vector<std::pair<qsizetype, qsizetype>> chunksOf(qsizetype count)
{
    constexpr qsizetype kMinimumChunk = 4096;
    if (count < 2 * kMinimumChunk)
        return {{0, count}};
    const qsizetype chunks = std::min<qsizetype>(count / kMinimumChunk, 24);
    std::vector<std::pair<qsizetype, qsizetype>> ranges;
    for (qsizetype c = 0; c < chunks; ++c)
        ranges.emplace_back(count * c / chunks, count * (c + 1) / chunks);
    return ranges;
}

// Runs `work(chunk, begin, end)` over the slices `ranges` (of chunksOf) on
// the thread pool and waits; a single slice stays on the calling thread.
template<typename Work>
void forEachChunk(const std::vector<std::pair<qsizetype, qsizetype>> &ranges, const Work &work)
{
    if (ranges.size() == 1) {
        work(std::size_t(0), ranges.front().first, ranges.front().second);
        return;
    }
    QtConcurrent::blockingMap(ranges, [&](const std::pair<qsizetype, qsizetype> &range) {
        work(std::size_t(&range - ranges.data()), range.first, range.second);
    });
}

// Dense ranks of plain numbers: equal values share a rank.
std::vector<int> denseRanks(const std::vector<qint64> &values)
{
    std::vector<qsizetype> order(values.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&values](qsizetype a, qsizetype b) { return values[a] < values[b]; });
    std::vector<int> ranks(values.size());
    int rank = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && values[order[i]] != values[order[i - 1]])
            ++rank;
        ranks[order[i]] = rank;
    }
    return ranks;
}

// Kinds are few and repeat: rank the distinct texts, then look each item's up.
std::vector<int> kindRanks(const QList<FileItem> &items)
{
    QHash<QString, qsizetype> distinct;  // NFC kind -> index into `kinds`
    QStringList kinds;
    std::vector<qsizetype> kindOf;
    kindOf.reserve(items.size());
    for (const FileItem &item : items) {
        const QString key = nfc(item.kind);
        auto found = distinct.constFind(key);
        if (found == distinct.cend()) {
            found = distinct.insert(key, kinds.size());
            kinds.append(item.kind);
        }
        kindOf.push_back(*found);
    }
    const std::vector<int> ranksOfKinds = localizedStandardRanks(kinds);
    std::vector<int> ranks;
    ranks.reserve(kindOf.size());
    for (const qsizetype kind : kindOf)
        ranks.push_back(ranksOfKinds[kind]);
    return ranks;
}

std::vector<int> computeRanks(const QList<FileItem> &items, SortKey key)
{
    switch (key) {
    case SortKey::name: {
        QStringList names;
        names.reserve(items.size());
        for (const FileItem &item : items)
            names.append(item.name);
        return localizedStandardRanks(names);
    }
    case SortKey::kind:
        return kindRanks(items);
    case SortKey::dateModified: {
        std::vector<qint64> dates;
        dates.reserve(items.size());
        for (const FileItem &item : items) {
            // A missing date is the distant past, before every real date.
            dates.push_back(item.modificationDate ? item.modificationDate->toMSecsSinceEpoch()
                                                  : std::numeric_limits<qint64>::min());
        }
        return denseRanks(dates);
    }
    case SortKey::size: {
        std::vector<qint64> sizes;
        sizes.reserve(items.size());
        for (const FileItem &item : items)
            sizes.push_back(item.size.value_or(0));  // folders count as empty
        return denseRanks(sizes);
    }
    }
    return std::vector<int>(items.size(), 0);
}

// <0, 0 or >0 as `a` sorts before, with or after `b` by `key`: the order
// of computeRanks.
int compareBy(SortKey key, const FileItem &a, const FileItem &b)
{
    const auto compareNumbers = [](qint64 x, qint64 y) { return x < y ? -1 : (x > y ? 1 : 0); };
    const auto dateOf = [](const FileItem &item) {
        return item.modificationDate ? item.modificationDate->toMSecsSinceEpoch()
                                     : std::numeric_limits<qint64>::min();
    };
    switch (key) {
    case SortKey::name:
        return localizedStandardCompare(a.name, b.name);
    case SortKey::kind:
        return localizedStandardCompare(a.kind, b.kind);
    case SortKey::dateModified:
        return compareNumbers(dateOf(a), dateOf(b));
    case SortKey::size:
        return compareNumbers(a.size.value_or(0), b.size.value_or(0));
    }
    return 0;
}

}  // namespace

QString itemKey(const QString &path)
{
    return nfc(standardizedPath(path));
}

ItemCatalog::ItemCatalog(QList<FileItem> items)
    : m_items(std::move(items))
{ }

void ItemCatalog::prepare() const
{
    positionOf(QString());
    idSet();
    firstPositionWithKey(QString());
    filterNames();
    scoreAt();
    // Memory for the display orders of the first keystrokes, faulted in
    // here rather than while the user types.
    if (!m_orderBin)
        orderBin().prepare(std::size_t(m_items.size()));
    for (const SortKey key : {SortKey::name, SortKey::dateModified, SortKey::size, SortKey::kind})
        ascendingOrder(key);
}

ItemCatalog ItemCatalog::sortingCopy() const
{
    ItemCatalog copy(m_items);
    copy.m_firstPositionByKey = m_firstPositionByKey;
    copy.m_filterNames = m_filterNames;
    copy.m_ranks = m_ranks;
    copy.m_ascendingOrders = m_ascendingOrders;
    copy.m_orderBin = m_orderBin;
    return copy;
}

ItemCatalog ItemCatalog::patched(const QSet<QString> &removedIds,
                                 const QList<FileItem> &added) const
{
    // The kept items stay in listing order, the added ones follow.
    std::vector<qsizetype> newPosition(std::size_t(m_items.size()), -1);
    std::vector<qsizetype> oldPosition;
    oldPosition.reserve(std::size_t(m_items.size()));
    QList<FileItem> items;
    items.reserve(m_items.size() + added.size());
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (removedIds.contains(m_items.at(i).id()))
            continue;
        newPosition[std::size_t(i)] = items.size();
        oldPosition.push_back(i);
        items.append(m_items.at(i));
    }
    const qsizetype kept = items.size();
    items.append(added);
    ItemCatalog result(items);
    // The memory of display orders serves the next listing of the folder.
    result.m_orderBin = m_orderBin;

    // Each key's first item stays first when every key was an item's own;
    // an added item is first only with a key of its own.
    if (m_firstPositionByKey && m_firstPositionByKey->size() == m_items.size()) {
        QHash<QString, qsizetype> firstByKey;
        firstByKey.reserve(items.size());
        for (auto each = m_firstPositionByKey->cbegin(); each != m_firstPositionByKey->cend();
             ++each) {
            if (const qsizetype moved = newPosition[std::size_t(each.value())]; moved >= 0)
                firstByKey.insert(each.key(), moved);
        }
        for (qsizetype position = kept; position < items.size(); ++position) {
            const QString key = itemKey(items.at(position).id());
            if (!firstByKey.contains(key))
                firstByKey.insert(key, position);
        }
        result.m_firstPositionByKey = std::move(firstByKey);
    }
    if (m_filterNames) {
        FilterNames names;
        names.candidates.reserve(items.size());
        names.keys.reserve(std::size_t(items.size()));
        for (const qsizetype position : oldPosition) {
            names.candidates.append(m_filterNames->candidates, position);
            names.keys.push_back(m_filterNames->keys[std::size_t(position)]);
        }
        for (qsizetype position = kept; position < items.size(); ++position) {
            const QString &name = items.at(position).name;
            names.candidates.append(name);
            names.keys.push_back(nfc(name));
        }
        result.m_filterNames = std::make_shared<const FilterNames>(std::move(names));
    }

    for (const SortKey key : {SortKey::name, SortKey::dateModified, SortKey::size, SortKey::kind}) {
        const std::size_t slot = static_cast<std::size_t>(key);
        if (!m_ranks[slot] || !m_ascendingOrders[slot])
            continue;
        const std::vector<int> &oldRanks = *m_ranks[slot];
        const auto before = [&](qsizetype a, qsizetype b) {
            return compareBy(key, items.at(a), items.at(b)) < 0;
        };
        // The kept items in their old order, which still holds among them.
        DisplayOrder keptOrder;
        keptOrder.reserve(std::size_t(kept));
        for (const qsizetype position : *m_ascendingOrders[slot]) {
            if (newPosition[std::size_t(position)] >= 0)
                keptOrder.push_back(qint32(newPosition[std::size_t(position)]));
        }
        // The added items sorted (equal ones in listing order), each after
        // the kept items it equals: a stable sort of the whole listing
        // would put them there, as they come later in it.
        DisplayOrder addedOrder(std::size_t(items.size() - kept));
        std::iota(addedOrder.begin(), addedOrder.end(), qint32(kept));
        std::stable_sort(addedOrder.begin(), addedOrder.end(), before);
        DisplayOrder order;
        order.reserve(std::size_t(items.size()));
        auto next = keptOrder.cbegin();
        for (const qint32 position : addedOrder) {
            const auto at = std::upper_bound(next, keptOrder.cend(), position, before);
            order.insert(order.end(), next, at);
            order.push_back(position);
            next = at;
        }
        order.insert(order.end(), next, keptOrder.cend());

        // Dense ranks along the new order: two kept neighbours differ as
        // their old ranks do; only an added item is compared.
        std::vector<int> ranks(std::size_t(items.size()));
        int rank = 0;
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (i > 0) {
                const qsizetype a = order[i - 1];
                const qsizetype b = order[i];
                const bool differ = a < kept && b < kept
                    ? oldRanks[std::size_t(oldPosition[std::size_t(a)])]
                        != oldRanks[std::size_t(oldPosition[std::size_t(b)])]
                    : compareBy(key, items.at(a), items.at(b)) != 0;
                if (differ)
                    ++rank;
            }
            ranks[std::size_t(order[i])] = rank;
        }
        result.m_ranks[slot] = std::move(ranks);
        result.m_ascendingOrders[slot] = std::make_shared<const DisplayOrder>(std::move(order));
    }
    return result;
}

const QSet<QString> &ItemCatalog::idSet() const
{
    if (!m_idSet) {
        QSet<QString> ids;
        ids.reserve(m_items.size());
        for (const FileItem &item : m_items)
            ids.insert(item.id());
        m_idSet = std::move(ids);
    }
    return *m_idSet;
}

std::optional<qsizetype> ItemCatalog::positionOf(const QString &id) const
{
    if (!m_positionById) {
        QHash<QString, qsizetype> index;
        index.reserve(m_items.size());
        for (qsizetype i = m_items.size() - 1; i >= 0; --i)
            index.insert(m_items.at(i).id(), i);  // backwards, so the first one stays
        m_positionById = std::move(index);
    }
    const auto found = m_positionById->constFind(id);
    if (found == m_positionById->cend())
        return std::nullopt;
    return *found;
}

std::optional<qsizetype> ItemCatalog::firstPositionWithKey(const QString &key) const
{
    if (!m_firstPositionByKey) {
        QHash<QString, qsizetype> index;
        index.reserve(m_items.size());
        for (qsizetype i = m_items.size() - 1; i >= 0; --i)
            index.insert(itemKey(m_items.at(i).id()), i);
        m_firstPositionByKey = std::move(index);
    }
    const auto found = m_firstPositionByKey->constFind(key);
    if (found == m_firstPositionByKey->cend())
        return std::nullopt;
    return *found;
}

DisplayList ItemCatalog::display(const QString &filterQuery, SortKey key,
                                 SortDirection direction) const
{
    Order order
        = filterQuery.isEmpty() ? ascendingOrder(key) : filterResult(filterQuery, key).order;
    if (direction == SortDirection::descending) {
        DisplayOrder reversed = orderBin().take(order->size());
        reversed.assign(order->rbegin(), order->rend());
        order = orderBin().share(std::move(reversed));
    }
    return DisplayList(m_items, std::move(order));
}

QList<FileItem> ItemCatalog::displayList(const QString &filterQuery, SortKey key,
                                         SortDirection direction) const
{
    return display(filterQuery, key, direction).toList();
}

const ItemCatalog::FilterNames &ItemCatalog::filterNames() const
{
    if (!m_filterNames) {
        // Prepared once per listing (on the lister's thread when it
        // prepares the catalog), so that a keystroke of the filter walks
        // lower-cased names instead of case-mapping 100,000 names again.
        const qsizetype count = m_items.size();
        const std::vector<std::pair<qsizetype, qsizetype>> chunks = chunksOf(count);
        std::vector<FuzzyMatcher::Candidates> parts(chunks.size());
        FilterNames names {{}, std::vector<QString>(std::size_t(count))};
        forEachChunk(chunks, [&](std::size_t chunk, qsizetype begin, qsizetype end) {
            parts[chunk].reserve(end - begin);
            for (qsizetype i = begin; i < end; ++i) {
                const QString &name = m_items.at(i).name;
                parts[chunk].append(name);
                names.keys[std::size_t(i)] = nfc(name);
            }
        });
        names.candidates.reserve(count);
        for (const FuzzyMatcher::Candidates &part : parts)
            names.candidates.append(part);
        m_filterNames = std::make_shared<const FilterNames>(std::move(names));
    }
    return *m_filterNames;
}

void ItemCatalog::shareOrderMemoryWith(const ItemCatalog &previous)
{
    if (!previous.m_orderBin)
        return;
    if (m_orderBin)
        previous.m_orderBin->takeKeptFrom(*m_orderBin);
    m_orderBin = previous.m_orderBin;
}

DisplayOrderBin &ItemCatalog::orderBin() const
{
    if (!m_orderBin)
        m_orderBin = std::make_shared<DisplayOrderBin>();
    return *m_orderBin;
}

const std::vector<int> &ItemCatalog::ranks(SortKey key) const
{
    std::optional<std::vector<int>> &slot = m_ranks[static_cast<std::size_t>(key)];
    if (!slot)
        slot = computeRanks(m_items, key);
    return *slot;
}

const ItemCatalog::Order &ItemCatalog::ascendingOrder(SortKey key) const
{
    Order &slot = m_ascendingOrders[static_cast<std::size_t>(key)];
    if (!slot) {
        const std::vector<int> &rank = ranks(key);
        DisplayOrder order(std::size_t(m_items.size()));
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&rank](qsizetype a, qsizetype b) { return rank[a] < rank[b]; });
        slot = std::make_shared<const DisplayOrder>(std::move(order));
    }
    return slot;
}

std::vector<qint32> &ItemCatalog::scoreAt() const
{
    if (m_scoreAt.size() != std::size_t(m_items.size())) {
        m_scoreAt.assign(std::size_t(m_items.size()), kNoMatch);
        m_scoreAtSerial = 0;
    }
    return m_scoreAt;
}

ItemCatalog::FilterResult &ItemCatalog::filterResult(const QString &query, SortKey key) const
{
    constexpr std::size_t kKept = 8;
    const auto kept
        = std::find_if(m_filterResults.begin(), m_filterResults.end(),
                       [&query](const FilterResult &each) { return each.query == query; });
    if (kept != m_filterResults.end()) {
        if (kept != m_filterResults.begin()) {
            FilterResult found = std::move(*kept);
            m_filterResults.erase(kept);
            m_filterResults.push_front(std::move(found));
        }
        FilterResult &result = m_filterResults.front();
        if (result.key != key) {
            // Another sort of the same matches: their scores again (a
            // fraction of the sorting), rather than kept for every query.
            if (m_scoreAtSerial != result.serial) {
                scoreMatches(query, &result);
                m_scoreAtSerial = result.serial;
            }
            result.key = key;
            result.order = orderBin().share(
                orderMatches(key, result.order.get(), false, qsizetype(result.order->size())));
        }
        return result;
    }

    // The candidates: the matches of the longest kept query this one
    // narrows, else every item.
    const FilterResult *narrower = nullptr;
    for (const FilterResult &each : m_filterResults) {
        if (FuzzyMatcher::narrows(each.query, query)
            && (!narrower || each.query.size() > narrower->query.size()))
            narrower = &each;
    }
    const DisplayOrder *candidates = narrower ? narrower->order.get() : nullptr;
    const qsizetype matches = scoreMatches(query, narrower);
    FilterResult result {query, ++m_filterSerial, key, {}};
    m_scoreAtSerial = result.serial;
    result.order = orderBin().share(
        orderMatches(key, candidates, narrower && narrower->key == key, matches));
    m_filterResults.push_front(std::move(result));
    if (m_filterResults.size() > kKept)
        m_filterResults.pop_back();
    return m_filterResults.front();
}

qsizetype ItemCatalog::scoreMatches(const QString &query, const FilterResult *within) const
{
    // The candidates are marked in the table of scores (a narrower query's
    // scores mark them already) and the names are matched in listing order:
    // in display order each name would be a cache miss or three away from the
    // one before, which cost more than the matching.
    std::vector<qint32> &scores = scoreAt();
    if (within && m_scoreAtSerial != within->serial) {
        std::fill(scores.begin(), scores.end(), kNoMatch);
        for (const qint32 position : *within->order)
            scores[std::size_t(position)] = 0;
    }
    const FuzzyMatcher::Query prepared(query);
    const FuzzyMatcher::Candidates &names = filterNames().candidates;
    // Scores one name; whether it matches.
    const auto scoreOne = [&](qsizetype position) {
        const std::optional<qint64> score = prepared.score(names, position);
        // The matcher counts its scores in 32 bits.
        scores[std::size_t(position)] = score ? qint32(*score) : kNoMatch;
        return score.has_value();
    };
    const auto scoreRange = [&](qsizetype begin, qsizetype end) {
        qsizetype matches = 0;
        for (qsizetype position = begin; position < end; ++position) {
            if (!within || scores[std::size_t(position)] != kNoMatch)
                matches += scoreOne(position) ? 1 : 0;
        }
        return matches;
    };
    // Every name is matched on its own, so many names are matched on the
    // worker threads; a keystroke in a folder of 100,000 names then stays
    // within a frame. A few are matched here, sooner than threads wake: the
    // names a query typed on from three letters matches cost some 200 ns
    // each, so 15,000 of them took 3 ms on one thread.
    constexpr qsizetype kWorthThreads = 2048;
    const qsizetype count = within ? qsizetype(within->order->size()) : m_items.size();
    if (within && count < kWorthThreads) {
        // So few that walking the whole table for them would cost more.
        qsizetype matches = 0;
        for (const qint32 position : *within->order)
            matches += scoreOne(position) ? 1 : 0;
        return matches;
    }
    const std::vector<std::pair<qsizetype, qsizetype>> chunks = chunksOf(m_items.size());
    if (count < kWorthThreads || chunks.size() == 1)
        return scoreRange(0, m_items.size());
    std::vector<qsizetype> matchesInChunk(chunks.size(), 0);
    forEachChunk(chunks, [&](std::size_t chunk, qsizetype begin, qsizetype end) {
        matchesInChunk[chunk] = scoreRange(begin, end);
    });
    return std::accumulate(matchesInChunk.cbegin(), matchesInChunk.cend(), qsizetype(0));
}

DisplayOrder ItemCatalog::orderMatches(SortKey key, const DisplayOrder *candidates,
                                       bool candidatesInKeyOrder, qsizetype matches) const
{
    // The matcher's order (score, then name, then listing order), then a
    // stable sort by the sort key: together one order over all four.
    const std::vector<int> &rank = ranks(key);
    const std::vector<QString> &keys = filterNames().keys;
    const std::vector<qint32> &scores = m_scoreAt;
    const auto byMatch = [&](qsizetype a, qsizetype b) {
        if (scores[std::size_t(a)] != scores[std::size_t(b)])
            return scores[std::size_t(a)] > scores[std::size_t(b)];
        if (const int byName = compareScalarValues(keys[std::size_t(a)], keys[std::size_t(b)]);
            byName != 0)
            return byName < 0;
        return a < b;
    };
    DisplayOrder order = orderBin().take(std::size_t(matches));
    const auto pick = [&](const DisplayOrder &positions) {
        for (const qint32 position : positions) {
            if (scores[std::size_t(position)] != kNoMatch)
                order.push_back(position);
        }
    };
    if (candidatesInKeyOrder || matches > m_items.size() / 16) {
        // The matches by rank in one walk, over candidates already in the
        // key's order or over the whole listing's order, kept for the key;
        // only items of equal rank need sorting.
        pick(candidatesInKeyOrder ? *candidates : *ascendingOrder(key));
        for (auto run = order.begin(); run != order.end();) {
            const auto end = std::find_if(
                run, order.end(), [&](qsizetype position) { return rank[position] != rank[*run]; });
            std::sort(run, end, byMatch);
            run = end;
        }
    } else {
        if (candidates) {
            pick(*candidates);
        } else {
            for (qint32 position = 0; position < qint32(m_items.size()); ++position) {
                if (scores[std::size_t(position)] != kNoMatch)
                    order.push_back(position);
            }
        }
        std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            if (rank[a] != rank[b])
                return rank[a] < rank[b];
            return byMatch(a, b);
        });
    }
    return order;
}
