#pragma once

#include <QtGlobal>

#include <optional>

// The selection rules shared by the bookmark and visit-history lists.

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
