#pragma once

#include "search/index/SearchIndexScan.h"
#include "services/scheduling/WorkerGang.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <utility>
#include <vector>

// A search split in parts that run on several threads at once: first the
// names' states, a part of the names each, then the candidates, a part of
// them each, every thread keeping its own best hits and listing its matches
// part by part. Put together, the hits and the list are those one thread
// would have found: the ranking is a total order, and the parts are listed in
// order.
//
// Threads: made and used on the searching thread (the index's worker);
// forEachPart() runs its parts on that thread and the index's gang (see
// WorkerGang::share), each thread with a Scan of its own, and returns once
// every part has ended. The parts of one round write the states of disjoint
// names, or list and rank disjoint entries; between rounds, every thread
// sees what the round before wrote.
//
// Costs: as one Scan's, shared out in parts of at least 64 items, about
// eight a thread; then the lists of the parts are put together in order
// (one copy of every listed match) and their best hits ranked together.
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
