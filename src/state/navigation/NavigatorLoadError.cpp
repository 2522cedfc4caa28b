#include "state/navigation/NavigatorLoadError.h"

#include "platform/files/SysError.h"

#include <cerrno>

NavigatorLoadError mapLoadError(const SysError &error)
{
    if (error.code == EACCES || error.code == EPERM)
        return NavigatorLoadError::permissionDenied();
    return NavigatorLoadError::other(error.localizedDescription());
}
