#include "state/navigation/SelectionFocus.h"

#include "model/basics/Text.h"

#include <QHash>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

const SelectionFocus SelectionFocus::empty {};

namespace {

// The position farthest from (mode farthest) or nearest to (mode nearest)
// `reference`; on equal distance the one further down wins. `candidates` is
// sorted and not empty.
enum class Pick { farthest, nearest };

qsizetype pickByDistance(const std::vector<qsizetype> &candidates, qsizetype reference, Pick mode)
{
    qsizetype best = candidates.front();
    qsizetype bestDistance = std::abs(best - reference);
    for (const qsizetype candidate : candidates) {
        const qsizetype distance = std::abs(candidate - reference);
        const bool better
            = mode == Pick::farthest ? distance > bestDistance : distance < bestDistance;
        // Positions ascend, so an equal distance further on is further down.
        if (better || (distance == bestDistance && candidate > best)) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

// The cursor on `cursor`; the anchor stays while it is selected, else
// joins the cursor.
SelectionFocus focusOn(const QString &cursor, const QSet<QString> &newSelection,
                       const SelectionFocus &previousFocus)
{
    if (previousFocus.anchor && newSelection.contains(*previousFocus.anchor))
        return {cursor, previousFocus.anchor};
    return {cursor, cursor};
}

}  // namespace

SelectionFocus SelectionFocus::resolve(const QSet<QString> &previousSelection,
                                       const QSet<QString> &newSelection,
                                       const SelectionFocus &previousFocus,
                                       const QStringList &visibleOrder, Coverage coverage)
{
    if (newSelection.isEmpty())
        return empty;
    if (newSelection.size() == 1) {
        const QString only = *newSelection.cbegin();
        return {only, only};
    }

    // One pass over the visible order finds the selected items in that order
    // and where the old anchor and cursor stand; no index of the whole order
    // is built, so selecting 100,000 items stays within a frame. A repeated
    // id counts at its last position.
    std::vector<qsizetype> hits;
    std::optional<qsizetype> anchorPosition;
    std::optional<qsizetype> cursorPosition;
    for (qsizetype i = 0; i < visibleOrder.size(); ++i) {
        const QString &id = visibleOrder.at(i);
        if (previousFocus.anchor && id == *previousFocus.anchor)
            anchorPosition = i;
        if (previousFocus.cursor && id == *previousFocus.cursor)
            cursorPosition = i;
        if (coverage == Coverage::everyVisibleItem || newSelection.contains(id))
            hits.push_back(i);
    }
    if (qsizetype(hits.size()) > newSelection.size()) {
        QHash<QString, qsizetype> last;
        for (const qsizetype position : hits)
            last.insert(visibleOrder.at(position), position);
        hits.assign(last.cbegin(), last.cend());
        std::sort(hits.begin(), hits.end());
    }
    if (hits.empty()) {
        // Nothing selected can be seen: settle on a fixed choice.
        const QString smallest = *std::min_element(
            newSelection.cbegin(), newSelection.cend(),
            [](const QString &a, const QString &b) { return compareScalarValues(a, b) < 0; });
        return {smallest, smallest};
    }

    // A small previous selection (the usual single row) is searched by
    // comparing texts, which is cheaper than hashing every selected id.
    const QList<QString> smallPrevious
        = previousSelection.size() <= 8 ? previousSelection.values() : QList<QString>();
    const auto wasSelected = [&](const QString &id) {
        return previousSelection.size() <= 8 ? smallPrevious.contains(id)
                                             : previousSelection.contains(id);
    };
    std::vector<qsizetype> added;
    for (const qsizetype position : hits) {
        if (!wasSelected(visibleOrder.at(position)))
            added.push_back(position);
    }

    qsizetype cursor = 0;
    if (!added.empty()) {
        const qsizetype reference = anchorPosition.value_or(cursorPosition.value_or(hits.front()));
        cursor = pickByDistance(added, reference, Pick::farthest);
    } else if (previousFocus.cursor && newSelection.contains(*previousFocus.cursor)) {
        return focusOn(*previousFocus.cursor, newSelection, previousFocus);
    } else if (cursorPosition) {
        cursor = pickByDistance(hits, *cursorPosition, Pick::nearest);
    } else {
        cursor = hits.front();
    }

    return focusOn(visibleOrder.at(cursor), newSelection, previousFocus);
}

SelectionFocus SelectionFocus::resolveEveryVisible(
    const QSet<QString> &previousSelection, const QSet<QString> &newSelection,
    const SelectionFocus &previousFocus, qsizetype visibleCount,
    const std::function<std::optional<qsizetype>(const QString &)> &indexOf,
    const std::function<const QString &(qsizetype)> &idAt)
{
    // The cases that need no visible id are resolve's own.
    if (newSelection.size() <= 1 || visibleCount == 0)
        return resolve(previousSelection, newSelection, previousFocus, QStringList(),
                       Coverage::everyVisibleItem);

    const auto placeOf
        = [&](const std::optional<QString> &id) { return id ? indexOf(*id) : std::nullopt; };
    const std::optional<qsizetype> anchorPosition = placeOf(previousFocus.anchor);
    const std::optional<qsizetype> cursorPosition = placeOf(previousFocus.cursor);

    // Every place is selected now; those selected before, ascending.
    std::vector<qsizetype> before;
    for (const QString &id : previousSelection) {
        if (const std::optional<qsizetype> place = indexOf(id))
            before.push_back(*place);
    }
    std::sort(before.begin(), before.end());

    qsizetype cursor = 0;
    if (qsizetype(before.size()) < visibleCount) {
        // The places added run from the first place not selected before to
        // the last; the farthest from the reference is one of those two.
        qsizetype first = 0;
        for (auto place = before.cbegin(); place != before.cend() && *place == first; ++place)
            ++first;
        qsizetype last = visibleCount - 1;
        for (auto place = before.crbegin(); place != before.crend() && *place == last; ++place)
            --last;
        const qsizetype reference = anchorPosition.value_or(cursorPosition.value_or(0));
        cursor = std::abs(last - reference) >= std::abs(first - reference) ? last : first;
    } else if (previousFocus.cursor && newSelection.contains(*previousFocus.cursor)) {
        return focusOn(*previousFocus.cursor, newSelection, previousFocus);
    } else if (cursorPosition) {
        cursor = *cursorPosition;
    }

    return focusOn(idAt(cursor), newSelection, previousFocus);
}
