#pragma once

#include "search/index/RowPlan.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// The order in which a warm start reads the stored rows: from both ends of
// the table at once, on two connections, one page from each end per round,
// until the two ends meet. Reading is the slower half of a warm start, and
// two connections read about twice as fast as one.
//
// The index takes each round's pages in a fixed order (the one from the
// front, then the one from the back), so what a load builds depends on the
// stored rows alone, never on which read finished first. Without a second
// connection the table is read from the front only.
class WarmLoadPaging {
public:
    // Reads the rows between `after` and `before` (neither included; none
    // for the ends of the table).
    explicit WarmLoadPaging(int pageSize, std::optional<QString> after = {},
                            std::optional<QString> before = {});

    int pageSize() const { return m_pageSize; }
    // Where this round's reads start: after this path for the front page,
    // before that one for the back page; none for the ends of the table.
    const std::optional<QString> &ascendingAfter() const { return m_after; }
    const std::optional<QString> &descendingBefore() const { return m_before; }

    // Takes the round's pages, read with the bounds above (the back page
    // none when reading from the front only), and returns their rows that
    // no earlier page held, in the order to insert them. Then isDone() tells
    // whether every row has been read.
    std::vector<PlannedRows> take(PlannedRows front, std::optional<PlannedRows> back);
    bool isDone() const { return m_done; }
    // The last path the front pages reached: where the two ends met, once
    // done.
    const QByteArray &frontReached() const { return m_afterUtf8; }

private:
    int m_pageSize;
    std::optional<QString> m_after;
    std::optional<QString> m_before;
    QByteArray m_afterUtf8;
    QByteArray m_beforeUtf8;
    bool m_done = false;
};
