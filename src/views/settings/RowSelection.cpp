/*
 * Keeps the selected rows as a sorted set together with an anchor and a current row. click, step
 * and selectAll set the rows, and ranges go through selectRange, which leaves the current row at
 * the far end. truncate and follow keep the set, the anchor and the current row in step when the
 * list shrinks or is rearranged.
 */
#include "views/settings/RowSelection.h"

#include <algorithm>

void RowSelection::click(int row, Qt::KeyboardModifiers modifiers)
{
    // Shift with no anchor falls through to a Ctrl toggle or a plain click.
    if (modifiers.testFlag(Qt::ShiftModifier) && m_anchor >= 0) {
        selectRange(m_anchor, row);
    } else if (modifiers.testFlag(Qt::ControlModifier)) {
        // erase returns 0 for a row that was not selected, so the row is inserted instead.
        if (!m_rows.erase(row))
            m_rows.insert(row);
        m_anchor = row;
    } else {
        m_rows = {row};
        m_anchor = row;
    }
    m_current = row;
}

void RowSelection::step(int by, bool extend, int count)
{
    if (count <= 0)
        return;
    // With no current row, Down starts at the first row and Up at the last: with 5 rows, by -1
    // gives 4.
    const int row
        = m_current < 0 ? (by > 0 ? 0 : count - 1) : std::clamp(m_current + by, 0, count - 1);
    if (extend && m_anchor >= 0)
        selectRange(m_anchor, row);
    else
        click(row, {});
}

void RowSelection::selectAll(int count)
{
    if (count <= 0)
        return;
    m_anchor = 0;
    selectRange(0, count - 1);
}

void RowSelection::startAt(int row)
{
    m_rows.clear();
    m_anchor = row;
    m_current = row;
}

void RowSelection::truncate(int count)
{
    // With count 3, a set {0, 2, 3, 5} keeps {0, 2}.
    m_rows.erase(m_rows.lower_bound(count), m_rows.end());
    if (m_anchor >= count)
        m_anchor = -1;
    // Clamped to the last row; with count 0 this gives -1.
    if (m_current >= count)
        m_current = count - 1;
}

void RowSelection::follow(const QList<qsizetype> &positionAfter)
{
    // Rows past the end of positionAfter count as gone.
    const auto after = [&](int row) { return row >= 0 ? int(positionAfter.value(row, -1)) : -1; };
    std::set<int> rows;
    for (const int row : m_rows) {
        if (after(row) >= 0)
            rows.insert(after(row));
    }
    m_rows = std::move(rows);
    m_anchor = after(m_anchor);
    if (m_current < 0 || after(m_current) >= 0) {
        m_current = after(m_current);
        return;
    }
    // The current element is gone: the next one still there stands in its
    // place now, or the one before it when none after it is left.
    int place = -1;
    // With positionAfter {0, 1, -1, 2} and current 2, row 3 gives 2; with {0, 1, -1}, row 1 gives
    // 1.
    for (int row = m_current + 1; row < positionAfter.size() && place < 0; ++row)
        place = after(row);
    for (int row = m_current - 1; row >= 0 && place < 0; --row)
        place = after(row);
    m_current = place;
}

void RowSelection::selectRange(int from, int to)
{
    m_rows.clear();
    for (int row = std::min(from, to); row <= std::max(from, to); ++row)
        m_rows.insert(row);
    m_current = to;
}
