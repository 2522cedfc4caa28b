#pragma once

#include <QFile>

#include <memory>

// Opens `path` for reading only when it is a regular file (symbolic links
// followed). A named pipe, device or socket is never opened: opening a pipe
// can block or release a waiting writer, and opening a device can act on it.
// The type is checked before the open and again on the opened descriptor,
// and the open itself cannot block, so a file swapped in between is refused
// too. Null when the path is no regular file or cannot be opened.
std::unique_ptr<QFile> openRegularFile(const QString &path);

class QMimeType;

// The type of something that is not opened: a folder, pipe, device or socket
// by its kind (inode/...), anything else by its name.
QMimeType mimeTypeWithoutOpening(const QString &path);
