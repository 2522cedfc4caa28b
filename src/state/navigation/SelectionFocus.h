#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Where the cursor (the item the keyboard acts on) and the anchor (the fixed
// end of a range selection) go when a folder view's selection changes as a
// whole: a click, a Shift- or Ctrl-click, or the re-focus after a reload or a
// path change. Items are identified by their path, the id of a FileItem.
struct SelectionFocus {
    std::optional<QString> cursor;
    std::optional<QString> anchor;

    friend bool operator==(const SelectionFocus &, const SelectionFocus &) = default;

    // Both fields absent.
    static const SelectionFocus empty;

    // The focus after the selection went from `previousSelection` to
    // `newSelection`, given the focus before and the ids in the order the user
    // sees them (groups included). The anchor stays where the user put it, the
    // cursor goes to the far end of a range that grew, stays on its item while
    // that item stays selected, and otherwise goes to the selected item nearest
    // to where it was, or to the first selected item that can be seen. For a
    // non-empty new selection both fields are present. Linear in the sizes of
    // the visible order and the new selection.
    // `coverage` everyVisibleItem: the caller knows the new selection holds
    // every id of the visible order, which is then not looked up id by id.
    enum class Coverage { some, everyVisibleItem };
    static SelectionFocus resolve(const QSet<QString> &previousSelection,
                                  const QSet<QString> &newSelection,
                                  const SelectionFocus &previousFocus,
                                  const QStringList &visibleOrder,
                                  Coverage coverage = Coverage::some);

    // The focus resolve gives a new selection of every visible item (with
    // Coverage::everyVisibleItem), found from the few ids of the old
    // selection and focus rather than by reading every visible id: select
    // all in a folder of 100,000 items touches none of them. The visible
    // order has `visibleCount` ids, all different; `indexOf` finds an id's
    // place in it (none when not visible) and `idAt` the id at a place.
    static SelectionFocus
    resolveEveryVisible(const QSet<QString> &previousSelection, const QSet<QString> &newSelection,
                        const SelectionFocus &previousFocus, qsizetype visibleCount,
                        const std::function<std::optional<qsizetype>(const QString &)> &indexOf,
                        const std::function<const QString &(qsizetype)> &idAt);
};
