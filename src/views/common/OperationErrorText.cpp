/*
 * Gives nullopt when the outcome has no failure; otherwise it gives the failure as looked up
 * through language.text.
 */
#include "views/common/OperationErrorText.h"

#include "services/language/LanguageEnvironment.h"
#include "state/app/OperationOutcome.h"

std::optional<QString> operationErrorText(const LanguageEnvironment &language,
                                          const OperationOutcome &outcome)
{
    if (!outcome.failure)
        return std::nullopt;
    return language.text(*outcome.failure);
}
