/*
 * For each stored row, works out its name hash and which folders of its parent path the chain
 * would have to resolve anew, recording them as levels that RowNaming interns.
 */
#include "search/index/RowPlan.h"

#include "search/index/NamePool.h"
#include "search/index/PathSplit.h"

RowPlan::RowPlan(const SearchIndexDatabase::RowPage &rows)
    : m_steps(std::size_t(rows.size()))
{
    // The chain as the index will hold it: the parent path of the last row
    // whose parent was resolved, and its folders' lengths.
    QByteArrayView lastParent;
    std::vector<qsizetype> chain;
    std::vector<qsizetype> unshared;
    for (qsizetype row = 0; row < rows.size(); ++row) {
        Step &step = m_steps[std::size_t(row)];
        const QByteArrayView path = rows.path(row);
        const PathSplit split = splitPath(path);
        step.nameHash = NamePool::hashOf(rows.name(row));
        if (split.isTop) {
            step.kept = kTop;
            continue;
        }
        if (!chain.empty() && split.parent == lastParent) {
            step.kept = kSameParent;
            continue;
        }
        // Example: chain lengths {2,4,6} for "/a/b/c" and parent "/a/b/d" keep 2 entries, with one
        // new level of length 6.
        const std::size_t kept = unsharedLevels(
            split.parent, lastParent, chain.size(), [&chain](std::size_t k) { return chain[k]; },
            unshared);
        chain.resize(kept);
        step.kept = qint32(kept);
        step.levelBegin = qint32(m_levels.size());
        // Reversed so that levels run outermost first, the chain's order; each one's name lies in
        // the row's own path, which begins with its parent path.
        for (auto length = unshared.rbegin(); length != unshared.rend(); ++length) {
            const QByteArrayView name = splitPath(path.first(*length)).name;
            const auto nameBegin = qint32(name.data() - path.data());
            m_levels.push_back({qint32(*length), nameBegin, NamePool::hashOf(name)});
            chain.push_back(*length);
        }
        step.levelEnd = qint32(m_levels.size());
        lastParent = split.parent;
    }
}
