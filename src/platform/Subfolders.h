#pragma once

#include <QByteArray>
#include <QList>

#include <optional>
#include <sys/types.h>

// Small steps of a walk over folders by their native (byte) paths.

// The device id of the file system the folder `path` lies on; none when
// `path` is missing or not a folder. A symbolic link is followed only when
// `followLink` is set.
std::optional<dev_t> folderDevice(const QByteArray &path, bool followLink);

// The names (raw bytes) of the folders directly inside `path`, symbolic
// links to folders not counted; empty when it cannot be read.
QList<QByteArray> subfolderNames(const QByteArray &path);
