#include "search/WarmLoadPaging.h"

#include <string_view>

namespace {

// The byte order of the table's key (SQLite's BINARY collation).
std::string_view bytes(QByteArrayView text)
{
    return {text.data(), std::size_t(text.size())};
}

}  // namespace

WarmLoadPaging::WarmLoadPaging(int pageSize)
    : m_pageSize(pageSize)
{ }

std::vector<WarmLoadPaging::RowPage> WarmLoadPaging::take(RowPage ascending,
                                                          std::optional<RowPage> descending)
{
    // A page shorter than asked for reached the far end of the table.
    bool met = ascending.size() < m_pageSize || (descending && descending->size() < m_pageSize);

    // Both reads ran at once: the ascending page may run into rows the
    // descending pages of earlier rounds took, and this round's two pages
    // may overlap. Each keeps only the rows between the two ends.
    if (m_before) {
        qsizetype kept = ascending.size();
        while (kept > 0 && bytes(ascending.path(kept - 1)) >= bytes(m_beforeUtf8))
            --kept;
        met = met || kept < ascending.size();
        ascending.truncate(kept);
    }
    if (!ascending.isEmpty())
        m_afterUtf8 = ascending.path(ascending.size() - 1).toByteArray();
    std::vector<RowPage> pages;
    pages.push_back(std::move(ascending));

    if (descending) {
        qsizetype kept = descending->size();
        if (m_after || !pages.front().isEmpty()) {
            while (kept > 0 && bytes(descending->path(kept - 1)) <= bytes(m_afterUtf8))
                --kept;
        }
        met = met || kept < descending->size();
        descending->truncate(kept);
        if (!descending->isEmpty())
            m_beforeUtf8 = descending->path(descending->size() - 1).toByteArray();
        descending->reverse();
        pages.push_back(std::move(*descending));
    }

    m_done = met;
    if (!met) {
        m_after = QString::fromUtf8(m_afterUtf8);
        if (descending)
            m_before = QString::fromUtf8(m_beforeUtf8);
    }
    return pages;
}
