#pragma once

#include <QList>

#include <set>

// The edits a reorderable list view hands over: positions of rows and, for a
// drag, the gap between rows they are dropped into.

// The list without the elements at `offsets`; offsets outside it are ignored.
template<typename T>
QList<T> listRemoving(const QList<T> &list, const std::set<qsizetype> &offsets)
{
    QList<T> kept;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (!offsets.contains(i))
            kept.append(list.at(i));
    }
    return kept;
}

// The elements at `offsets`, in ascending order, taken out and put together
// into the gap `destination` (0 ... size) of the list as it was: before the
// element that stood there, or at the end. Offsets outside the list are
// ignored; a destination outside it changes nothing.
template<typename T>
QList<T> listMoving(const QList<T> &list, const std::set<qsizetype> &offsets, qsizetype destination)
{
    if (destination < 0 || destination > list.size())
        return list;
    QList<T> moved;
    qsizetype below = 0;
    for (const qsizetype offset : offsets) {
        if (offset < 0 || offset >= list.size())
            continue;
        moved.append(list.at(offset));
        if (offset < destination)
            ++below;
    }
    QList<T> result = listRemoving(list, offsets);
    const qsizetype at = destination - below;
    for (qsizetype i = 0; i < moved.size(); ++i)
        result.insert(at + i, moved.at(i));
    return result;
}
