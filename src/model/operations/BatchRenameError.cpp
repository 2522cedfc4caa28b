/*
 * Specializes the shared item-operation error for batch rename: a static table of six translation
 * ids, marked for extraction by QT_TRID_NOOP and ordered as the Texts fields, goes to the base,
 * after which the constructor calls finish().
 */
#include "model/operations/BatchRenameError.h"

namespace {

const ItemOperationError::Texts &texts()
{
    static const ItemOperationError::Texts texts {
        QT_TRID_NOOP("batchRename.failure.permissionDenied"),
        QT_TRID_NOOP("batchRename.failure.failedBecause"),
        QT_TRID_NOOP("batchRename.failure.failed"),
        QT_TRID_NOOP("batchRename.failure.refusedBecause"),
        QT_TRID_NOOP("batchRename.failure.rollbackFailed"),
        QT_TRID_NOOP("batchRename.failure.rollbackFailedNames"),
    };
    return texts;
}

}  // namespace

BatchRenameError::BatchRenameError(Case kind, QString item, LocalizedText reason,
                                   QStringList stranded)
    : ItemOperationErrorOf(kind, std::move(item), std::move(reason), std::move(stranded), texts())
{
    finish();
}
