#include "services/files/FileErrorMapping.h"

#include <cerrno>

namespace {

bool isPermissionDenied(int code)
{
    return code == EACCES || code == EPERM;
}

template<typename Error>
Error itemErrorFrom(const SysError &error, const QString &item)
{
    if (isPermissionDenied(error.code))
        return Error::permissionDenied(item);
    return Error::failed(item, error.text);
}

}  // namespace

RenameError renameErrorFrom(const SysError &error)
{
    if (error.code == EEXIST || error.code == ENOTEMPTY)
        return RenameError::collision();
    if (isPermissionDenied(error.code))
        return RenameError::permissionDenied();
    return RenameError::other(error.text);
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
