// The ranked name search of SearchIndex.

#include "search/index/SearchIndex.h"

#include "model/basics/Text.h"
#include "search/index/ByteFinder.h"
#include "search/index/ByteSearch.h"
#include "search/index/NameFold.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// States of a name during a search, in m_nameMatch, and after it in the
// memo's copy. A matching name holds its tier, a coarse rank in one byte
// (1 to kLastTier) that never falls as the rank falls, so that once the best
// `limit` hits are kept, an entry whose name's tier is above the worst kept
// one's is passed over with one comparison.
constexpr quint8 kUnknown = 0;  // a refinement matches names as they come up
constexpr quint8 kLastTier = 250;
constexpr quint8 kLastStartTier = 100;  // the tiers of matches at the start end here
constexpr quint8 kNoMatch = 254;
constexpr quint8 kNotCandidate = 255;  // not among the remembered matches

bool isMatch(quint8 state)
{
    return quint8(state - 1) < kLastTier;
}

bool isSeparator(char c)
{
    return c == ' ' || c == '-' || c == '.' || c == '/' || c == '_';
}

// 2 for a match at the start of the name, 1 after a separator, else 0.
int qualityOf(QByteArrayView folded, qsizetype start)
{
    return start == 0 ? 2 : isSeparator(folded[start - 1]) ? 1 : 0;
}

// Calls visit(nameID) for each name below `count` whose state matches, in
// order. Most states of a narrowing query do not: on x86-64 they are passed
// over 16 at a time.
template<typename Visit>
void forEachMatch(const quint8 *states, qint32 count, Visit visit)
{
    qint32 nameID = 0;
#if defined(__SSE2__)
    const __m128i last = _mm_set1_epi8(char(kLastTier));
    const __m128i unknown = _mm_set1_epi8(char(kUnknown));
    for (; nameID + 16 <= count; nameID += 16) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i *>(states + nameID));
        // A match is a state from 1 to kLastTier.
        const __m128i matches = _mm_andnot_si128(_mm_cmpeq_epi8(s, unknown),
                                                 _mm_cmpeq_epi8(_mm_min_epu8(s, last), s));
        for (unsigned mask = unsigned(_mm_movemask_epi8(matches)); mask != 0; mask &= mask - 1)
            visit(nameID + __builtin_ctz(mask));
    }
#endif
    for (; nameID < count; ++nameID) {
        if (isMatch(states[nameID]))
            visit(nameID);
    }
}

// The first three ranking keys packed so that a smaller value ranks first.
quint64 rankOf(int quality, qsizetype start, qsizetype characters)
{
    return (quint64(2 - quality) << 56) | (quint64(start) << 16) | quint64(characters);
}

// The tier of those keys: matches at the start by length, the others by
// where they start, long names and late starts sharing the last tiers.
quint8 tierOf(int quality, qsizetype start, qsizetype characters)
{
    if (quality == 2)
        return quint8(1 + std::min<qsizetype>(characters, 99));
    return quint8((quality == 1 ? 101 : 176) + std::min<qsizetype>(start, 74));
}

// One ranked candidate; `rank` from rankOf, `tier` from tierOf.
struct Survivor {
    quint64 rank;
    qint32 nameID;
    qint32 id;
    quint8 tier;
};

}  // namespace

class SearchIndex::Scan {
public:
    // A memo of more matches than this share of the entries is kept as the
    // matching names rather than as a list of entries: a short query matches
    // most entries, and listing them would cost more than ranking them.
    static constexpr qint64 kListedShare = 4;

    Scan(SearchIndex &index, QByteArrayView query, int limit, qint64 listedAtMost)
        : m_index(index)
        , m_names(index.m_names)
        , m_states(index.m_nameMatch.data())
        , m_query(query)
        , m_finder(query)
        , m_limit(std::size_t(limit))
        , m_checkTombstones(index.m_tombstoned.count() > 0)
        , m_listedAtMost(listedAtMost)
    {
        m_heap.reserve(m_limit);
    }

    // Matches the names [begin, end) in one pass over their folded bytes.
    void matchNames(qint32 begin, qint32 end)
    {
        if (m_query.isEmpty()) {
            for (qint32 nameID = begin; nameID < end; ++nameID)
                m_states[nameID] = tierAt(nameID, 0);
            m_matchedNames += end - begin;
            return;
        }
        std::fill_n(m_states + begin, end - begin, kNoMatch);
        const std::vector<quint32> &offsets = m_names.foldedOffsets();
        const char *bytes = m_names.foldedBytes();
        qsizetype from = offsets[std::size_t(begin)];
        const qsizetype to = offsets[std::size_t(end)];
        qint32 nameID = begin;
        while (from < to) {
            // Not the finder: this search is out of line and looks for a
            // single byte with the library, both faster over long stretches.
            const qsizetype found = findBytes({bytes + from, to - from}, m_query);
            if (found < 0)
                break;
            const qsizetype at = from + found;
            nameID = nameAt(at, nameID, end);
            // Names end in a zero byte, so only a query holding one can
            // reach into the next name.
            if (at + m_query.size() <= offsets[std::size_t(nameID) + 1] - 1) {
                m_states[nameID] = tierAt(nameID, at - offsets[std::size_t(nameID)]);
                ++m_matchedNames;
            }
            from = offsets[std::size_t(nameID) + 1];
        }
    }

    // Matches the names [begin, end) once every kept hit is a match at the
    // start of its name: a match in any other name cannot enter, so it needs
    // no rank, only a state that matches (kLastTier). Each name is tested on
    // its own, most in one step, and none waits for the one before it to be
    // found as in a pass over the bytes.
    void matchNamesToEnter(qint32 begin, qint32 end)
    {
        // Locals: a store to the byte states could alias any member.
        const ByteFinder finder = m_finder;
        const QByteArrayView query = m_query;
        const quint8 threshold = m_threshold;
        const quint32 *offsets = m_names.foldedOffsets().data();
        const char *bytes = m_names.foldedBytes();
        const qsizetype readable = offsets[m_names.count()];
        quint8 *states = m_states;
        qint64 matched = 0;
        for (qint32 nameID = begin; nameID < end; ++nameID) {
            const qsizetype from = offsets[nameID];
            // Without the zero byte that ends the name.
            const qsizetype to = offsets[nameID + 1] - 1;
            const bool found = finder.contains(bytes, from, to, readable);
            quint8 state = found ? kLastTier : kNoMatch;
            const quint8 startTier = tierOf(2, 0, m_names.characterCount(nameID));
            if (startTier <= threshold && found && to - from >= query.size()
                && std::memcmp(bytes + from, query.data(), std::size_t(query.size())) == 0)
                state = startTier;
            states[nameID] = state;
            matched += found;
        }
        m_matchedNames += matched;
    }

    // Matches the names that matched the remembered query (whose states are
    // `remembered`, `matched` of them); the others are no candidates.
    void matchRemembered(const std::vector<quint8> &remembered, qint64 matched)
    {
        const auto count = qint32(std::min<std::size_t>(remembered.size(), m_names.count()));
        std::fill_n(m_states + count, m_names.count() - count, kNotCandidate);
        // With many of them, one pass over all folded names beats testing
        // them one by one.
        if (matched * 8 > count) {
            matchNames(0, count);
            // Without a branch: about half the names of a short query match.
            qint64 dropped = 0;
            for (qint32 nameID = 0; nameID < count; ++nameID) {
                const bool candidate = isMatch(remembered[std::size_t(nameID)]);
                const quint8 state = m_states[nameID];
                dropped += qint64(!candidate) & qint64(isMatch(state));
                m_states[nameID] = candidate ? state : kNotCandidate;
            }
            m_matchedNames -= dropped;
            return;
        }
        for (qint32 nameID = 0; nameID < count; ++nameID) {
            quint8 state = kNotCandidate;
            if (isMatch(remembered[std::size_t(nameID)])) {
                state = matchOneName(nameID);
                m_matchedNames += isMatch(state);
            }
            m_states[nameID] = state;
        }
    }

    // Matches the names that matched the remembered query, as the states
    // of the search that remembered it hold them (`remembered`): every
    // remembered match is an entry of one of them. The other names are
    // matched as entries added since come up.
    void matchRememberedNames(const std::vector<quint8> &remembered)
    {
        const auto count = qint32(std::min<std::size_t>(remembered.size(), m_names.count()));
        std::vector<qint32> &nameIDs = m_rememberedNames;
        nameIDs.clear();
        forEachMatch(remembered.data(), count, [&](qint32 nameID) { nameIDs.push_back(nameID); });
        // An index without names has no states at all: fill_n, unlike memset,
        // takes that empty range.
        std::fill_n(m_states, m_names.count(), kUnknown);
        // They lie too far apart for the processor to fetch them ahead by
        // itself: each is fetched a few names ahead.
        const std::vector<quint32> &offsets = m_names.foldedOffsets();
        const char *bytes = m_names.foldedBytes();
        constexpr std::size_t kAhead = 16;
        for (std::size_t i = 0; i < nameIDs.size(); ++i) {
            if (i + kAhead < nameIDs.size())
                __builtin_prefetch(bytes + offsets[std::size_t(nameIDs[i + kAhead])]);
            m_states[nameIDs[i]] = matchOneName(nameIDs[i]);
        }
    }

    // Examines the entries [first, last) in id order, all their names'
    // states known; returns how many were candidates (remembered matches
    // when refining, else every entry still there).
    qint64 sweep(qint32 first, qint32 last)
    {
        m_swept = true;
        if (m_listed && m_listedCount > m_listedAtMost) {
            m_listed = false;
            m_matches = {};
        }
        if (!m_listed) {
            return m_checkTombstones ? sweep<false, true>(first, last, nullptr)
                                     : sweep<false, false>(first, last, nullptr);
        }
        // Grown as matches come, so that a query matching little writes
        // little.
        const std::size_t room = std::size_t(m_listedCount) + std::size_t(last - first);
        if (m_matches.size() < room)
            m_matches.resize(std::max(room, 2 * m_matches.size()));
        qint32 *out = m_matches.data() + m_listedCount;
        return m_checkTombstones ? sweep<true, true>(first, last, out)
                                 : sweep<true, false>(first, last, out);
    }

    // Examines the entries [first, last) in id order, matching their names
    // as they come up.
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

    // Whether the matches were listed; else they are the entries of the
    // names whose states match.
    bool listed() const { return m_listed; }
    // Whether the names from `nameID` on are best matched one by one (see
    // matchNamesToEnter): once every kept hit is a match at the start of its
    // name, and when more than an eighth of the names before matched. A
    // query matching fewer passes over most bytes without stopping, faster.
    bool matchesOneByOneFrom(qint32 nameID) const
    {
        return m_threshold <= kLastStartTier && m_matchedNames * 8 > nameID;
    }
    qint64 matchedNames() const { return m_matchedNames; }

    std::vector<qint32> takeMatches()
    {
        if (m_swept)
            m_matches.resize(std::size_t(m_listedCount));
        return std::move(m_matches);
    }

    // The kept survivors, best first.
    std::vector<Survivor> ranked()
    {
        std::sort_heap(m_heap.begin(), m_heap.end(), Before {m_names});
        return std::move(m_heap);
    }

private:
    // The hot loop, listing the matches into `out` when given. Everything it
    // reads is held in locals.
    template<bool list, bool tombstones>
    qint64 sweep(qint32 first, qint32 last, qint32 *out)
    {
        const qint32 *nameIDs = m_index.m_nameIDs.data();
        const quint8 *states = m_states;
        const BitVector &tombstoned = m_index.m_tombstoned;
        quint8 threshold = m_threshold;
        qint64 candidates = 0;
        std::size_t found = 0;
        for (qint32 id = first; id < last; ++id) {
            const qint32 nameID = nameIDs[id];
            const quint8 state = states[nameID];
            const bool live = !tombstones || !tombstoned.test(id);
            candidates += qint64(state != kNotCandidate) & qint64(live);
            if constexpr (list) {
                out[found] = id;
                found += std::size_t(isMatch(state)) & std::size_t(live);
            }
            if (state <= threshold && live) [[unlikely]] {
                keep(nameID, id, state);
                threshold = m_threshold;
            }
        }
        m_listedCount += qint64(found);
        return candidates;
    }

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

    // The loop over candidates that may not match (a refinement's). It
    // first lists the matches without branching on them (about half the
    // entries match a one-letter query, and a mispredicted branch per entry
    // would cost more than the rest of the test), then ranks them.
    // Everything it reads is held in locals, since a store to the byte
    // states could alias any member.
    template<typename Index, typename IdAt>
    void examine(Index first, Index last, IdAt idAt)
    {
        const qint32 *nameIDs = m_index.m_nameIDs.data();
        quint8 *states = m_states;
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
            found
                += std::size_t(isMatch(state)) & std::size_t(!tombstoned || !tombstoned->test(id));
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
        const qsizetype start = findIn(nameID);
        return start < 0 ? kNoMatch : tierAt(nameID, start);
    }

    // Where the query starts in the folded name, or -1. The search reads on
    // past the name's end, within the folded bytes, so that most names are
    // tested in one step.
    qsizetype findIn(qint32 nameID) const
    {
        const std::vector<quint32> &offsets = m_names.foldedOffsets();
        const qsizetype from = offsets[std::size_t(nameID)];
        const qsizetype at = m_finder.find(m_names.foldedBytes(), from,
                                           offsets[std::size_t(nameID) + 1] - 1, offsets.back());
        return at < 0 ? -1 : at - from;
    }

    quint8 tierAt(qint32 nameID, qsizetype start) const
    {
        return tierOf(qualityOf(m_names.folded(nameID), start), start,
                      m_names.characterCount(nameID));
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

    // Ranks a match whose name's state is `tier`.
    void keep(qint32 nameID, qint32 id, quint8 tier)
    {
        // Once the heap is full, a name in a worse tier than the worst kept
        // one's cannot enter, and its bytes need not be read.
        if (tier > m_threshold)
            return;
        const QByteArrayView folded = m_names.folded(nameID);
        const qsizetype start = findIn(nameID);
        const Survivor survivor {
            rankOf(qualityOf(folded, start), start, m_names.characterCount(nameID)), nameID, id,
            tier};
        const Before before {m_names};
        if (m_heap.size() < m_limit) {
            m_heap.push_back(survivor);
            std::push_heap(m_heap.begin(), m_heap.end(), before);
        } else if (survivor.rank <= m_heap.front().rank && before(survivor, m_heap.front())) {
            std::pop_heap(m_heap.begin(), m_heap.end(), before);
            m_heap.back() = survivor;
            std::push_heap(m_heap.begin(), m_heap.end(), before);
        } else {
            return;
        }
        if (m_heap.size() == m_limit)
            m_threshold = m_heap.front().tier;
    }

    SearchIndex &m_index;
    const NamePool &m_names;
    quint8 *const m_states;
    const QByteArrayView m_query;
    const ByteFinder m_finder;
    const std::size_t m_limit;
    const bool m_checkTombstones;
    const qint64 m_listedAtMost;
    // The worst tier that may still enter the heap.
    quint8 m_threshold = kLastTier;
    std::vector<Survivor> m_heap;  // the worst kept survivor on top
    std::vector<qint32> m_rememberedNames;
    qint64 m_matchedNames = 0;
    // The matches: as the refinement of a list examines them, or as a
    // sweep lists them (the first m_listedCount), until there are too many.
    std::vector<qint32> m_matches;
    bool m_listed = true;
    bool m_swept = false;
    qint64 m_listedCount = 0;
};

QList<SearchHit> SearchIndex::search(const QString &query, int limit, const CancelCheck &cancelled)
{
    if (query.isEmpty() || limit <= 0)
        return {};
    const QByteArray folded = foldName(query).utf8;
    const qint32 count = entryCount();
    m_nameMatch.resize(std::size_t(m_names.count()));
    Scan scan(*this, folded, limit, count / Scan::kListedShare);
    const bool poll = bool(cancelled);

    // Runs `visit(first, last)` over the counters [begin, end) in blocks that
    // start at multiples of the cancel interval, polling before each.
    const auto inBlocks = [&](qint64 begin, qint64 end, auto visit) {
        for (qint64 first = begin; first < end;) {
            const qint64 last = std::min(end, (first / kCancelInterval + 1) * kCancelInterval);
            if (first % kCancelInterval == 0 && poll && cancelled())
                return false;
            visit(first, last);
            first = last;
        }
        return true;
    };

    const bool refines = !m_lastQuery.isEmpty() && textHasPrefix(query, m_lastQuery);
    bool done = false;
    if (refines && m_memoByName && m_memoSpineCount == count) {
        // The remembered matches are the entries of the names that matched,
        // in id order: sweep every entry, counting the candidates to poll
        // before every kCancelInterval-th of them as a listed memo would.
        scan.matchRemembered(m_memoStates, m_memoNameCount);
        qint64 position = 0;
        done = true;
        for (qint32 first = 0; first < count && done; first += kCancelInterval) {
            const qint64 from = position;
            position += scan.sweep(first, std::min(count, first + kCancelInterval));
            for (qint64 at = (from + kCancelInterval - 1) / kCancelInterval * kCancelInterval;
                 at < position && done; at += kCancelInterval)
                done = !(poll && cancelled());
        }
    } else if (refines) {
        // Every entry that can match was among the last matches or came since.
        // With few of them, their names are matched as they come up. With
        // more, names would be read from wherever they lie again and again:
        // each name that matched once is matched, in order. With more than
        // an eighth as many as there are names, those lie close enough
        // together that one pass over all folded names, which the processor
        // reads ahead by itself, costs less.
        settleMemo();
        const std::size_t remembered = m_lastCandidateIDs.size();
        if (remembered * 8 > std::size_t(m_names.count()))
            scan.matchNames(0, m_names.count());
        else if (remembered * 64 > std::size_t(m_names.count()))
            scan.matchRememberedNames(m_memoStates);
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
                if (scan.matchesOneByOneFrom(matchedNames))
                    scan.matchNamesToEnter(matchedNames, top + 1);
                else
                    scan.matchNames(matchedNames, top + 1);
                matchedNames = top + 1;
            }
            scan.sweep(qint32(first), qint32(last));
        });
    }
    if (!done)
        return {};

    m_lastQuery = query;
    m_memoSpineCount = count;
    m_memoByName = !scan.listed();
    // Kept either way: a refinement matches only the names that matched.
    std::swap(m_memoStates, m_nameMatch);
    if (m_memoByName) {
        m_lastCandidateIDs = {};
        m_memoNameCount = scan.matchedNames();
    } else {
        m_lastCandidateIDs = scan.takeMatches();
    }

    QList<SearchHit> hits;
    for (const Survivor &survivor : scan.ranked()) {
        hits.append(
            {path(survivor.id), m_names.name(survivor.nameID), m_isDirectory.test(survivor.id)});
    }
    return hits;
}

void SearchIndex::settleMemo() const
{
    if (!m_memoByName)
        return;
    m_memoByName = false;
    std::vector<qint32> ids;
    for (qint32 id = 0; id < m_memoSpineCount; ++id) {
        if (isMatch(m_memoStates[std::size_t(m_nameIDs[std::size_t(id)])])
            && !m_tombstoned.test(id))
            ids.push_back(id);
    }
    m_lastCandidateIDs = std::move(ids);
}
