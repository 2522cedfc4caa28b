#pragma once

#include "platform/files/Trash.h"

// The freedesktop.org Trash through QFile::moveToTrash, with two guards.
//
// Qt 6.4 reports success after "trashing" into `files/` and `info/` under the
// current working folder when the home trash cannot be set up, so the home
// trash folders are created first, and a result that does not lie in a trash
// folder is moved back and reported as a failure.
class LinuxTrash final : public Trash {
public:
    QString moveToTrash(const QString &path) override;
    void restore(const QString &trashedPath, const QString &originalPath) override;

    // Whether `path` is an item directly inside the `files` folder of a trash:
    // the home trash under `dataHome`, `<top>/.Trash-<uid>` or `<top>/.Trash/<uid>`.
    static bool isInsideTrash(const QString &path, const QString &dataHome, uint uid);
    // The `.trashinfo` record that belongs to a trashed item.
    static QString trashInfoPath(const QString &trashedPath);
};
