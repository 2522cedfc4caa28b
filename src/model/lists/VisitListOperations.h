#pragma once

#include "model/files/PathMapping.h"
#include "model/lists/VisitHistoryEntry.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// Pure functions over the visit history, newest entry first. An entry's path
// key is the standardized path of its folder; selections hold path keys.

// At most this many entries after a visit; the oldest go first.
inline constexpr qsizetype kMaxVisitHistoryEntries = 1000;

// `url` (kept as given) becomes the newest entry; older entries of the same
// folder are dropped and the list is cut to kMaxVisitHistoryEntries.
QList<VisitHistoryEntry> recordVisit(const QList<VisitHistoryEntry> &entries, const QString &url);

// The first entry of each folder, in order.
QList<VisitHistoryEntry> deduplicatedVisits(const QList<VisitHistoryEntry> &entries);

// Entries follow the first mapping that applies; with any mapping given, the
// result is always deduplicated (the newer entry wins).
QList<VisitHistoryEntry> remappedVisits(const QList<VisitHistoryEntry> &entries,
                                        const QList<PathMapping> &mappings);

// After items went to the Trash: an entry inside a removed folder becomes its
// nearest surviving parent (the root when none survives); then deduplicated.
QList<VisitHistoryEntry> relocatedVisits(const QList<VisitHistoryEntry> &entries,
                                         const QSet<QString> &removedPaths);

// `selected` while an entry has that key, else the first entry's; none when
// empty.
std::optional<QString> validVisitSelection(const std::optional<QString> &selected,
                                           const QList<VisitHistoryEntry> &entries);

// The key after Up (-1) or Down (+1), wrapping at the ends.
std::optional<QString> steppedVisitSelection(const std::optional<QString> &selected, qint64 step,
                                             const QList<VisitHistoryEntry> &entries);

// The key to select once the entry with `path` is removed: the entry that
// moves up into its row, else the new last one; none when nothing remains.
std::optional<QString> visitSelectionAfterRemoving(const QList<VisitHistoryEntry> &entries,
                                                   const QString &path);
