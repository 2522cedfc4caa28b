#include "views/common/FileTypeIcons.h"

#include <QHash>
#include <QMimeDatabase>

QIcon themedFileTypeIcon(const QString &name, bool isDirectory)
{
    static QHash<QString, QIcon> byKey;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString key
        = isDirectory ? QStringLiteral("/") : (dot < 0 ? QString() : name.mid(dot).toLower());
    const auto found = byKey.constFind(key);
    if (found != byKey.cend())
        return *found;
    static const QMimeDatabase mimes;
    const QMimeType type = isDirectory ? mimes.mimeTypeForName(QStringLiteral("inode/directory"))
                                       : mimes.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    byKey.insert(key, icon);
    return icon;
}
