#pragma once

#include "model/basics/LocalizedText.h"

#include <optional>

// The reason a user is shown for a failed system call: a table text chosen
// by the error code, never the system's own (English) description spliced
// into a sentence in another language.
struct ErrorReason {
    // The table key of the reason for `code` (an errno value); the generic
    // reason when the code has no text of its own.
    static QString keyFor(int code);
    // Whether `code` has a text of its own (else the caller logs the code).
    static bool isKnown(int code);
    static LocalizedText of(int code) { return LocalizedText::fromKey(keyFor(code)); }
    // "“name”: reason", the item named by the last component of `path`, as
    // the user knows it.
    static LocalizedText itemFailed(const QString &path, int code);
};
