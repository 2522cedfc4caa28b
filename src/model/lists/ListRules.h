#pragma once

#include "model/files/Paths.h"
#include "model/basics/Text.h"

#include <QList>
#include <QSet>

#include <optional>

// The rules shared by the bookmark and visit-history lists.

// The first element for each folder (standardized path of `url`, compared
// canonically), in order.
template<typename T>
QList<T> firstOfEachFolder(const QList<T> &list)
{
    QSet<QString> seen;
    QList<T> result;
    for (const T &element : list) {
        const QString key = nfc(standardizedPath(element.url));
        if (!seen.contains(key)) {
            seen.insert(key);
            result.append(element);
        }
    }
    return result;
}

// The row after moving `step` rows from `current`, wrapping at both ends
// for any size of step; with no current row, the last row for a negative step
// and the first otherwise. None for an empty list.
inline std::optional<qsizetype> steppedListIndex(std::optional<qsizetype> current, qint64 step,
                                                 qsizetype count)
{
    if (count <= 0)
        return std::nullopt;
    if (!current)
        return step < 0 ? count - 1 : 0;
    if (count == 1)
        return 0;
    const qint64 n = count;
    return static_cast<qsizetype>(((*current + step % n) % n + n) % n);
}
