// The ranked name search of SearchIndex.

#include "search/index/SearchIndex.h"

#include "model/basics/Text.h"
#include "search/index/ByteSearch.h"
#include "search/index/NameFold.h"

#include <algorithm>
#include <cstring>

namespace {

// States of m_nameMatch; a match at byte offset s is 2 + s.
constexpr quint8 kUnknown = 0;
constexpr quint8 kNoMatch = 1;
constexpr quint8 kFarMatch = 255;  // at offset 253 or later: found again when needed

quint8 matchState(qsizetype start)
{
    return start + 2 < kFarMatch ? quint8(start + 2) : kFarMatch;
}

bool isSeparator(char c)
{
    return c == ' ' || c == '-' || c == '.' || c == '/' || c == '_';
}

// The first three ranking keys packed so that a smaller value ranks first.
quint64 rankOf(int quality, qsizetype start, qsizetype characters)
{
    return (quint64(2 - quality) << 56) | (quint64(start) << 16) | quint64(characters);
}

// One ranked candidate; `rank` from rankOf.
struct Survivor {
    quint64 rank;
    qint32 nameID;
    qint32 id;
};

}  // namespace

class SearchIndex::Scan {
public:
    Scan(SearchIndex &index, QByteArrayView query, int limit)
        : m_index(index)
        , m_names(index.m_names)
        , m_query(query)
        , m_limit(std::size_t(limit))
        , m_checkTombstones(index.m_tombstoned.count() > 0)
    {
        m_heap.reserve(m_limit);
    }

    // Examines the entries [first, last) in id order.
    void entries(qint32 first, qint32 last)
    {
        examine(first, last, [](qint32 id) { return id; });
    }

    // Examines the remembered matches at positions [first, last).
    void remembered(const std::vector<qint32> &ids, qsizetype first, qsizetype last)
    {
        const qint32 *memo = ids.data();
        examine(first, last, [memo](qsizetype i) { return memo[i]; });
    }

    // Matches the names [begin, end) in one pass over their folded bytes.
    void matchNames(qint32 begin, qint32 end)
    {
        quint8 *states = m_index.m_nameMatch.data();
        if (m_query.isEmpty()) {
            std::memset(states + begin, matchState(0), std::size_t(end - begin));
            return;
        }
        std::memset(states + begin, kNoMatch, std::size_t(end - begin));
        const std::vector<quint32> &offsets = m_names.foldedOffsets();
        const char *bytes = m_names.foldedBytes();
        qsizetype from = offsets[std::size_t(begin)];
        const qsizetype to = offsets[std::size_t(end)];
        qint32 nameID = begin;
        while (from < to) {
            const qsizetype found = findBytes({bytes + from, to - from}, m_query);
            if (found < 0)
                break;
            const qsizetype at = from + found;
            nameID = nameAt(at, nameID, end);
            // Names end in a zero byte, so only a query holding one can
            // reach into the next name.
            if (at + m_query.size() <= offsets[std::size_t(nameID) + 1] - 1)
                states[nameID] = matchState(at - offsets[std::size_t(nameID)]);
            from = offsets[std::size_t(nameID) + 1];
        }
    }

    std::vector<qint32> takeMatches() { return std::move(m_matches); }

    // The kept survivors, best first.
    std::vector<Survivor> ranked()
    {
        std::sort_heap(m_heap.begin(), m_heap.end(), Before {m_names});
        return std::move(m_heap);
    }

private:
    // Survivor a ranks before b: by the packed keys, then the composed
    // names in scalar order, then the entry id, so that among equal hits the
    // earliest entries stay whatever order they are examined in.
    struct Before {
        const NamePool &names;
        bool operator()(const Survivor &a, const Survivor &b) const
        {
            if (a.rank != b.rank)
                return a.rank < b.rank;
            if (a.nameID != b.nameID) {
                QByteArray sa, sb;
                const int order = names.composedUtf8(a.nameID, sa)
                                      .compare(names.composedUtf8(b.nameID, sb), Qt::CaseSensitive);
                if (order != 0)
                    return order < 0;
            }
            return a.id < b.id;
        }
    };

    // The hot loop. It first gathers the matches without branching on them
    // (about half the entries match a one-letter query, and a mispredicted
    // branch per entry would cost more than the rest of the test), then ranks
    // them. Everything it reads is held in locals, since a store to the byte
    // states could alias any member.
    template<typename Index, typename IdAt>
    void examine(Index first, Index last, IdAt idAt)
    {
        const qint32 *nameIDs = m_index.m_nameIDs.data();
        quint8 *states = m_index.m_nameMatch.data();
        const BitVector *tombstoned = m_checkTombstones ? &m_index.m_tombstoned : nullptr;
        const std::size_t begin = m_matches.size();
        m_matches.resize(begin + std::size_t(last - first));
        qint32 *out = m_matches.data() + begin;
        std::size_t found = 0;
        for (Index i = first; i < last; ++i) {
            const qint32 id = idAt(i);
            const qint32 nameID = nameIDs[id];
            quint8 state = states[nameID];
            if (state == kUnknown)
                state = states[nameID] = matchOneName(nameID);
            out[found] = id;
            found += std::size_t(state != kNoMatch)
                & std::size_t(!tombstoned || !tombstoned->test(id));
        }
        m_matches.resize(begin + found);
        for (std::size_t j = begin; j < begin + found; ++j) {
            const qint32 id = m_matches[j];
            const qint32 nameID = nameIDs[id];
            keep(nameID, id, states[nameID]);
        }
    }

    Q_NEVER_INLINE quint8 matchOneName(qint32 nameID) const
    {
        const qsizetype start = findBytes(m_names.folded(nameID), m_query);
        return start < 0 ? kNoMatch : matchState(start);
    }

    // The name whose folded bytes hold offset `at`, searching from `nameID`.
    qint32 nameAt(qsizetype at, qint32 nameID, qint32 end) const
    {
        const std::vector<quint32> &offsets = m_names.foldedOffsets();
        for (int step = 0; step < 8; ++step) {
            if (offsets[std::size_t(nameID) + 1] > quint64(at))
                return nameID;
            ++nameID;
        }
        const auto first = offsets.begin() + nameID + 1;
        return qint32(std::upper_bound(first, offsets.begin() + end + 1, quint64(at))
                      - offsets.begin() - 1);
    }

    void keep(qint32 nameID, qint32 id, quint8 state)
    {
        const bool full = m_heap.size() == m_limit;
        // A match past the start ranks at best as one after a separator; once
        // the heap is full of better ones, the name's bytes need not be read.
        if (full && state != kFarMatch && state > 2
            && rankOf(1, state - 2, 0) > m_heap.front().rank)
            return;
        const QByteArrayView folded = m_names.folded(nameID);
        const qsizetype start = state == kFarMatch ? findBytes(folded, m_query) : state - 2;
        const int quality = start == 0 ? 2 : isSeparator(folded[start - 1]) ? 1 : 0;
        const Survivor survivor {rankOf(quality, start, m_names.characterCount(nameID)), nameID,
                                 id};
        const Before before {m_names};
        if (!full) {
            m_heap.push_back(survivor);
            std::push_heap(m_heap.begin(), m_heap.end(), before);
        } else if (survivor.rank <= m_heap.front().rank && before(survivor, m_heap.front())) {
            std::pop_heap(m_heap.begin(), m_heap.end(), before);
            m_heap.back() = survivor;
            std::push_heap(m_heap.begin(), m_heap.end(), before);
        }
    }

    SearchIndex &m_index;
    const NamePool &m_names;
    const QByteArrayView m_query;
    const std::size_t m_limit;
    const bool m_checkTombstones;
    std::vector<Survivor> m_heap;  // the worst kept survivor on top
    std::vector<qint32> m_matches;
};

QList<SearchHit> SearchIndex::search(const QString &query, int limit, const CancelCheck &cancelled)
{
    if (query.isEmpty() || limit <= 0)
        return {};
    const QByteArray folded = foldName(query).utf8;
    const qint32 count = entryCount();
    Scan scan(*this, folded, limit);
    m_nameMatch.resize(std::size_t(m_names.count()));

    // Runs `visit(first, last)` over the counters [begin, end) in blocks that
    // start at multiples of the cancel interval, polling before each.
    const auto inBlocks = [&cancelled](qint64 begin, qint64 end, auto visit) {
        for (qint64 first = begin; first < end;) {
            const qint64 last = std::min(end, (first / kCancelInterval + 1) * kCancelInterval);
            if (first % kCancelInterval == 0 && cancelled && cancelled())
                return false;
            visit(first, last);
            first = last;
        }
        return true;
    };

    bool done = false;
    if (!m_lastQuery.isEmpty() && textHasPrefix(query, m_lastQuery)) {
        // Every entry that can match was among the last matches or came since.
        // With more of those than names, one pass over all folded names
        // beats testing them one by one as they come up.
        if (m_lastCandidateIDs.size() > std::size_t(m_names.count()))
            scan.matchNames(0, m_names.count());
        else
            std::fill(m_nameMatch.begin(), m_nameMatch.end(), kUnknown);
        done = inBlocks(0, qint64(m_lastCandidateIDs.size()),
                        [&](qint64 first, qint64 last) {
                            scan.remembered(m_lastCandidateIDs, first, last);
                        })
            && inBlocks(m_memoSpineCount, count, [&](qint64 first, qint64 last) {
                   scan.entries(qint32(first), qint32(last));
               });
    } else {
        // Match the names block by block, in one pass over their folded
        // bytes, as far as the largest name of the block's entries.
        qint32 matchedNames = 0;
        done = inBlocks(0, count, [&](qint64 first, qint64 last) {
            const qint32 top = m_blockTopName[std::size_t(first / kCancelInterval)];
            if (top >= matchedNames) {
                scan.matchNames(matchedNames, top + 1);
                matchedNames = top + 1;
            }
            scan.entries(qint32(first), qint32(last));
        });
    }
    if (!done)
        return {};

    m_lastQuery = query;
    m_lastCandidateIDs = scan.takeMatches();
    m_memoSpineCount = count;

    QList<SearchHit> hits;
    for (const Survivor &survivor : scan.ranked()) {
        hits.append(
            {path(survivor.id), m_names.name(survivor.nameID), m_isDirectory.test(survivor.id)});
    }
    return hits;
}
