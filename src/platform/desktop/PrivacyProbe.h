#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Linux has no privacy grant that a settings page switches on; what keeps a
// file browser out of the user's folders there is a sandbox (Flatpak, Snap,
// AppArmor) or the folders' own permissions. The probe therefore asks the
// question the grant answers elsewhere: can this process list the home
// folder and the folders in it that hold the user's documents?

// How a folder answered an attempt to list it.
enum class FolderAccess {
    readable,  // opened and its first entry read
    missing,  // nothing (or no folder) at the path
    refused,  // there, but it could not be listed
};

// Opens the folder at `path` (following a symbolic link, as the browser
// does) and reads one entry.
FolderAccess folderAccess(const QString &path);

// The home folder, then its "Desktop", "Documents" and "Downloads".
QStringList privacyProbeFolders(const QString &home);

// Granted when the home folder is readable and each of the other probe
// folders is readable or absent: a machine without a Desktop folder has
// nothing withheld from it.
bool privacyProbe(const QString &home,
                  const std::function<FolderAccess(const QString &)> &access = folderAccess);
