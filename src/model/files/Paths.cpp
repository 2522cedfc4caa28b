/*
 * Text-level helpers for slash-separated paths: cleaning, testing containment exactly or
 * canonically, and taking or adding the last component.
 */
#include "model/files/Paths.h"

#include "model/basics/Text.h"

#include <QDir>

QString standardizedPath(const QString &path)
{
    if (path.isEmpty())
        return path;
    // cleanPath collapses repeated slashes, "." and "..", and drops a trailing slash. Empty text
    // is returned without cleaning.
    return QDir::cleanPath(path);
}

namespace {

QStringView withoutTrailingSlashes(QStringView path)
{
    // The size > 1 test keeps a lone "/" intact.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

bool isExactlyUnder(QStringView path, QStringView folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    path = withoutTrailingSlashes(path);
    folder = withoutTrailingSlashes(folder);
    if (folder == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    // The boundary check makes "/ab" not count as under "/a", while "/a" itself counts as under
    // "/a".
    return path.startsWith(folder)
        && (path.size() == folder.size() || path.at(folder.size()) == QLatin1Char('/'));
}

}  // namespace

bool isPathUnder(const QString &path, const QString &folder, PathComparison comparison)
{
    switch (comparison) {
    case PathComparison::exact:
        return isExactlyUnder(path, folder);
    case PathComparison::canonical:
        // Both texts are usually composed already; the exact test then
        // answers without normalising anything.
        return isExactlyUnder(path, folder) || isExactlyUnder(nfc(path), nfc(folder));
    }
    // Reached only for a value outside the two enumerators.
    return false;
}

QString lastPathComponent(const QString &path)
{
    if (path == QLatin1String("/"))
        return {};
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // "/a/b" gives "b"; a text without "/" is returned whole; "/a/" gives empty text.
    return slash < 0 ? path : path.mid(slash + 1);
}

QString appendingPathComponent(const QString &folder, const QString &name)
{
    // A folder ending in "/", such as the root, gets no second slash.
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

QString urlPath(const QString &url)
{
    qsizetype end = url.size();
    // Strips trailing slashes but stops at one character, so "/" stays "/".
    while (end > 1 && url.at(end - 1) == QLatin1Char('/'))
        --end;
    return url.left(end);
}

QString urlLastPathComponent(const QString &url)
{
    const QString path = urlPath(url);
    // For the root this returns "/" where lastPathComponent would give empty text.
    return path == QLatin1String("/") ? path : lastPathComponent(path);
}
