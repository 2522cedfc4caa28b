#include "state/navigation/SelectionFocus.h"

#include "model/basics/Text.h"

#include <QHash>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

const SelectionFocus SelectionFocus::empty {};

namespace {

using Positioned = std::pair<qsizetype, QString>;  // position in the visible order, id

// The candidate farthest from (mode farthest) or nearest to (mode nearest)
// `reference`; on equal distance the one further down wins. `candidates` is
// sorted by position and not empty.
enum class Pick { farthest, nearest };

const QString &pickByDistance(const std::vector<Positioned> &candidates, qsizetype reference,
                              Pick mode)
{
    const Positioned *best = &candidates.front();
    qsizetype bestDistance = std::abs(best->first - reference);
    for (const Positioned &candidate : candidates) {
        const qsizetype distance = std::abs(candidate.first - reference);
        const bool better
            = mode == Pick::farthest ? distance > bestDistance : distance < bestDistance;
        // Positions ascend, so an equal distance further on is further down.
        if (better || (distance == bestDistance && candidate.first > best->first)) {
            best = &candidate;
            bestDistance = distance;
        }
    }
    return best->second;
}

}  // namespace

SelectionFocus SelectionFocus::resolve(const QSet<QString> &previousSelection,
                                       const QSet<QString> &newSelection,
                                       const SelectionFocus &previousFocus,
                                       const QStringList &visibleOrder)
{
    if (newSelection.isEmpty())
        return empty;
    if (newSelection.size() == 1) {
        const QString only = *newSelection.cbegin();
        return {only, only};
    }

    QHash<QString, qsizetype> positions;
    positions.reserve(visibleOrder.size());
    for (qsizetype i = 0; i < visibleOrder.size(); ++i)
        positions.insert(visibleOrder.at(i), i);  // a repeated id keeps its last index
    const auto positionOf = [&positions](const std::optional<QString> &id) {
        std::optional<qsizetype> position;
        if (id) {
            const auto found = positions.constFind(*id);
            if (found != positions.cend())
                position = *found;
        }
        return position;
    };

    std::vector<Positioned> visibleSelected;
    for (const QString &id : newSelection) {
        if (const std::optional<qsizetype> position = positionOf(id))
            visibleSelected.emplace_back(*position, id);
    }
    if (visibleSelected.empty()) {
        // Nothing selected can be seen: settle on a fixed choice.
        const QString smallest = *std::min_element(
            newSelection.cbegin(), newSelection.cend(),
            [](const QString &a, const QString &b) { return compareScalarValues(a, b) < 0; });
        return {smallest, smallest};
    }
    std::sort(visibleSelected.begin(), visibleSelected.end(),
              [](const Positioned &a, const Positioned &b) { return a.first < b.first; });

    std::vector<Positioned> addedVisible;
    for (const Positioned &entry : visibleSelected) {
        if (!previousSelection.contains(entry.second))
            addedVisible.push_back(entry);
    }

    const std::optional<qsizetype> anchorPosition = positionOf(previousFocus.anchor);
    const std::optional<qsizetype> cursorPosition = positionOf(previousFocus.cursor);
    QString cursor;
    if (!addedVisible.empty()) {
        const qsizetype reference
            = anchorPosition.value_or(cursorPosition.value_or(visibleSelected.front().first));
        cursor = pickByDistance(addedVisible, reference, Pick::farthest);
    } else if (previousFocus.cursor && newSelection.contains(*previousFocus.cursor)) {
        cursor = *previousFocus.cursor;
    } else if (cursorPosition) {
        cursor = pickByDistance(visibleSelected, *cursorPosition, Pick::nearest);
    } else {
        cursor = visibleSelected.front().second;
    }

    if (previousFocus.anchor && newSelection.contains(*previousFocus.anchor))
        return {cursor, previousFocus.anchor};
    return {cursor, cursor};
}
