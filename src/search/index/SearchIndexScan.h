#pragma once

// The pass of one search over the names and entries of a SearchIndex, and
// the name states it leaves: private to SearchIndex's search, and included
// by SearchIndexQuery.cpp alone. Its loops are defined here, in the one
// translation unit of the search, so that they are compiled as when they
// shared its file; its helpers keep internal linkage for the same reason.
//
// Thread: a Scan is used by one thread at a time. A search on one thread
// has one, on the index's worker; a split search (SplitSearch) has one per
// thread, each working on parts of its own. Every Scan reads the index
// without a lock, so the index must not change while one lives: its owner
// runs every call on one serial executor, and a split search returns only
// once every part has ended.
//
// The states: a scan writes one byte per name into the index's
// m_nameMatch, which a split search's scans share, each writing only the
// names of its own parts: kUnknown (a refinement matches the name when an
// entry of it comes up), a tier from 1 to kLastTier (the name matches; the
// tier bounds how well), kNoMatch, or kNotCandidate (not among the names the
// remembered query matched). The search keeps these states as its memo's.
//
// The memo: the entries that matched, in id order. A scan lists them as it
// examines its entries until more than a fourth of the entries
// (kListedShare) have matched; then it gives the list up, and the memo is
// the names' states, whose non-tombstoned entries below the memo's spine
// are the matches (listed later only when asked for).
//
// What each costs, for a query of q bytes:
// - matchNames(): one pass over the folded bytes of the names, searching for
//   the query; once most names match, one test per name instead
//   (matchNamesToEnter()), which skips ranking what cannot enter the hits.
// - matchRemembered...(), matchListedNames(): a test of each name the
//   remembered query matched (reading the name's bytes), or one pass over
//   all folded names when they are many.
// - sweep(), entries(), remembered(): one state byte read per entry or
//   remembered match, a name matched as it comes up where its state is
//   kUnknown; a match is written to the list (4 bytes) and ranked only when
//   its tier may still enter the best `limit` hits: its name's bytes are
//   read again for the exact rank, and the heap of hits costs log(limit).
// - ranked(): sorting at most `limit` hits (per scan, then all together).

#include "search/index/ByteFinder.h"
#include "search/index/ByteSearch.h"
#include "search/index/SearchIndex.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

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

// The survivors' type and the helpers above keep internal linkage, as when
// all this shared the search's file: the compiler then knows every caller of
// the heap's steps and inlines them into the ranking (with Survivor a member
// type, keep() called them out of line). This header is included by that one
// file, so the field of a type of its anonymous namespace is the same
// everywhere the class is seen.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsubobject-linkage"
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
#pragma GCC diagnostic pop
