/*
 * Plans the warm load's reads as one or two parts. Each part is a WarmLoadPaging with a front
 * connection and an optional back one. reads() and take() walk the parts in the same order and
 * skip the same finished parts. So take() must get one page for each read of the last reads()
 * call, in that order, before any part's isDone() changes.
 */
#include "search/database/WarmLoadRounds.h"

#include <cstdlib>

WarmLoadRounds::WarmLoadRounds(int pageSize, int connections, std::optional<QString> split)
    : m_pageSize(pageSize)
{
    // Four connections with no stored split fall back to a single part read from both ends on
    // connections 0 and 1, leaving 2 and 3 idle.
    if (connections >= kMostConnections && split) {
        // The lower half holds the split path itself: every path after it
        // sorts at or above its text followed by U+0001, since no path
        // holds a zero.
        m_split = std::move(split);
        m_parts.push_back({WarmLoadPaging(pageSize, std::nullopt, *m_split + QChar(1)), 0, 1});
        m_parts.push_back({WarmLoadPaging(pageSize, *m_split, std::nullopt), 2, 3});
    } else {
        // With one connection the back is -1, so reads() asks only for front pages.
        m_parts.push_back({WarmLoadPaging(pageSize), 0, connections >= 2 ? 1 : -1});
    }
}

std::vector<WarmLoadRounds::Read> WarmLoadRounds::reads() const
{
    std::vector<Read> reads;
    for (const Part &part : m_parts) {
        if (part.paging.isDone())
            continue;
        reads.push_back({part.front, true, part.paging.ascendingAfter()});
        if (part.back >= 0)
            reads.push_back({part.back, false, part.paging.descendingBefore()});
    }
    return reads;
}

std::vector<PlannedRows> WarmLoadRounds::take(std::vector<PlannedRows> pages)
{
    std::vector<PlannedRows> rows;
    auto page = pages.begin();
    for (Part &part : m_parts) {
        if (part.paging.isDone())
            continue;
        // Finished parts are skipped here just as in reads(), which keeps the page iterator
        // aligned with the reads it answers; each back page follows its front page.
        PlannedRows front = std::move(*page++);
        std::optional<PlannedRows> back;
        if (part.back >= 0)
            back = std::move(*page++);
        for (PlannedRows &taken : part.paging.take(std::move(front), std::move(back))) {
            // The count of new rows per part feeds the balance test in nextSplit().
            part.rows += taken.rows.size();
            rows.push_back(std::move(taken));
        }
    }
    return rows;
}

bool WarmLoadRounds::isDone() const
{
    for (const Part &part : m_parts) {
        if (!part.paging.isDone())
            return false;
    }
    return true;
}

std::optional<QString> WarmLoadRounds::nextSplit() const
{
    if (m_parts.size() == 2) {
        // Halves more than a fifth apart ask for the middle to be found again.
        const qint64 lower = m_parts[0].rows;
        const qint64 upper = m_parts[1].rows;
        // Example: 700 and 300 rows give 400 * 5 = 2000 > 1000, so the middle is found again; 550
        // and 450 give 500, not above 1000, so the split is kept.
        if (std::llabs(lower - upper) * 5 > lower + upper)
            return std::nullopt;
        return m_split;
    }
    const Part &whole = m_parts.front();
    // A front-only read never meets a back read, and an empty frontReached() means no front page
    // held a row.
    if (whole.back < 0 || whole.paging.frontReached().isEmpty())
        return std::nullopt;
    return QString::fromUtf8(whole.paging.frontReached());
}
