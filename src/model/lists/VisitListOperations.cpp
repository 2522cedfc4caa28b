/*
 * Pure operations on the visit history, newest first, where an entry's identity is its
 * standardized path and keys compare canonically through textEquals. Recording puts the new visit
 * first and drops older entries of the same folder. Remapping and relocation rewrite paths and
 * then deduplicate with the shared rule, so the newest entry of a folder survives. The selection
 * helpers turn a key into one that still names an entry after the list has changed.
 */
#include "model/lists/VisitListOperations.h"

#include "model/basics/Text.h"
#include "model/lists/ListRules.h"

namespace {

// Matches against each entry's standardized path, not its stored text.
std::optional<qsizetype> indexOfKey(const QList<VisitHistoryEntry> &entries, const QString &key)
{
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (textEquals(entries.at(i).identity(), key))
            return i;
    }
    return std::nullopt;
}

// The nearest ancestor not covered by `removed`; the topmost covered one
// when all are; the path itself when it has no parent.
QString survivingFolder(const QString &path, const QSet<QString> &removed)
{
    // Climbs from the parent upward: with "/a/b" covered and "/a" not, "/a/b/c" gives "/a". When
    // every ancestor is covered, the loop ends at the topmost one.
    QString result = path;
    for (std::optional<QString> parent = parentPath(path); parent; parent = parentPath(*parent)) {
        result = *parent;
        if (!isPathCovered(*parent, removed, PathComparison::canonical))
            break;
    }
    return result;
}

}  // namespace

QList<VisitHistoryEntry> recordVisit(const QList<VisitHistoryEntry> &entries, const QString &url)
{
    const QString key = standardizedPath(url);
    // The new entry goes in first, so neither the filter nor the cut can drop it.
    QList<VisitHistoryEntry> result {VisitHistoryEntry {url}};
    for (const VisitHistoryEntry &entry : entries) {
        if (!textEquals(entry.identity(), key))
            result.append(entry);
    }
    // The cut takes rows off the end, which holds the oldest entries.
    if (result.size() > kMaxVisitHistoryEntries)
        result.resize(kMaxVisitHistoryEntries);
    return result;
}

QList<VisitHistoryEntry> deduplicatedVisits(const QList<VisitHistoryEntry> &entries)
{
    return firstOfEachFolder(entries);
}

QList<VisitHistoryEntry> remappedVisits(const QList<VisitHistoryEntry> &entries,
                                        const QList<PathMapping> &mappings)
{
    // With no mapping the list comes back as is, duplicates included; with any, it is deduplicated
    // even if no path changed.
    if (mappings.isEmpty())
        return entries;
    QList<VisitHistoryEntry> result;
    result.reserve(entries.size());
    for (const VisitHistoryEntry &entry : entries) {
        const std::optional<QString> to = remappedPath(entry.identity(), mappings);
        result.append(to ? VisitHistoryEntry {*to} : entry);
    }
    return deduplicatedVisits(result);
}

QList<VisitHistoryEntry> relocatedVisits(const QList<VisitHistoryEntry> &entries,
                                         const QSet<QString> &removedPaths)
{
    if (removedPaths.isEmpty())
        return entries;
    QList<VisitHistoryEntry> result;
    result.reserve(entries.size());
    for (const VisitHistoryEntry &entry : entries) {
        const QString key = entry.identity();
        // Covered entries become their surviving folder. Several may land on one folder, and the
        // deduplication keeps the newest of them.
        result.append(isPathCovered(key, removedPaths, PathComparison::canonical)
                          ? VisitHistoryEntry {survivingFolder(key, removedPaths)}
                          : entry);
    }
    return deduplicatedVisits(result);
}

std::optional<QString> validVisitSelection(const std::optional<QString> &selected,
                                           const QList<VisitHistoryEntry> &entries)
{
    if (entries.isEmpty())
        return std::nullopt;
    // Returned as given, not in the stored spelling, although matched canonically.
    if (selected && indexOfKey(entries, *selected))
        return selected;
    return entries.first().identity();
}

std::optional<QString> steppedVisitSelection(const std::optional<QString> &selected, qint64 step,
                                             const QList<VisitHistoryEntry> &entries)
{
    const std::optional<qsizetype> index = steppedListIndex(
        selected ? indexOfKey(entries, *selected) : std::nullopt, step, entries.size());
    return index ? std::optional(entries.at(*index).identity()) : std::nullopt;
}

std::optional<QString> visitSelectionAfterRemoving(const QList<VisitHistoryEntry> &entries,
                                                   const QString &path)
{
    if (entries.isEmpty())
        return std::nullopt;
    const std::optional<qsizetype> removed = indexOfKey(entries, path);
    if (!removed)
        return entries.first().identity();
    QList<VisitHistoryEntry> rest = entries;
    rest.removeAt(*removed);
    if (rest.isEmpty())
        return std::nullopt;
    // From [A,B,C], removing B selects C, which moves up into its row; removing C selects B, the
    // new last. A path that is not listed selects A, and removing the only entry selects none.
    return rest.at(std::min(*removed, rest.size() - 1)).identity();
}
