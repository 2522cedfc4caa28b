#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Where the program keeps its files, each in a folder "marrowlight" of its
// XDG base folder:
// - config ($XDG_CONFIG_HOME, else ~/.config): settings, bookmarks, tags;
// - state ($XDG_STATE_HOME, else ~/.local/state): visit history, session,
//   folder settings, the journals of running file operations;
// - cache ($XDG_CACHE_HOME, else ~/.cache): the search index, which can be
//   rebuilt from the disks at any time.
// A base folder that is unset, empty or relative is ignored, as the XDG rules say.
struct DataFolders {
    QString config;
    QString state;
    QString cache;

    // The folders of this process's environment. Touches no disk.
    static DataFolders forEnvironment();
    // All three in one folder.
    static DataFolders inOne(const QString &folder);
    // "marrowlight" in `base`, or in the home folder's `fallback` when `base`
    // is none, empty or relative.
    static QString folderIn(const std::optional<QString> &base, const QString &fallback);

    // Every folder once.
    QStringList all() const;

    friend bool operator==(const DataFolders &, const DataFolders &) = default;
};
