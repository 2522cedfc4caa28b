#pragma once

#include "model/basics/LocalizedText.h"

#include <QString>

#include <exception>
#include <optional>

// How a file operation ended, as a view shows it: success, or a failure with
// its message and, when one item is to blame, the item to reveal. Built once
// from the operation's typed error, so no view needs to know the error
// classes.
struct OperationOutcome {
    std::optional<LocalizedText> failure;  // none on success
    std::optional<QString> itemToReveal;  // the path of the item that failed

    bool succeeded() const { return !failure; }

    // From an operation's completion: null is success. Every error the file
    // operations throw gets its own message; anything else the generic one
    // of the operation (`fallbackKey`), with its text in the log.
    static OperationOutcome from(std::exception_ptr error, const QString &fallbackKey);

    friend bool operator==(const OperationOutcome &, const OperationOutcome &) = default;
};
