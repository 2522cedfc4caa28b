/*
 * Answers path questions for renames and moves: coverage by a set of folders, the parent, and
 * carrying a path through mappings. It also builds the list of previewable files and steps through
 * it with arrow keys.
 */
#include "model/files/PathMapping.h"

#include "model/files/Paths.h"

#include <algorithm>

bool isPathCovered(const QString &path, const QSet<QString> &folders, PathComparison comparison)
{
    if (folders.isEmpty() || path.isEmpty())
        return false;
    if (comparison == PathComparison::exact) {
        // Walks upward through parentPath: "/a/b" checks "/a/b", then "/a", then "/". The path
        // itself therefore counts as covered, and the loop ends when parentPath gives none.
        for (std::optional<QString> folder = path; folder; folder = parentPath(*folder)) {
            if (folders.contains(*folder))
                return true;
        }
        return false;
    }
    return std::any_of(folders.begin(), folders.end(), [&](const QString &folder) {
        return isPathUnder(path, folder, comparison);
    });
}

std::optional<QString> parentPath(const QString &path)
{
    if (path == QLatin1String("/"))
        return std::nullopt;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return std::nullopt;
    // "/a" gives "/" rather than an empty text.
    if (slash == 0)
        return QStringLiteral("/");
    return path.left(slash);
}

std::optional<QString> remappedPath(const QString &path, const QList<PathMapping> &mappings)
{
    for (const PathMapping &mapping : mappings) {
        if (textEquals(path, mapping.from))
            return mapping.to;
        if (isPathUnder(path, mapping.from, PathComparison::canonical)) {
            // Keep the bytes of the rest as listed; only a path that matched
            // through canonical equivalence is cut in its composed form.
            QString rest = path.startsWith(mapping.from) ? path.mid(mapping.from.size())
                                                         : nfc(path).mid(nfc(mapping.from).size());
            // With `from` "/", the path "/x" leaves rest "x", so the slash is restored here.
            if (!rest.startsWith(QLatin1Char('/')))
                rest.prepend(QLatin1Char('/'));  // `from` was the root
            // This avoids "//x" when the target is the root.
            return mapping.to == QLatin1String("/") ? rest : mapping.to + rest;
        }
    }
    return std::nullopt;
}

PreviewSelection previewItems(const QList<FileItem> &items,
                              const std::optional<QString> &selectedUrl)
{
    PreviewSelection result;
    for (const FileItem &item : items) {
        if (item.isDirectory)
            continue;
        // The `!result.index` test keeps the first item that matches.
        if (selectedUrl && !result.index && item.url == *selectedUrl)
            result.index = result.files.size();
        result.files.append(item);
    }
    return result;
}

std::optional<qsizetype> steppedPreviewIndex(quint16 keyCode, qsizetype current, qsizetype count)
{
    if (count <= 0)
        return std::nullopt;
    qsizetype next = 0;
    if (keyCode == kKeyCodeUpArrow)
        next = current - 1;
    else if (keyCode == kKeyCodeDownArrow)
        next = current + 1;
    else
        return std::nullopt;
    // Example: current 0, count 3 and Up gives -1, which yields none instead of wrapping around.
    if (next < 0 || next >= count)
        return std::nullopt;
    return next;
}
