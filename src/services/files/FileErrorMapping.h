#pragma once

#include "model/operations/BatchRenameError.h"
#include "model/operations/DeleteError.h"
#include "model/operations/RenameError.h"
#include "model/operations/TransferError.h"
#include "platform/files/SysError.h"
#include "services/files/JournalFailure.h"

// The only places where a system error becomes an error case the user sees.
// No permission (EACCES, EPERM) is `permissionDenied`; for a rename an item
// in the way (EEXIST, ENOTEMPTY) is `collision`; anything else carries the
// reason for the error code, a table text.

// The reason shown for `error`; a code without a text of its own gives the
// generic reason and is logged with the system's words.
LocalizedText reasonOf(const SysError &error);
// Why an operation stopped when its journal failed: the journal's folder
// (the program's state folder) and the reason for the system's error.
LocalizedText reasonOf(const JournalFailure &failure);

RenameError renameErrorFrom(const SysError &error);

// `path` is the item that failed to go to the Trash.
DeleteError deleteErrorFrom(const SysError &error, const QString &path);

// `name` is the item's name as the message shows it.
TransferError transferErrorFrom(const SysError &error, const QString &name);
BatchRenameError batchRenameErrorFrom(const SysError &error, const QString &name);
