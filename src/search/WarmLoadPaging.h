#pragma once

#include "search/SearchIndexDatabase.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// The order in which a warm start reads the stored rows: from both ends of
// the table at once, on two connections, one page from each end per round,
// until the two ends meet. Reading is the slower half of a warm start, and
// two connections read about twice as fast as one.
//
// The index takes each round's rows in a fixed order (the ascending page,
// then the descending one turned around), so what a load builds depends on
// the stored rows alone, never on which read finished first. Without a
// second connection the table is read from the front only.
class WarmLoadPaging {
public:
    using RowPage = SearchIndexDatabase::RowPage;

    explicit WarmLoadPaging(int pageSize);

    int pageSize() const { return m_pageSize; }
    // Where this round's reads start: after this path going up, before that
    // one going down; none for the ends of the table.
    const std::optional<QString> &ascendingAfter() const { return m_after; }
    const std::optional<QString> &descendingBefore() const { return m_before; }

    // Takes the round's pages, read with the bounds above, the descending
    // one in descending order (none when reading from the front only), and
    // returns their rows that no earlier page held, in the order to insert
    // them. Then isDone() tells whether every row has been read.
    std::vector<RowPage> take(RowPage ascending, std::optional<RowPage> descending);
    bool isDone() const { return m_done; }

private:
    int m_pageSize;
    std::optional<QString> m_after;
    std::optional<QString> m_before;
    QByteArray m_afterUtf8;
    QByteArray m_beforeUtf8;
    bool m_done = false;
};
