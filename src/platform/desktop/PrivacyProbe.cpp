/*
 * Checks whether this process can list the home folder and its Desktop, Documents and Downloads.
 * folderAccess tries one folder, and privacyProbe combines the answers for the list that
 * privacyProbeFolders builds.
 */
#include "platform/desktop/PrivacyProbe.h"

#include "platform/files/FolderEntries.h"
#include "platform/files/OpenFolder.h"

#include <QFile>

#include <cerrno>

FolderAccess folderAccess(const QString &path)
{
    const OpenFolder folder = OpenFolder::open(QFile::encodeName(path), OpenFolder::Link::follow);
    if (!folder.isOpen()) {
        // Only "nothing there" errors count as missing; any other failure to open, such as a
        // permission error, counts as refused.
        return folder.error() == ENOENT || folder.error() == ENOTDIR ? FolderAccess::missing
                                                                     : FolderAccess::refused;
    }
    // Some sandboxes let a folder be opened but not read.
    FolderEntries entries(folder);
    entries.next();
    return entries.error() != 0 ? FolderAccess::refused : FolderAccess::readable;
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
    // Home must be readable; the other folders only must not be refused, so a missing Downloads
    // and a readable Documents still give true.
    if (access(folders.first()) != FolderAccess::readable)
        return false;
    return std::none_of(folders.cbegin() + 1, folders.cend(), [&](const QString &folder) {
        return access(folder) == FolderAccess::refused;
    });
}
