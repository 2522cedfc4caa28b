#pragma once

#include <QString>
#include <QStringList>

// Where the program keeps each data file under a home folder with the
// default XDG base folders: what the user chose (settings, bookmarks, tags)
// in ~/.config/marrowlight, what the user did (visit history, session,
// folder settings) in ~/.local/state/marrowlight.
namespace DataFilePlaces {

inline const QStringList kDataFiles {"app-settings.json",    "bookmark.json",
                                     "visit-history.json",   "tags.json",
                                     "folder-settings.json", "session.json"};

inline QString configFolderIn(const QString &home)
{
    return home + QStringLiteral("/.config/marrowlight");
}
inline QString stateFolderIn(const QString &home)
{
    return home + QStringLiteral("/.local/state/marrowlight");
}
inline QString cacheFolderIn(const QString &home)
{
    return home + QStringLiteral("/.cache/marrowlight");
}

// The folder of the data file `name` under `home`, and its path there.
inline QString folderOf(const QString &home, const QString &name)
{
    static const QStringList stateFiles {"visit-history.json", "folder-settings.json",
                                         "session.json"};
    return stateFiles.contains(name) ? stateFolderIn(home) : configFolderIn(home);
}
inline QString pathOf(const QString &home, const QString &name)
{
    return folderOf(home, name) + QLatin1Char('/') + name;
}

}  // namespace DataFilePlaces
