// The ranked name search of SearchIndex.

#include "search/index/SearchIndex.h"

#include "model/basics/Text.h"
#include "search/index/ByteFinder.h"
#include "search/index/ByteSearch.h"
#include "search/index/NameFold.h"
#include "services/scheduling/WorkerGang.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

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
constexpr quint8 kFirstOtherTier = kLastStartTier + 1;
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

// Runs `visit(first, last)` over the counters [begin, end) in blocks that
// start at multiples of the cancel interval, polling before each; false once
// cancelled.
template<typename Visit>
bool inCancelBlocks(qint64 begin, qint64 end, const SearchIndex::CancelCheck &cancelled,
                    Visit visit)
{
    constexpr qint64 interval = SearchIndex::kCancelInterval;
    for (qint64 first = begin; first < end;) {
        const qint64 last = std::min(end, (first / interval + 1) * interval);
        if (first % interval == 0 && cancelled && cancelled())
            return false;
        visit(first, last);
        first = last;
    }
    return true;
}

// Polls for cancellation once per kCancelInterval candidates counted as they
// come, before the first of each; never again once a poll answered true.
class PollSchedule {
public:
    explicit PollSchedule(const SearchIndex::CancelCheck &cancelled)
        : m_cancelled(cancelled)
    { }

    // Makes the polls owed for the candidates below `candidates`; false
    // once cancelled.
    bool upTo(qint64 candidates)
    {
        while (!m_stopped && m_polls * SearchIndex::kCancelInterval < candidates) {
            ++m_polls;
            m_stopped = m_cancelled && m_cancelled();
        }
        return !m_stopped;
    }

private:
    const SearchIndex::CancelCheck &m_cancelled;
    qint64 m_polls = 0;
    bool m_stopped = false;
};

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
    // The names a pass over the bytes goes through before it judges whether
    // most of them match.
    static constexpr qint32 kDenseSample = 64;

    // Lists its matches into `list`, emptied, and hands it back to the
    // index's spares at the end unless they were taken.
    Scan(SearchIndex &index, QByteArrayView query, int limit, qint64 listedAtMost,
         std::vector<qint32> list)
        : m_index(index)
        , m_names(index.m_names)
        , m_states(index.m_nameMatch.data())
        , m_query(query)
        , m_finder(query)
        , m_limit(std::size_t(limit))
        , m_checkTombstones(index.m_tombstoned.count() > 0)
        , m_listedAtMost(listedAtMost)
        , m_matches(std::move(list))
    {
        m_heap.reserve(m_limit);
        m_matches.clear();
    }

    ~Scan() { m_index.keepSpareList(std::move(m_matches)); }
    Scan(const Scan &) = delete;
    Scan &operator=(const Scan &) = delete;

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
        const qint64 matchedBefore = m_matchedNames;
        while (from < to) {
            // Where most names match, a test of each name costs less than a
            // search over the bytes that stops in nearly every one.
            if (nameID - begin >= kDenseSample
                && (m_matchedNames - matchedBefore) * 8 > nameID - begin)
                return matchNamesToEnter(nameID + 1, end);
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

    // Matches the names [begin, end) without ranking a match that is not at
    // the start of its name: its state is kFirstOtherTier, the best tier
    // such a match can have, so that it is passed over once every kept hit
    // is a match at the start of its name, and otherwise ranked from its
    // name. Each name is tested on its own, most in one step, and none waits
    // for the one before it to be found as in a pass over the bytes.
    void matchNamesToEnter(qint32 begin, qint32 end)
    {
        if (!m_query.isEmpty() && m_query.size() <= 2)
            matchNamesToEnter<true>(begin, end);
        else
            matchNamesToEnter<false>(begin, end);
    }

    template<bool shortQuery>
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
        const char first = shortQuery ? query.front() : 0;
        const bool oneByte = query.size() == 1;
        qint64 matched = 0;
        for (qint32 nameID = begin; nameID < end; ++nameID) {
            const qsizetype from = offsets[nameID];
            // Without the zero byte that ends the name.
            const qsizetype to = offsets[nameID + 1] - 1;
            const bool found = finder.contains(bytes, from, to, readable);
            const quint8 startTier = tierOf(2, 0, m_names.characterCount(nameID));
            const bool enters = startTier <= threshold;
            bool atStart = false;
            if constexpr (shortQuery) {
                // Without a branch on the bytes, which a processor could not
                // foresee when a third of the names match: a name ends in a
                // zero byte, so its second byte may be read.
                atStart = found & enters & (to - from >= query.size()) & (bytes[from] == first)
                    & (oneByte | (bytes[from + 1] == query.back()));
            } else {
                atStart = found && enters && to - from >= query.size()
                    && std::memcmp(bytes + from, query.data(), std::size_t(query.size())) == 0;
            }
            // kNoMatch, kFirstOtherTier when found, the start tier when it
            // starts there.
            const auto state = quint32(kNoMatch - (kNoMatch - kFirstOtherTier) * quint32(found));
            states[nameID] = quint8(state ^ ((state ^ startTier) & -quint32(atStart)));
            matched += found;
        }
        m_matchedNames += matched;
    }

    // Matches the names that matched the remembered query (whose states are
    // `remembered`, `matched` of them); the others are no candidates.
    void matchRemembered(const std::vector<quint8> &remembered, qint64 matched)
    {
        const qint32 count = rememberedCount(remembered);
        std::fill_n(m_states + count, m_names.count() - count, kNotCandidate);
        matchRemembered(remembered, onePassOver(matched, count), 0, count);
    }

    // The names below this many have a remembered state; the later ones
    // came since.
    qint32 rememberedCount(const std::vector<quint8> &remembered) const
    {
        return qint32(std::min<std::size_t>(remembered.size(), m_names.count()));
    }

    // With many remembered names, one pass over all folded names beats
    // testing them one by one.
    static bool onePassOver(qint64 matched, qint32 count) { return matched * 8 > count; }

    // The same for the names [begin, end), below rememberedCount().
    void matchRemembered(const std::vector<quint8> &remembered, bool onePass, qint32 begin,
                         qint32 end)
    {
        if (onePass) {
            matchNames(begin, end);
            // Without a branch: about half the names of a short query match.
            qint64 dropped = 0;
            for (qint32 nameID = begin; nameID < end; ++nameID) {
                const bool candidate = isMatch(remembered[std::size_t(nameID)]);
                const quint8 state = m_states[nameID];
                dropped += qint64(!candidate) & qint64(isMatch(state));
                m_states[nameID] = candidate ? state : kNotCandidate;
            }
            m_matchedNames -= dropped;
            return;
        }
        for (qint32 nameID = begin; nameID < end; ++nameID) {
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
        listRememberedNames(remembered);
        matchListedNames(0, m_rememberedNames.size());
    }

    // The first step of that: lists the remembered names, and leaves every
    // name to be matched as it comes up.
    const std::vector<qint32> &listRememberedNames(const std::vector<quint8> &remembered)
    {
        std::vector<qint32> &nameIDs = m_rememberedNames;
        nameIDs.clear();
        forEachMatch(remembered.data(), rememberedCount(remembered),
                     [&](qint32 nameID) { nameIDs.push_back(nameID); });
        // An index without names has no states at all: fill_n, unlike memset,
        // takes that empty range.
        std::fill_n(m_states, m_names.count(), kUnknown);
        return nameIDs;
    }

    // The second: matches the listed names at positions [first, last) of
    // `nameIDs` (this scan's by default).
    void matchListedNames(std::size_t first, std::size_t last,
                          const std::vector<qint32> *listed = nullptr)
    {
        const std::vector<qint32> &nameIDs = listed ? *listed : m_rememberedNames;
        // They lie too far apart for the processor to fetch them ahead by
        // itself: each is fetched a few names ahead.
        const std::vector<quint32> &offsets = m_names.foldedOffsets();
        const char *bytes = m_names.foldedBytes();
        constexpr std::size_t kAhead = 16;
        for (std::size_t i = first; i < last; ++i) {
            if (i + kAhead < last)
                __builtin_prefetch(bytes + offsets[std::size_t(nameIDs[i + kAhead])]);
            m_states[nameIDs[i]] = matchOneName(nameIDs[i]);
        }
    }

    // Examines the entries [first, last) in id order, all their names'
    // states known; returns how many were candidates (remembered matches
    // when refining, else every entry still there).
    qint64 sweep(qint32 first, qint32 last)
    {
        if (m_listed && m_listedCount > m_listedAtMost)
            stopListing();
        if (!m_listed) {
            return m_checkTombstones ? sweep<false, true>(first, last, nullptr)
                                     : sweep<false, false>(first, last, nullptr);
        }
        qint32 *out = room(last - first);
        return m_checkTombstones ? sweep<true, true>(first, last, out)
                                 : sweep<true, false>(first, last, out);
    }

    // Gives up listing the matches: there are too many (the memo keeps the
    // names' states instead).
    void stopListing()
    {
        m_listed = false;
        m_matches = {};
        m_listedCount = 0;
        m_segments.clear();
    }

    // Examines the entries [first, last) in id order, matching their names
    // as they come up.
    void entries(qint32 first, qint32 last)
    {
        examine(first, last, [](qint32 id) { return id; });
    }

    // Examines the remembered matches at positions [first, last).
    // A part of a split search leaves the names' states as they are (`store`).
    template<bool store = true>
    void remembered(const std::vector<qint32> &ids, qsizetype first, qsizetype last)
    {
        const qint32 *memo = ids.data();
        examine<store>(first, last, [memo](qsizetype i) { return memo[i]; });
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
        m_matches.resize(std::size_t(m_listedCount));
        return std::move(m_matches);
    }

    // Runs `work`, a part of the search numbered `part`, noting which of the
    // matches listed meanwhile are its, so that the parts of a split search
    // can be put back in order. Returns what `work` returns.
    template<typename Work>
    auto inPart(qint32 part, Work work)
    {
        const qint64 begin = m_listedCount;
        auto result = work();
        if (m_listed && m_listedCount > begin)
            m_segments.push_back({part, begin, m_listedCount});
        return result;
    }

    // A stretch of the listed matches found by one part of the search.
    struct Segment {
        qint32 part;
        qint64 begin;
        qint64 end;
    };
    const std::vector<Segment> &segments() const { return m_segments; }
    const qint32 *listedMatches() const { return m_matches.data(); }
    qint64 listedCount() const { return m_listedCount; }

    // The kept survivors in no order, to be ranked with other scans'.
    std::vector<Survivor> &survivors() { return m_heap; }

    // Ranks the survivors of several scans as one scan would have.
    static std::vector<Survivor> ranked(std::vector<Survivor> all, std::size_t limit,
                                        const NamePool &names)
    {
        const Before before {names};
        const std::size_t kept = std::min(limit, all.size());
        std::partial_sort(all.begin(), all.begin() + qsizetype(kept), all.end(), before);
        all.resize(kept);
        return all;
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
    template<bool store = true, typename Index, typename IdAt>
    void examine(Index first, Index last, IdAt idAt)
    {
        const qint32 *nameIDs = m_index.m_nameIDs.data();
        quint8 *states = m_states;
        const BitVector *tombstoned = m_checkTombstones ? &m_index.m_tombstoned : nullptr;
        qint32 *out = room(qint64(last - first));
        std::size_t found = 0;
        for (Index i = first; i < last; ++i) {
            const qint32 id = idAt(i);
            const qint32 nameID = nameIDs[id];
            quint8 state = states[nameID];
            if (state == kUnknown) {
                state = matchOneName(nameID);
                // A part of a split search leaves the states to the others.
                if constexpr (store)
                    states[nameID] = state;
            }
            out[found] = id;
            found
                += std::size_t(isMatch(state)) & std::size_t(!tombstoned || !tombstoned->test(id));
        }
        m_listedCount += qint64(found);
        for (std::size_t j = 0; j < found; ++j) {
            const qint32 id = out[j];
            const qint32 nameID = nameIDs[id];
            const quint8 state = states[nameID];
            keep(nameID, id, state == kUnknown ? matchOneName(nameID) : state);
        }
    }

    // Room for `count` more listed matches; grown as matches come, so that a
    // query matching little writes little, within the list's room first.
    qint32 *room(qint64 count)
    {
        const auto needed = std::size_t(m_listedCount + count);
        if (m_matches.size() < needed) {
            std::size_t size = std::max(needed, 2 * m_matches.size());
            if (needed <= m_matches.capacity())
                size = std::min(size, m_matches.capacity());
            m_matches.resize(size);
        }
        return m_matches.data() + m_listedCount;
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
        const qsizetype start = findIn(nameID);
        const int quality = qualityOf(m_names.folded(nameID), start);
        const qsizetype characters = m_names.characterCount(nameID);
        // The state may hold only the best tier its match can reach; the
        // one kept is the match's own.
        const Survivor survivor {rankOf(quality, start, characters), nameID, id,
                                 tierOf(quality, start, characters)};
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
    qint64 m_listedCount = 0;
    std::vector<Segment> m_segments;
};

// What a completed search leaves: its hits and its memo.
struct SearchIndex::Outcome {
    bool listed = true;  // else the memo is kept by name
    qint64 matchedNames = 0;
    std::vector<qint32> matches;  // when listed
    std::vector<Survivor> ranked;
};

// A search split in parts that run on several threads at once: first the
// names' states, a part of the names each, then the candidates, a part of
// them each, every thread keeping its own best hits and listing its matches
// part by part. Put together, the hits and the list are those one thread
// would have found: the ranking is a total order, and the parts are listed in
// order.
//
// Only the searching thread polls for cancellation, as often as one thread
// would (once per kCancelInterval candidates, counted as the parts end), and
// the first poll that answers true ends every part.
class SearchIndex::SplitSearch {
public:
    SplitSearch(SearchIndex &index, QByteArrayView query, int limit, int slots)
        : m_index(index)
        , m_listedAtMost(index.entryCount() / Scan::kListedShare)
    {
        for (int slot = 0; slot < slots; ++slot) {
            m_scans.push_back(std::make_unique<Scan>(index, query, limit, m_listedAtMost,
                                                     index.takeSpareList(0)));
        }
    }

    // The searching thread's own scan.
    Scan &lead() { return *m_scans.front(); }

    // How many parts `count` items make, each of at most `size`.
    static qint32 partsOf(qint64 count, qint64 size) { return qint32((count + size - 1) / size); }

    // Runs work(scan, part) once for each part from 0 to `parts` - 1, the
    // parts shared out as the threads come for them. With a poll schedule,
    // `work` returns how many candidates of the schedule its part covered.
    // Returns false once cancelled.
    template<typename Work>
    bool forEachPart(qint32 parts, PollSchedule *polls, Work work)
    {
        std::atomic<qint32> next {0};
        std::atomic<qint64> covered {0};
        m_index.m_gang->share(int(m_scans.size()), [&](int slot) {
            Scan &scan = *m_scans[std::size_t(slot)];
            try {
                while (!m_stopped.load(std::memory_order_relaxed)) {
                    const qint32 part = next.fetch_add(1, std::memory_order_relaxed);
                    if (part >= parts)
                        return;
                    const qint64 candidates = work(scan, part);
                    const qint64 now = covered.fetch_add(candidates) + candidates;
                    if (polls && slot == 0 && !polls->upTo(now))
                        m_stopped.store(true, std::memory_order_relaxed);
                }
            } catch (...) {
                // The search fails as a whole: the other parts need not run.
                m_stopped.store(true, std::memory_order_relaxed);
                throw;
            }
        });
        if (polls && !m_stopped.load() && !polls->upTo(covered.load()))
            m_stopped.store(true);
        return !m_stopped.load();
    }

    // Sweeps the entries [first, last) as part `part`; returns how many
    // were candidates. Stops listing once the parts together listed too many.
    qint64 sweep(Scan &scan, qint32 part, qint32 first, qint32 last)
    {
        if (scan.listed() && m_listedTotal.load(std::memory_order_relaxed) > m_listedAtMost)
            scan.stopListing();
        const qint64 before = scan.listedCount();
        const qint64 candidates = scan.inPart(part, [&] { return scan.sweep(first, last); });
        if (scan.listed())
            m_listedTotal.fetch_add(scan.listedCount() - before, std::memory_order_relaxed);
        return candidates;
    }

    // Gives up listing before the sweep when the names matched hold, at the
    // index's average number of entries per name, more matches than a memo
    // lists: the parts would only list them to give the list up, and
    // growing a list on several threads at once is slow on fresh memory.
    void listOnlyIfFew()
    {
        const qint64 names = std::max<qint64>(m_index.m_names.count(), 1);
        if (matchedNames() * m_index.entryCount() / names <= m_listedAtMost)
            return;
        for (const std::unique_ptr<Scan> &scan : m_scans)
            scan->stopListing();
    }

    bool listed() const
    {
        return std::all_of(m_scans.begin(), m_scans.end(),
                           [](const std::unique_ptr<Scan> &scan) { return scan->listed(); });
    }

    qint64 matchedNames() const
    {
        qint64 matched = 0;
        for (const std::unique_ptr<Scan> &scan : m_scans)
            matched += scan->matchedNames();
        return matched;
    }

    // The listed matches of every scan, part by part.
    std::vector<qint32> takeMatches() const
    {
        std::vector<std::pair<const Scan *, Scan::Segment>> segments;
        qint64 total = 0;
        for (const std::unique_ptr<Scan> &scan : m_scans) {
            for (const Scan::Segment &segment : scan->segments())
                segments.emplace_back(scan.get(), segment);
            total += scan->listedCount();
        }
        std::sort(segments.begin(), segments.end(), [](const auto &a, const auto &b) {
            return std::pair(a.second.part, a.second.begin)
                < std::pair(b.second.part, b.second.begin);
        });
        std::vector<qint32> matches = m_index.takeSpareList(std::size_t(total));
        matches.reserve(std::size_t(total));
        for (const auto &[scan, segment] : segments) {
            matches.insert(matches.end(), scan->listedMatches() + segment.begin,
                           scan->listedMatches() + segment.end);
        }
        return matches;
    }

    std::vector<Survivor> ranked(std::size_t limit) const
    {
        std::vector<Survivor> all;
        for (const std::unique_ptr<Scan> &scan : m_scans)
            all.insert(all.end(), scan->survivors().begin(), scan->survivors().end());
        return Scan::ranked(std::move(all), limit, m_index.m_names);
    }

private:
    SearchIndex &m_index;
    const qint64 m_listedAtMost;
    std::vector<std::unique_ptr<Scan>> m_scans;
    std::atomic<bool> m_stopped {false};
    std::atomic<qint64> m_listedTotal {0};
};

QList<SearchHit> SearchIndex::search(const QString &query, int limit, const CancelCheck &cancelled)
{
    if (query.isEmpty() || limit <= 0)
        return {};
    const QByteArray folded = foldName(query).utf8;
    const qint32 count = entryCount();
    m_nameMatch.resize(std::size_t(m_names.count()));
    const bool refines = !m_lastQuery.isEmpty() && textHasPrefix(query, m_lastQuery);
    const bool byName = refines && m_memoByName && m_memoSpineCount == count;
    if (refines && !byName)
        settleMemo();
    // A listed memo's matches are the candidates, else every entry.
    const qint64 work = refines && !byName ? qint64(m_lastCandidateIDs.size()) : qint64(count);
    const auto slots = int(std::min<qint64>(m_split.threads, work / m_split.smallestPart));

    std::optional<Outcome> outcome;
    if (slots > 1 && makeGang()) {
        outcome = splitSearch(folded, limit, refines, byName, slots, cancelled);
    } else {
        outcome = searchAlone(folded, limit, refines, byName, cancelled);
    }
    if (!outcome)
        return {};

    m_lastQuery = query;
    m_memoSpineCount = count;
    m_memoByName = !outcome->listed;
    // Kept either way: a refinement matches only the names that matched.
    std::swap(m_memoStates, m_nameMatch);
    keepSpareList(std::exchange(m_lastCandidateIDs, {}));
    if (m_memoByName)
        m_memoNameCount = outcome->matchedNames;
    else
        m_lastCandidateIDs = std::move(outcome->matches);

    QList<SearchHit> hits;
    for (const Survivor &survivor : outcome->ranked) {
        hits.append(
            {path(survivor.id), m_names.name(survivor.nameID), m_isDirectory.test(survivor.id)});
    }
    return hits;
}

std::optional<SearchIndex::Outcome> SearchIndex::searchAlone(QByteArrayView folded, int limit,
                                                             bool refines, bool byName,
                                                             const CancelCheck &cancelled)
{
    const qint32 count = entryCount();
    const qint64 listedAtMost = count / Scan::kListedShare;
    Scan scan(*this, folded, limit, listedAtMost, takeSpareList(std::size_t(listedAtMost)));
    const auto inBlocks = [&cancelled](qint64 begin, qint64 end, auto visit) {
        return inCancelBlocks(begin, end, cancelled, visit);
    };

    bool done = false;
    if (byName) {
        // The remembered matches are the entries of the names that matched,
        // in id order: sweep every entry, counting the candidates to poll
        // before every kCancelInterval-th of them as a listed memo would.
        scan.matchRemembered(m_memoStates, m_memoNameCount);
        PollSchedule polls(cancelled);
        qint64 position = 0;
        done = true;
        for (qint32 first = 0; first < count && done; first += kCancelInterval) {
            position += scan.sweep(first, std::min(count, first + kCancelInterval));
            done = polls.upTo(position);
        }
    } else if (refines) {
        // Every entry that can match was among the last matches or came since.
        // With few of them, their names are matched as they come up. With
        // more, names would be read from wherever they lie again and again:
        // each name that matched once is matched, in order. With more than
        // an eighth as many as there are names, those lie close enough
        // together that one pass over all folded names, which the processor
        // reads ahead by itself, costs less.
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
        return std::nullopt;
    return Outcome {scan.listed(), scan.matchedNames(),
                    scan.listed() ? scan.takeMatches() : std::vector<qint32> {}, scan.ranked()};
}

std::optional<SearchIndex::Outcome> SearchIndex::splitSearch(QByteArrayView folded, int limit,
                                                             bool refines, bool byName, int slots,
                                                             const CancelCheck &cancelled)
{
    const qint32 count = entryCount();
    SplitSearch split(*this, folded, limit, slots);
    PollSchedule polls(cancelled);
    Scan &lead = split.lead();
    // About eight parts a thread, so that a thread that starts late or is
    // held up leaves its share to the others; a part of the candidates never
    // spans more than one poll.
    const auto partOf = [slots](qint64 items, qint64 largest) {
        return std::clamp<qint64>(items / (slots * 8), 64, largest);
    };
    // Runs `match(scan, begin, end)` over the parts of the names [0, names).
    const auto matchInParts = [&](qint64 names, auto match) {
        const qint64 size = partOf(names, 2 * kCancelInterval);
        split.forEachPart(SplitSearch::partsOf(names, size), nullptr, [&](Scan &scan, qint32 part) {
            const qint64 begin = part * size;
            match(scan, begin, std::min(names, begin + size));
            return qint64(0);
        });
    };
    // Sweeps every entry in parts; `candidates` tells whether the poll
    // schedule counts the candidates (a memo kept by name) or the entries.
    const auto sweepInParts = [&](bool candidates) {
        const qint64 size = partOf(count, kCancelInterval);
        return split.forEachPart(
            SplitSearch::partsOf(count, size), &polls, [&](Scan &scan, qint32 part) {
                const auto first = qint32(part * size);
                const auto last = qint32(std::min<qint64>(count, first + size));
                const qint64 examined = split.sweep(scan, part, first, last);
                return candidates ? examined : qint64(last - first);
            });
    };

    bool done = false;
    if (byName) {
        const qint32 remembered = lead.rememberedCount(m_memoStates);
        std::fill(m_nameMatch.begin() + remembered, m_nameMatch.end(), kNotCandidate);
        const bool onePass = Scan::onePassOver(m_memoNameCount, remembered);
        matchInParts(remembered, [&](Scan &scan, qint64 begin, qint64 end) {
            scan.matchRemembered(m_memoStates, onePass, qint32(begin), qint32(end));
        });
        split.listOnlyIfFew();
        done = sweepInParts(true);
    } else if (refines) {
        // As searchAlone, with every part of the names that are matched
        // ahead on a thread of its own; the remembered names are matched
        // ahead however few, so that no part has a name left to match.
        const std::vector<qint32> &ids = m_lastCandidateIDs;
        if (ids.size() * 8 > std::size_t(m_names.count())) {
            matchInParts(m_names.count(), [](Scan &scan, qint64 begin, qint64 end) {
                scan.matchNames(qint32(begin), qint32(end));
            });
        } else {
            const std::vector<qint32> &listed = lead.listRememberedNames(m_memoStates);
            matchInParts(qint64(listed.size()), [&](Scan &scan, qint64 begin, qint64 end) {
                scan.matchListedNames(std::size_t(begin), std::size_t(end), &listed);
            });
        }
        const qint64 size = partOf(qint64(ids.size()), kCancelInterval);
        done = split.forEachPart(SplitSearch::partsOf(qint64(ids.size()), size), &polls,
                                 [&](Scan &scan, qint32 part) {
                                     const qint64 first = part * size;
                                     const qint64 last = std::min(qint64(ids.size()), first + size);
                                     scan.inPart(part, [&] {
                                         scan.remembered<false>(ids, first, last);
                                         return 0;
                                     });
                                     return last - first;
                                 });
        // The entries added since, on this thread, listed after all parts.
        done = done && lead.inPart(std::numeric_limits<qint32>::max(), [&] {
            return inCancelBlocks(
                m_memoSpineCount, count, cancelled,
                [&](qint64 first, qint64 last) { lead.entries(qint32(first), qint32(last)); });
        });
    } else if (polls.upTo(1)) {
        // The one-thread search polls before its first block, names and all.
        matchInParts(m_names.count(), [](Scan &scan, qint64 begin, qint64 end) {
            scan.matchNames(qint32(begin), qint32(end));
        });
        split.listOnlyIfFew();
        done = sweepInParts(false);
    }
    if (!done)
        return std::nullopt;
    const bool listed = split.listed();
    return Outcome {listed, split.matchedNames(),
                    listed ? split.takeMatches() : std::vector<qint32> {},
                    split.ranked(std::size_t(limit))};
}

void SearchIndex::prepareSearches()
{
    const qint32 count = entryCount();
    auto slots = int(std::min<qint64>(m_split.threads, count / m_split.smallestPart));
    if (slots > 1 && !makeGang())
        slots = 1;
    // What the largest listing search writes: each thread's share of a
    // list, with room for an uneven share, and the list they make together
    // (or, alone, the thread's list and the memo it replaces).
    const auto listedAtMost = std::size_t(count / Scan::kListedShare);
    const std::size_t share = slots > 1 ? listedAtMost * 3 / 2 / std::size_t(slots) : listedAtMost;
    const auto prepared = [](std::size_t size) {
        std::vector<qint32> list(size);  // written, so that its pages are there
        list.clear();
        return list;
    };
    m_spareLists.clear();
    m_spareLists.push_back(prepared(listedAtMost));
    for (int slot = 0; slot < std::max(slots, 1); ++slot)
        m_spareLists.push_back(prepared(share));
}

std::vector<qint32> SearchIndex::takeSpareList(std::size_t wanted)
{
    if (m_spareLists.empty())
        return {};
    // The smallest with room for `wanted`, else the largest.
    auto chosen = m_spareLists.end();
    auto largest = m_spareLists.begin();
    for (auto list = m_spareLists.begin(); list != m_spareLists.end(); ++list) {
        if (list->capacity() >= wanted
            && (chosen == m_spareLists.end() || list->capacity() < chosen->capacity()))
            chosen = list;
        if (list->capacity() > largest->capacity())
            largest = list;
    }
    if (chosen == m_spareLists.end())
        chosen = largest;
    std::vector<qint32> list = std::move(*chosen);
    m_spareLists.erase(chosen);
    return list;
}

void SearchIndex::keepSpareList(std::vector<qint32> &&list) noexcept
{
    if (list.capacity() == 0)
        return;
    list.clear();
    try {
        m_spareLists.push_back(std::move(list));
    } catch (const std::bad_alloc &) {
        return;  // The list is only let go.
    }
    // As many as one search uses at once: the smallest goes.
    if (m_spareLists.size() > std::size_t(std::max(m_split.threads, 1)) + 1) {
        m_spareLists.erase(std::min_element(
            m_spareLists.begin(), m_spareLists.end(),
            [](const auto &a, const auto &b) { return a.capacity() < b.capacity(); }));
    }
}

bool SearchIndex::makeGang()
{
    if (!m_gang)
        m_gang = WorkerGang::tryMake(m_split.threads - 1);
    // No threads to be had: every search runs on this one, as on a machine
    // of one or two cores.
    if (!m_gang)
        m_split.threads = 1;
    return m_gang != nullptr;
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
