#pragma once

#include "model/files/FileItem.h"
#include "model/files/Paths.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// The old and new standardized path of a renamed or moved item. Producers
// standardize; the functions here use the texts as they are.
struct PathMapping {
    QString from;
    QString to;

    friend bool operator==(const PathMapping &, const PathMapping &) = default;
};

// Whether `path` lies under any member of `folders` (isPathUnder). Exact
// comparison looks up `path` and each folder above it in the set, so it takes
// time in the depth of `path`, not the size of the set; it expects members
// without a trailing "/". Canonical comparison visits every member.
bool isPathCovered(const QString &path, const QSet<QString> &folders, PathComparison comparison);

// The parent folder's path: none for "/" and for a text without "/".
std::optional<QString> parentPath(const QString &path);

// `path` carried through the first mapping whose `from` it lies under; none
// when no mapping applies (the caller keeps the old path). The result is not
// mapped again.
std::optional<QString> remappedPath(const QString &path, const QList<PathMapping> &mappings);

struct PreviewSelection {
    QList<FileItem> files;  // the previewable items: every non-folder, in order
    std::optional<qsizetype> index;  // the selected file's position among them

    friend bool operator==(const PreviewSelection &, const PreviewSelection &) = default;
};

// The selected file is found by its exact path, as items are identified.
PreviewSelection previewItems(const QList<FileItem> &items,
                              const std::optional<QString> &selectedUrl);

// The legacy key codes of the arrow keys that step through a preview.
inline constexpr quint16 kKeyCodeUpArrow = 126;
inline constexpr quint16 kKeyCodeDownArrow = 125;

// The preview position after an Up or Down arrow; none at either end (no
// wrap-around) and for any other key.
std::optional<qsizetype> steppedPreviewIndex(quint16 keyCode, qsizetype current, qsizetype count);
