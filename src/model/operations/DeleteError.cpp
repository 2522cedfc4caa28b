/*
 * Builds the error for a failed move to the Trash from the shared item-error base, supplying this
 * operation's message keys and fixing the log text once the object is fully built.
 */
#include "model/operations/DeleteError.h"

#include "model/files/Paths.h"

namespace {

const ItemOperationError::Texts &deleteTexts()
{
    static const ItemOperationError::Texts texts {
        QT_TRID_NOOP("delete.failure.permissionDenied"),
        QT_TRID_NOOP("delete.failure.failedBecause"),
        QT_TRID_NOOP("delete.failure.failed"),
        QT_TRID_NOOP("delete.failure.refusedBecause"),
        QT_TRID_NOOP("delete.failure.rollbackFailed"),
        QT_TRID_NOOP("delete.failure.rollbackFailedNames"),
    };
    return texts;
}

}  // namespace

DeleteError::DeleteError(Case kind, QString path, LocalizedText reason, QStringList stranded)
    : ItemOperationErrorOf(kind, std::move(path), std::move(reason), std::move(stranded),
                           deleteTexts())
{
    // This runs here rather than in the base constructor, so the message is built with this
    // class's displayName override and not the base one.
    finish();
}

QString DeleteError::displayName() const
{
    return lastPathComponent(item());
}
