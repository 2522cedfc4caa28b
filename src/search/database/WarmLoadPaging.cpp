#include "search/database/WarmLoadPaging.h"

#include <string_view>

namespace {

// The byte order of the table's key (SQLite's BINARY collation).
std::string_view bytes(QByteArrayView text)
{
    return {text.data(), std::size_t(text.size())};
}

}  // namespace

WarmLoadPaging::WarmLoadPaging(int pageSize, std::optional<QString> after,
                               std::optional<QString> before)
    : m_pageSize(pageSize)
    , m_after(std::move(after))
    , m_before(std::move(before))
    , m_afterUtf8(m_after ? m_after->toUtf8() : QByteArray())
    , m_beforeUtf8(m_before ? m_before->toUtf8() : QByteArray())
{ }

std::vector<PlannedRows> WarmLoadPaging::take(PlannedRows front, std::optional<PlannedRows> back)
{
    // A page shorter than asked for reached the far end of the table.
    bool met = front.rows.size() < m_pageSize || (back && back->rows.size() < m_pageSize);

    // Both reads ran at once: the front page may run into rows the back
    // pages of earlier rounds took, and this round's two pages may overlap.
    // Each keeps only the rows between the two ends.
    SearchIndexDatabase::RowPage &first = front.rows;
    if (m_before) {
        qsizetype kept = first.size();
        while (kept > 0 && bytes(first.path(kept - 1)) >= bytes(m_beforeUtf8))
            --kept;
        met = met || kept < first.size();
        first.truncate(kept);  // the plan holds for what is left
    }
    const bool afterAny = m_after || !first.isEmpty();
    if (!first.isEmpty())
        m_afterUtf8 = first.path(first.size() - 1).toByteArray();
    std::vector<PlannedRows> pages;
    pages.push_back(std::move(front));

    if (back) {
        SearchIndexDatabase::RowPage &last = back->rows;
        qsizetype dropped = 0;
        while (afterAny && dropped < last.size() && bytes(last.path(dropped)) <= bytes(m_afterUtf8))
            ++dropped;
        if (dropped > 0) {
            met = true;
            last.removeFirst(dropped);
            back->plan.reset();  // made for the rows that went
        }
        if (!last.isEmpty())
            m_beforeUtf8 = last.path(0).toByteArray();
        pages.push_back(std::move(*back));
    }

    m_done = met;
    if (!met) {
        m_after = QString::fromUtf8(m_afterUtf8);
        if (back)
            m_before = QString::fromUtf8(m_beforeUtf8);
    }
    return pages;
}
