#include "state/navigation/NavigatorLoadError.h"

#include "model/files/Paths.h"
#include "model/operations/ErrorReason.h"
#include "platform/files/SysError.h"

#include <cerrno>

NavigatorLoadError mapLoadError(const SysError &error)
{
    if (error.code == EACCES || error.code == EPERM)
        return NavigatorLoadError::permissionDenied();
    return NavigatorLoadError::other(LocalizedText::fromKey(
        QStringLiteral(QT_TRID_NOOP("error.itemFailed")),
        {LocalizedText::verbatimText(lastPathComponent(error.path)), ErrorReason::of(error.code)}));
}
