/*
 * Turns the error an operation's completion carries into what a view shows. It rethrows the error
 * and matches the typed errors in the order below, each giving its own user message. A system
 * error also goes to the log. Any other error is logged and gets the text of the fallback key.
 */
#include "state/app/OperationOutcome.h"

#include "model/operations/DeleteError.h"
#include "model/operations/ErrorReason.h"
#include "model/operations/ItemOperationError.h"
#include "model/operations/RenameError.h"
#include "platform/files/SysError.h"
#include "services/logging/Log.h"

#include <cerrno>

OperationOutcome OperationOutcome::from(std::exception_ptr error, const QString &fallbackKey)
{
    // A null pointer means success: there is no failure and no item to reveal.
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const DeleteError &deleteError) {
        OperationOutcome outcome {deleteError.userMessage(), std::nullopt};
        // An item whose name is not valid UTF-8 cannot be named to a file
        // manager: its shown path would show another item, or none.
        if (deleteError.kind() != ItemOperationError::Case::rollbackFailed
            && !(deleteError.reason() == ErrorReason::of(EILSEQ)))
            outcome.itemToReveal = deleteError.item();
        return outcome;
    } catch (const ItemOperationError &itemError) {
        return {itemError.userMessage(), std::nullopt};
    } catch (const RenameError &renameError) {
        return {renameError.userMessage(), std::nullopt};
    } catch (const SysError &sysError) {
        ML_LOG(LogCategory::fileSystem, QString::fromUtf8(sysError.what()), LogLevel::error);
        // The system error's path and code build the message, so the user sees which item failed,
        // while the log keeps the raw text.
        return {ErrorReason::itemFailed(sysError.path, sysError.code), std::nullopt};
    } catch (const std::exception &other) {
        // Logged as local 8-bit text, then falls through to the generic message below.
        ML_LOG(LogCategory::fileSystem, QString::fromLocal8Bit(other.what()), LogLevel::error);
    } catch (...) {
        ML_LOG(LogCategory::fileSystem, QStringLiteral("unknown error"), LogLevel::error);
    }
    // Reached only by errors none of the typed cases matched; no item is revealed.
    return {LocalizedText::fromKey(fallbackKey), std::nullopt};
}
