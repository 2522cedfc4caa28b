#pragma once

#include <QTemporaryDir>

#include <memory>

// A fresh folder on another file system than the temporary folder (tmpfs at
// /dev/shm), or none where the machine has no such thing.
std::unique_ptr<QTemporaryDir> otherFileSystemFolder();
