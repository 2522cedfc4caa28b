#pragma once

#include <QList>
#include <Qt>

#include <set>

// Which rows of a list are selected, the way a list view selects them: a
// click selects one row, Ctrl+click toggles one, Shift+click and the
// Shift+arrows take the rows from the anchor to the row reached. The
// current row is where the arrows start. Not the file table's rule
// (SelectionRange): that one works on item ids, in step with the cursor and
// marks, and wraps or refuses at the ends; here rows are places in a short
// list, and a step stops at its end.
class RowSelection {
public:
    const std::set<int> &rows() const { return m_rows; }
    bool contains(int row) const { return m_rows.count(row) > 0; }
    // The row the arrows last reached or the last click; -1 for none.
    int current() const { return m_current; }

    void click(int row, Qt::KeyboardModifiers modifiers);
    // An arrow key in a list of `count` rows: the current row moves by
    // `by`, stopping at the ends; `extend` (Shift) keeps the anchor.
    void step(int by, bool extend, int count);
    void selectAll(int count);
    // A row's own field took the keyboard: nothing is selected, the arrows
    // start from that row.
    void startAt(int row);
    void clear() { m_rows.clear(); }
    // Rows from `count` on were removed.
    void truncate(int count);
    // The list changed under the rows: `positionAfter` gives the position
    // each row's element stands at now, -1 for one that is gone. Selected
    // elements stay selected where they went, gone ones leave the selection;
    // the arrows go on from the current element, or from the one that took
    // its place when it is gone.
    void follow(const QList<qsizetype> &positionAfter);

private:
    void selectRange(int from, int to);

    std::set<int> m_rows;
    int m_anchor = -1;
    int m_current = -1;
};
