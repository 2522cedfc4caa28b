#pragma once

#include "search/database/SearchIndexDatabase.h"

#include <QtGlobal>

#include <optional>
#include <vector>

// How the search index takes a page of stored rows, worked out from the page
// alone: for each row, the folders its parent path adds to the chain of
// folders on the previous row's parent path, and the hashes of the names to
// intern. The thread that read the page works it out while the index is busy
// with the page before, so the index's threads only intern and link.
//
// The chain starts empty at the page's first row. A plan holds for the page
// it was made from, and for any first part of it.
class RowPlan {
public:
    // A folder the chain gains: its path is the row's path up to `length`,
    // its name the part from `nameBegin`.
    struct Level {
        qint32 length;
        qint32 nameBegin;
        quint64 nameHash;
    };
    // How a row's parent resolves.
    static constexpr qint32 kTop = -1;  // a top entry, with no parent
    static constexpr qint32 kSameParent = -2;  // the previous row's parent
    struct Step {
        // kTop, kSameParent, or how many folders of the chain stay before
        // the row's levels [levelBegin, levelEnd) are added below them.
        qint32 kept = kSameParent;
        qint32 levelBegin = 0;
        qint32 levelEnd = 0;
        quint64 nameHash = 0;
    };

    explicit RowPlan(const SearchIndexDatabase::RowPage &rows);

    qsizetype size() const { return qsizetype(m_steps.size()); }
    const Step &step(qsizetype row) const { return m_steps[std::size_t(row)]; }
    const Level &level(qsizetype k) const { return m_levels[std::size_t(k)]; }
    qsizetype levelCount() const { return qsizetype(m_levels.size()); }

private:
    std::vector<Step> m_steps;
    std::vector<Level> m_levels;
};

// A page of stored rows with its plan; none once rows were taken off its
// front (the plan of each row depends on the rows before it).
struct PlannedRows {
    SearchIndexDatabase::RowPage rows;
    std::optional<RowPlan> plan;

    static PlannedRows of(SearchIndexDatabase::RowPage rows)
    {
        RowPlan plan(rows);
        return {std::move(rows), std::move(plan)};
    }
};
