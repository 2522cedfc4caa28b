/*
 * Maps a SysError to a NavigatorLoadError: EACCES and EPERM become permissionDenied, and any other
 * code becomes `other`, carrying the path and code.
 */
#include "state/navigation/NavigatorLoadError.h"

#include "model/operations/ErrorReason.h"
#include "platform/files/SysError.h"

#include <cerrno>

NavigatorLoadError mapLoadError(const SysError &error)
{
    if (error.code == EACCES || error.code == EPERM)
        return NavigatorLoadError::permissionDenied();
    return NavigatorLoadError::other(ErrorReason::itemFailed(error.path, error.code));
}
