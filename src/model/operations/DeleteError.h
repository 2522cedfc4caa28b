#pragma once

#include "model/operations/ItemOperationError.h"

// Thrown when moving items to the Trash fails. `item()` is the path of the
// item that failed; the message names its last component.
class DeleteError final : public ItemOperationErrorOf<DeleteError> {
    friend ItemOperationErrorOf<DeleteError>;
    DeleteError(Case kind, QString path, LocalizedText reason, QStringList stranded);

protected:
    QString displayName() const override;
};
