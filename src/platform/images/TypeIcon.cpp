/*
 * Looks up a themed icon with two fallbacks and renders it as a square image.
 */
#include "platform/images/TypeIcon.h"

#include <QIcon>
#include <QMimeType>

QImage typeIcon(const QMimeType &type, int size)
{
    const QIcon icon
        = QIcon::fromTheme(type.iconName(),
                           QIcon::fromTheme(type.genericIconName(),
                                            QIcon::fromTheme(QStringLiteral("text-x-generic"))));
    return icon.pixmap(size, size).toImage();
}
