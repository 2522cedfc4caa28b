#include "platform/desktop/PrivacyProbe.h"

#include <QFile>

#include <cerrno>
#include <dirent.h>

#include <memory>

FolderAccess folderAccess(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    errno = 0;
    const std::unique_ptr<DIR, int (*)(DIR *)> folder(::opendir(native.constData()), ::closedir);
    if (!folder)
        return errno == ENOENT || errno == ENOTDIR ? FolderAccess::missing : FolderAccess::refused;
    // Some sandboxes let a folder be opened but not read.
    errno = 0;
    if (!::readdir(folder.get()) && errno != 0)
        return FolderAccess::refused;
    return FolderAccess::readable;
}

QStringList privacyProbeFolders(const QString &home)
{
    QStringList folders {home};
    for (const char *name : {"Desktop", "Documents", "Downloads"})
        folders << home + QLatin1Char('/') + QLatin1String(name);
    return folders;
}

bool privacyProbe(const QString &home, const std::function<FolderAccess(const QString &)> &access)
{
    const QStringList folders = privacyProbeFolders(home);
    if (access(folders.first()) != FolderAccess::readable)
        return false;
    return std::none_of(folders.cbegin() + 1, folders.cend(), [&](const QString &folder) {
        return access(folder) == FolderAccess::refused;
    });
}
