#pragma once

#include <QString>

#include <exception>
#include <optional>

class LanguageEnvironment;

// What a sheet or an alert shows for a failed file operation, in the
// interface language: the outcome's message, or the operation's generic
// one (`fallbackKey`) for an error the file operations do not throw.
QString operationErrorText(const LanguageEnvironment &language, std::exception_ptr error,
                           const QString &fallbackKey);

// A sheet's answer from an operation's outcome: none on success (null), else
// the error's text.
std::optional<QString> operationAnswer(const LanguageEnvironment &language,
                                       std::exception_ptr error, const QString &fallbackKey);
