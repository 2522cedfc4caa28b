#pragma once

#include <QString>

#include <optional>

class LanguageEnvironment;
struct OperationOutcome;

// What a sheet or an alert shows for a file operation's outcome, in the
// interface language: none on success, else the failure's message.
std::optional<QString> operationErrorText(const LanguageEnvironment &language,
                                          const OperationOutcome &outcome);
