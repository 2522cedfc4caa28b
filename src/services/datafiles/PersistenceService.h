#pragma once

#include "model/lists/Bookmark.h"
#include "model/lists/Session.h"
#include "model/lists/VisitHistoryEntry.h"
#include "model/settings/AppSettings.h"
#include "model/settings/FolderSettings.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// Saves and loads the six data files. Everything runs on the caller's thread
// (the GUI thread) from start to end.
//
// A save throws PersistenceError when the folder cannot be made, the content
// cannot be encoded or the write fails; the file then keeps its previous
// content. A load never throws: a missing, unreadable or unusable file gives
// none, and the caller keeps its defaults.
class PersistenceService {
public:
    virtual ~PersistenceService() = default;

    virtual void saveAppSettings(const AppSettings &settings) = 0;
    virtual void saveBookmarks(const QList<Bookmark> &bookmarks) = 0;
    virtual void saveFolderSettings(const QMap<QString, FolderSettings> &folders) = 0;
    virtual void saveSession(const Session &session) = 0;
    virtual void saveTags(const QMap<QString, QString> &tags) = 0;
    virtual void saveVisitHistory(const QList<VisitHistoryEntry> &entries) = 0;

    virtual std::optional<AppSettings> loadAppSettings() = 0;
    virtual std::optional<QList<Bookmark>> loadBookmarks() = 0;
    virtual std::optional<QMap<QString, FolderSettings>> loadFolderSettings() = 0;
    virtual std::optional<Session> loadSession() = 0;
    virtual std::optional<QMap<QString, QString>> loadTags() = 0;
    virtual std::optional<QList<VisitHistoryEntry>> loadVisitHistory() = 0;
};
