#pragma once

#include <QList>

#include <numeric>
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

// Where each element of a list of `size` elements stands once `edit` (one of
// the edits above, handed a list and returning the edited one) has changed
// it: the new position of the element at each old one, -1 for one the edit
// removed. Rows that follow their elements (a selection) move by this, worked
// out by the very edit that moves the elements.
template<typename Edit>
QList<qsizetype> positionsAfter(qsizetype size, Edit edit)
{
    QList<qsizetype> order(size);
    std::iota(order.begin(), order.end(), qsizetype(0));
    order = edit(order);
    QList<qsizetype> after(size, -1);
    for (qsizetype at = 0; at < order.size(); ++at) {
        if (order.at(at) >= 0 && order.at(at) < size)
            after[order.at(at)] = at;
    }
    return after;
}
