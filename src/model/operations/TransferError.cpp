/*
 * Gives transfer errors their own message keys: the constructor hands kind, item, reason and
 * stranded names to the shared base together with this table.
 */
#include "model/operations/TransferError.h"

namespace {

const ItemOperationError::Texts &texts()
{
    // Built once, on first use, and shared by every transfer error.
    static const ItemOperationError::Texts texts {
        QT_TRID_NOOP("transfer.failure.permissionDenied"),
        QT_TRID_NOOP("transfer.failure.failedBecause"),
        QT_TRID_NOOP("transfer.failure.failed"),
        QT_TRID_NOOP("transfer.failure.refusedBecause"),
        QT_TRID_NOOP("transfer.failure.rollbackFailed"),
        QT_TRID_NOOP("transfer.failure.rollbackFailedNames"),
    };
    return texts;
}

}  // namespace

TransferError::TransferError(Case kind, QString item, LocalizedText reason, QStringList stranded)
    : ItemOperationErrorOf(kind, std::move(item), std::move(reason), std::move(stranded), texts())
{
    finish();
}
