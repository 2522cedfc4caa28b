#pragma once

#include "model/basics/Text.h"

#include <QString>

// One row of the batch-rename preview: an item and the verdict on the name
// the rule gives it.
struct BatchRenamePreviewRow {
    enum class Validity {
        ok,
        empty,
        duplicateInBatch,
        collidesExisting,
        invalidRegex,
        // The new name contains NUL, which no file name can hold. (A "/" is
        // allowed: it moves the item below its folder.)
        invalidName,
        // The sequence number start + position leaves the 64-bit range, or
        // the zero padding is wider than any file name may be. Refused rather
        // than wrapped or truncated.
        numberOutOfRange,
    };

    QString source;  // the item's path
    QString newName;  // the item's current name when no new name could be made
    Validity validity = Validity::ok;

    friend bool operator==(const BatchRenamePreviewRow &a, const BatchRenamePreviewRow &b)
    {
        return a.source == b.source && textEquals(a.newName, b.newName) && a.validity == b.validity;
    }
};
