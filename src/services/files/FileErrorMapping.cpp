/*
 * Turns a system error code into the error case the user sees, for renames, moves to the Trash,
 * transfers and batch renames, and into the reason text they carry. The item errors share one
 * template, while rename has a collision case of its own.
 */
#include "services/files/FileErrorMapping.h"

#include "model/operations/ErrorReason.h"
#include "services/logging/Log.h"

#include <cerrno>

namespace {

bool isPermissionDenied(int code)
{
    return code == EACCES || code == EPERM;
}

// Works for any Error type whose permissionDenied(item) and failed(item, reason) factories match.
// Delete, transfer and batch-rename errors all use it.
template<typename Error>
Error itemErrorFrom(const SysError &error, const QString &item)
{
    if (isPermissionDenied(error.code))
        return Error::permissionDenied(item);
    return Error::failed(item, reasonOf(error));
}

}  // namespace

LocalizedText reasonOf(const SysError &error)
{
    // The system's text is English whatever the interface language; the
    // user reads our own text, the log keeps the code and the system's words.
    if (!ErrorReason::isKnown(error.code))
        ML_LOG(LogCategory::fileSystem,
               QStringLiteral("error %1 shown as the generic reason: %2")
                   .arg(error.code)
                   .arg(QString::fromUtf8(error.what())),
               LogLevel::warn);
    return ErrorReason::of(error.code);
}

// The system error's reason comes in as the second argument, so an unknown code is logged here
// too.
LocalizedText reasonOf(const JournalFailure &failure)
{
    return LocalizedText::fromKey(
        QStringLiteral(QT_TRID_NOOP("error.reason.journalUnwritable")),
        {LocalizedText::verbatimText(failure.folder()), reasonOf(failure.error())});
}

RenameError renameErrorFrom(const SysError &error)
{
    // Only a rename reports an item in the way. The item mappers turn EEXIST into a failure with
    // the reason's text.
    if (error.code == EEXIST || error.code == ENOTEMPTY)
        return RenameError::collision();
    if (isPermissionDenied(error.code))
        return RenameError::permissionDenied();
    return RenameError::other(reasonOf(error));
}

DeleteError deleteErrorFrom(const SysError &error, const QString &path)
{
    return itemErrorFrom<DeleteError>(error, path);
}

TransferError transferErrorFrom(const SysError &error, const QString &name)
{
    return itemErrorFrom<TransferError>(error, name);
}

BatchRenameError batchRenameErrorFrom(const SysError &error, const QString &name)
{
    return itemErrorFrom<BatchRenameError>(error, name);
}
