// The ranked name search of SearchIndex.

#include "search/SearchIndex.h"

#include "model/Text.h"
#include "search/NameFold.h"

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

// The first occurrence of `query` in `text`, or -1. An empty query matches at 0.
qsizetype firstMatch(QByteArrayView text, QByteArrayView query)
{
    if (query.isEmpty())
        return 0;
    const void *hit
        = memmem(text.data(), std::size_t(text.size()), query.data(), std::size_t(query.size()));
    return hit ? static_cast<const char *>(hit) - text.data() : -1;
}

// One ranked candidate. `rank` packs the first three ranking keys so that a
// smaller value ranks first: 2 - quality, the match offset, the folded
// character count.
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

    // Matches and ranks one candidate entry, remembering it when it matches.
    void examine(qint32 id)
    {
        if (m_checkTombstones && m_index.m_tombstoned.test(id))
            return;
        const qint32 nameID = m_index.m_nameIDs[std::size_t(id)];
        quint8 &state = m_index.m_nameMatch[std::size_t(nameID)];
        if (state == kUnknown)
            state = matchOneName(nameID);
        if (state == kNoMatch)
            return;
        m_matches.push_back(id);
        keep(nameID, id, state);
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
            const void *hit = memmem(bytes + from, std::size_t(to - from), m_query.data(),
                                     std::size_t(m_query.size()));
            if (!hit)
                break;
            const qsizetype at = static_cast<const char *>(hit) - bytes;
            nameID = nameAt(at, nameID, end);
            // Names end in a zero byte, so only a query holding one can
            // reach into the next name.
            if (at + m_query.size() <= offsets[std::size_t(nameID) + 1] - 1)
                states[nameID] = matchState(at - offsets[std::size_t(nameID)]);
            from = offsets[std::size_t(nameID) + 1];
        }
    }

    bool isFull() const { return m_heap.size() == m_limit; }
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

    quint8 matchOneName(qint32 nameID) const
    {
        const qsizetype start = firstMatch(m_names.folded(nameID), m_query);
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
        const QByteArrayView folded = m_names.folded(nameID);
        const qsizetype start = state == kFarMatch ? firstMatch(folded, m_query) : state - 2;
        const quint64 quality = start == 0 ? 2 : isSeparator(folded[start - 1]) ? 1 : 0;
        const Survivor survivor {((2 - quality) << 56) | (quint64(start) << 16)
                                     | quint64(m_names.characterCount(nameID)),
                                 nameID, id};
        const Before before {m_names};
        if (m_heap.size() < m_limit) {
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
    const auto isCancelled = [&cancelled](qint64 counter) {
        return counter % kCancelInterval == 0 && cancelled && cancelled();
    };
    Scan scan(*this, folded, limit);
    m_nameMatch.resize(std::size_t(m_names.count()));

    const bool refines = !m_lastQuery.isEmpty() && textHasPrefix(query, m_lastQuery);
    qint32 from = 0;
    if (refines) {
        // Every entry that can match was among the last matches or came since.
        std::fill(m_nameMatch.begin(), m_nameMatch.end(), kUnknown);
        for (std::size_t i = 0; i < m_lastCandidateIDs.size(); ++i) {
            if (isCancelled(qint64(i)))
                return {};
            scan.examine(m_lastCandidateIDs[i]);
        }
        from = m_memoSpineCount;
    } else {
        // Names are interned as their first entry is created, so the names
        // of a block of entries come at most up to the block's largest one:
        // match them block by block, in one pass over their folded bytes.
        qint32 matchedNames = 0;
        for (qint32 block = 0; block < count; block += kCancelInterval) {
            if (isCancelled(block))
                return {};
            const qint32 end = std::min(count, block + kCancelInterval);
            const qint32 top
                = *std::max_element(m_nameIDs.begin() + block, m_nameIDs.begin() + end);
            if (top >= matchedNames) {
                scan.matchNames(matchedNames, top + 1);
                matchedNames = top + 1;
            }
            for (qint32 id = block; id < end; ++id)
                scan.examine(id);
        }
        from = count;
    }
    for (qint32 id = from; id < count; ++id) {
        if (isCancelled(id))
            return {};
        scan.examine(id);
    }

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
