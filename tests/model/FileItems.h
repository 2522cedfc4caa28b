/*
 * Builds file and folder items for tests, and gives GoogleTest readable printers for file items,
 * groups, path mappings and transfer operations, which it then uses in failure messages in place
 * of raw bytes.
 */
#pragma once

// Small builders for folder entries and readable file values in test
// failure messages.

#include "model/files/FileGroup.h"
#include "model/files/FileItem.h"
#include "model/files/PathMapping.h"
#include "model/files/Paths.h"
#include "model/operations/TransferOperation.h"

#include <QList>

#include <ostream>

// A plain file: the name is the path's last component, it is not a directory, the fourth field is
// 0, the fifth is empty, and the kind is "Plain Text" unless one is given.
inline FileItem fileAt(const QString &path, const QString &kind = "Plain Text")
{
    return FileItem {path, lastPathComponent(path), false, 0, std::nullopt, kind};
}

// A folder leaves both of those fields empty and has the kind "Folder".
inline FileItem folderAt(const QString &path)
{
    return FileItem {path, lastPathComponent(path), true, std::nullopt, std::nullopt, "Folder"};
}

inline void PrintTo(const FileItem &item, std::ostream *out)
{
    *out << (item.isDirectory ? "folder " : "file ") << item.url.toStdString() << " ("
         << item.kind.toStdString() << ')';
}

inline void PrintTo(const FileGroup &group, std::ostream *out)
{
    *out << group.id.toStdString() << " [";
    // Prints names only, comma-separated with no separator before the first: group "g" holding a
    // and b prints "g [a, b]".
    for (qsizetype i = 0; i < group.items.size(); ++i)
        *out << (i ? ", " : "") << group.items.at(i).name.toStdString();
    *out << ']';
}

inline void PrintTo(const PathMapping &mapping, std::ostream *out)
{
    *out << mapping.from.toStdString() << " -> " << mapping.to.toStdString();
}

inline void PrintTo(const TransferOperation &operation, std::ostream *out)
{
    *out << operation.source.toStdString() << " -> " << operation.destination.toStdString()
         << (operation.overwriteExisting ? " (overwrite)" : "");
}
