/*
 * Turns an operation's exception into interface-language text through OperationOutcome.
 * operationErrorText is operationAnswer with an empty QString in place of none.
 */
#include "views/browser/OperationErrorText.h"

#include "services/language/LanguageEnvironment.h"
#include "state/app/OperationOutcome.h"

QString operationErrorText(const LanguageEnvironment &language, std::exception_ptr error,
                           const QString &fallbackKey)
{
    return operationAnswer(language, std::move(error), fallbackKey).value_or(QString());
}

std::optional<QString> operationAnswer(const LanguageEnvironment &language,
                                       std::exception_ptr error, const QString &fallbackKey)
{
    const OperationOutcome outcome = OperationOutcome::from(std::move(error), fallbackKey);
    // An outcome without a failure is a success, answered with nullopt.
    if (!outcome.failure)
        return std::nullopt;
    return language.text(*outcome.failure);
}
