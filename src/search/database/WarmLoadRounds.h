#pragma once

#include "search/index/RowPlan.h"
#include "search/database/WarmLoadPaging.h"

#include <QString>

#include <optional>
#include <vector>

// The warm load's reads, round by round, over the connections the store
// could open. With one, the table is read from the front; with two, from
// both ends (WarmLoadPaging); with four, from both ends of either half,
// split at the middle path a previous load found. A load from both ends
// finds that path where the ends meet, so only the first load after a crawl
// reads with two connections.
//
// Each round's pages go to the index in a fixed order (the lower half's
// front and back pages, then the upper half's), so what a load builds
// depends on the stored rows and the split alone.
class WarmLoadRounds {
public:
    // A read of the round: on which connection, from which end, and where
    // it starts (none for an end of the table).
    struct Read {
        int connection;
        bool fromTheFront;
        std::optional<QString> bound;
    };

    static constexpr int kMostConnections = 4;

    // `connections` is how many read at once (at least one); `split` the
    // middle path the last load stored.
    WarmLoadRounds(int pageSize, int connections, std::optional<QString> split);

    int pageSize() const { return m_pageSize; }
    // This round's reads, at most one per connection.
    std::vector<Read> reads() const;
    // Takes the pages of the round's reads, in their order, and returns the
    // rows no earlier page held, in the order to insert them.
    std::vector<PlannedRows> take(std::vector<PlannedRows> pages);
    bool isDone() const;
    // The path to split the next load at: where the two ends met when the
    // table was read from both ends, or the same split while its halves held
    // about as many rows; none to find it again, or when the table was read
    // from the front only.
    std::optional<QString> nextSplit() const;

private:
    struct Part {
        WarmLoadPaging paging;
        int front;
        int back;  // -1: read from the front only
        qint64 rows = 0;
    };

    int m_pageSize;
    std::optional<QString> m_split;
    std::vector<Part> m_parts;
};
