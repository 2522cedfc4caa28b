#pragma once

#include <QString>

#include <exception>
#include <optional>

// What a sheet or an alert shows for a failed file operation: the error's
// own user message for the operation errors, else the system's description.
QString operationErrorText(std::exception_ptr error);

// A sheet's answer from an operation's outcome: none on success (null), else
// the error's text.
std::optional<QString> operationAnswer(std::exception_ptr error);
