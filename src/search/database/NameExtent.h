#pragma once

#include <QtGlobal>

// How much room the distinct names of an index took: their count, the bytes
// of their texts, and the bytes of their folds (with a zero byte after each).
// Stored with the rows, so that the next warm start makes room for the names
// once instead of growing the name table as they come.
struct NameExtent {
    qint64 names = 0;
    qint64 bytes = 0;
    qint64 foldedBytes = 0;

    friend bool operator==(const NameExtent &, const NameExtent &) = default;
};
