#pragma once

#include "model/operations/BatchRenameError.h"
#include "model/operations/DeleteError.h"
#include "model/operations/RenameError.h"
#include "model/operations/TransferError.h"
#include "platform/files/SysError.h"

// The only places where a system error becomes an error case the user sees.
// No permission (EACCES, EPERM) is `permissionDenied`; for a rename an item
// in the way (EEXIST, ENOTEMPTY) is `collision`; anything else carries the
// system's text.

RenameError renameErrorFrom(const SysError &error);

// `path` is the item that failed to go to the Trash.
DeleteError deleteErrorFrom(const SysError &error, const QString &path);

// `name` is the item's name as the message shows it.
TransferError transferErrorFrom(const SysError &error, const QString &name);
BatchRenameError batchRenameErrorFrom(const SysError &error, const QString &name);
