#pragma once

#include "model/operations/ItemOperationError.h"

// Thrown by batch rename. `item()` is the name of the item that failed.
class BatchRenameError final : public ItemOperationErrorOf<BatchRenameError> {
    friend ItemOperationErrorOf<BatchRenameError>;
    BatchRenameError(Case kind, QString item, LocalizedText reason, QStringList stranded);
};
