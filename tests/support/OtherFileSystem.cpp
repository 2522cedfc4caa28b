/*
 * Makes a temporary folder under /dev/shm and returns it only when stat puts it on another device
 * than QDir::tempPath(); otherwise null.
 */
#include "OtherFileSystem.h"

#include <QDir>

#include <sys/stat.h>

std::unique_ptr<QTemporaryDir> otherFileSystemFolder()
{
    auto dir = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/marrowlight-test-XXXXXX"));
    struct stat shm { };
    struct stat tmp { };
    if (!dir->isValid() || ::stat(dir->path().toUtf8().constData(), &shm) != 0
        || ::stat(QDir::tempPath().toUtf8().constData(), &tmp) != 0 || shm.st_dev == tmp.st_dev)
        return nullptr;
    return dir;
}
