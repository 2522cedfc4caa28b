#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// Shift-arrow range selection over the ids of the visible items, in the order
// the user sees them.
namespace SelectionRange {

struct Outcome {
    QSet<QString> selection;
    QString cursor;
    QString anchor;

    friend bool operator==(const Outcome &, const Outcome &) = default;
};

// One step of `step` items from the cursor. Without a visible cursor the range
// starts on the last visible id (negative step) or the first; otherwise the
// cursor moves and the selection is everything between the anchor (the cursor
// when the anchor is unset or not visible) and the new cursor. None when the
// list is empty or the step would leave it: there is no wrap-around.
std::optional<Outcome> extend(const QStringList &visibleIDs, const std::optional<QString> &cursor,
                              const std::optional<QString> &anchor, int step);

}  // namespace SelectionRange

// The index `step` away from `current` in a list of `count`, wrapping at both
// ends: none for an empty list, 0 for a single entry; without a current index,
// the last entry for a negative step and the first otherwise.
std::optional<qsizetype> wrappedIndex(std::optional<qsizetype> current, qsizetype step,
                                      qsizetype count);
