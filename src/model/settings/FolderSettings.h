#pragma once

#include "model/files/SortKey.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>

// The view settings of one folder; a folder without saved settings has the
// defaults below.
struct FolderSettings {
    // The file table's saved column layout; only the file table reads it.
    std::optional<QByteArray> columnLayout;
    SortKey sortKey = SortKey::name;
    SortDirection sortDirection = SortDirection::ascending;
    bool dotFilesVisible = false;

    friend bool operator==(const FolderSettings &, const FolderSettings &) = default;
};

// The content of "folder-settings.json": standardized folder path -> settings.
struct FolderSettingsStoreFile {
    qint64 schemaVersion = 1;
    QMap<QString, FolderSettings> folders;

    friend bool operator==(const FolderSettingsStoreFile &, const FolderSettingsStoreFile &)
        = default;
};
