// The ranked name search of SearchIndex: which search runs (on one thread
// or split, afresh or refining the memo), and the memo it leaves. The passes
// themselves are SearchIndex::Scan's (SearchIndexScan.h), split over threads
// by SearchIndex::SplitSearch (SearchIndexSplitSearch.h).

#include "search/index/SearchIndex.h"

#include "model/basics/Text.h"
#include "search/index/NameFold.h"
#include "search/index/SearchIndexScan.h"
#include "search/index/SearchIndexSplitSearch.h"
#include "services/scheduling/WorkerGang.h"

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

namespace {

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

}  // namespace

// What a completed search leaves: its hits and its memo.
struct SearchIndex::Outcome {
    bool listed = true;  // else the memo is kept by name
    qint64 matchedNames = 0;
    std::vector<qint32> matches;  // when listed
    std::vector<Survivor> ranked;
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
