#pragma once

#include "model/operations/ItemOperationError.h"

// Thrown by move and copy. `item()` is the name of the item that failed.
class TransferError final : public ItemOperationErrorOf<TransferError> {
    friend ItemOperationErrorOf<TransferError>;
    TransferError(Case kind, QString item, LocalizedText reason, QStringList stranded);
};
