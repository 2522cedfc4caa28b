#include "model/files/Paths.h"

#include "model/basics/Text.h"

#include <QDir>

QString standardizedPath(const QString &path)
{
    if (path.isEmpty())
        return path;
    return QDir::cleanPath(path);
}

bool isPathUnder(const QString &path, const QString &folder)
{
    if (textEquals(path, folder))
        return true;
    if (folder == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    const QString p = nfc(path);
    const QString f = nfc(folder);
    return p.size() > f.size() && p.startsWith(f) && p.at(f.size()) == QLatin1Char('/');
}

QString lastPathComponent(const QString &path)
{
    if (path == QLatin1String("/"))
        return {};
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

QString appendingPathComponent(const QString &folder, const QString &name)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

QString urlPath(const QString &url)
{
    qsizetype end = url.size();
    while (end > 1 && url.at(end - 1) == QLatin1Char('/'))
        --end;
    return url.left(end);
}

QString urlLastPathComponent(const QString &url)
{
    const QString path = urlPath(url);
    return path == QLatin1String("/") ? path : lastPathComponent(path);
}
