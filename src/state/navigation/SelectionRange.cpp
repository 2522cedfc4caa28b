/*
 * Computes one Shift-arrow step of a range selection, and a cursor index that wraps at both ends
 * of a list. Both functions work only on their arguments and change no state. extend gives none
 * when the step would leave the list, while wrappedIndex gives none only for an empty list.
 */
#include "state/navigation/SelectionRange.h"

#include <algorithm>

namespace SelectionRange {

std::optional<Outcome> extend(const QStringList &visibleIDs, const std::optional<QString> &cursor,
                              const std::optional<QString> &anchor, int step)
{
    const qsizetype c = cursor ? visibleIDs.indexOf(*cursor) : -1;
    if (c < 0) {
        if (visibleIDs.isEmpty())
            return std::nullopt;
        const QString target = step < 0 ? visibleIDs.last() : visibleIDs.first();
        return Outcome {{target}, target, target};
    }

    const qsizetype anchorIndex = anchor ? visibleIDs.indexOf(*anchor) : -1;
    // An anchor that is unset or not visible falls back to the cursor, so the range starts as the
    // cursor's row alone.
    const qsizetype a = anchorIndex >= 0 ? anchorIndex : c;
    const qsizetype n = c + step;
    if (n < 0 || n >= visibleIDs.size())
        return std::nullopt;

    // The new cursor's first occurrence, which matters only for an id listed twice.
    const qsizetype j = visibleIDs.indexOf(visibleIDs.at(n));
    QSet<QString> selection;
    selection.reserve(std::abs(j - a) + 1);
    // The range runs between anchor and new cursor in either direction; with a = 5 and j = 2,
    // indexes 2 through 5 are selected, four ids.
    for (qsizetype i = std::min(a, j); i <= std::max(a, j); ++i)
        selection.insert(visibleIDs.at(i));
    return Outcome {selection, visibleIDs.at(n), visibleIDs.at(a)};
}

}  // namespace SelectionRange

std::optional<qsizetype> wrappedIndex(std::optional<qsizetype> current, qsizetype step,
                                      qsizetype count)
{
    if (count < 1)
        return std::nullopt;
    if (count == 1)
        return 0;
    if (!current)
        return step < 0 ? count - 1 : 0;
    // Adding `count` before the second modulo brings a negative sum back into range: current 0,
    // step -1, count 5 gives (-1 % 5 + 5) % 5 = 4, the last entry.
    return ((*current + step) % count + count) % count;
}
