/*
 * An in-memory PersistenceService. Every save goes through store, which may throw before anything
 * is recorded. Every load returns its matching optional as it stands, so loading a kind that was
 * never saved or set returns empty.
 */
#pragma once

#include "services/datafiles/PersistenceError.h"
#include "services/datafiles/PersistenceService.h"

#include <QStringList>

// Keeps what it is asked to save, in memory, and answers loads with what the
// test put there. `saves` lists the file of every save in order
// ("tags.json", ...); with `failSaves` set every save throws, with
// `failingFile` set the saves of that one file throw.
class FakePersistenceService final : public PersistenceService {
public:
    QStringList saves;
    bool failSaves = false;
    QString failingFile;

    // Each slot is empty until a save fills it or the test assigns it. The matching load returns
    // the slot's current contents.
    std::optional<AppSettings> appSettings;
    std::optional<QList<Bookmark>> bookmarks;
    std::optional<QMap<QString, FolderSettings>> folderSettings;
    std::optional<Session> session;
    std::optional<QMap<QString, QString>> tags;
    std::optional<QList<VisitHistoryEntry>> visitHistory;

    void saveAppSettings(const AppSettings &value) override
    {
        store("app-settings.json", appSettings, value);
    }
    void saveBookmarks(const QList<Bookmark> &value) override
    {
        store("bookmark.json", bookmarks, value);
    }
    void saveFolderSettings(const QMap<QString, FolderSettings> &value) override
    {
        store("folder-settings.json", folderSettings, value);
    }
    void saveSession(const Session &value) override { store("session.json", session, value); }
    void saveTags(const QMap<QString, QString> &value) override { store("tags.json", tags, value); }
    void saveVisitHistory(const QList<VisitHistoryEntry> &value) override
    {
        store("visit-history.json", visitHistory, value);
    }

    std::optional<AppSettings> loadAppSettings() override { return appSettings; }
    std::optional<QList<Bookmark>> loadBookmarks() override { return bookmarks; }
    std::optional<QMap<QString, FolderSettings>> loadFolderSettings() override
    {
        return folderSettings;
    }
    std::optional<Session> loadSession() override { return session; }
    std::optional<QMap<QString, QString>> loadTags() override { return tags; }
    std::optional<QList<VisitHistoryEntry>> loadVisitHistory() override { return visitHistory; }

private:
    // Shared by all six saves: the file name both selects the injected failure and is the entry
    // appended to saves.
    template<typename T>
    void store(const char *file, std::optional<T> &slot, const T &value)
    {
        // The failure check comes before any recording. A failed save therefore leaves both saves
        // and the slot untouched, and a test can check that the last successful value survived.
        if (failSaves || failingFile == QLatin1String(file))
            throw PersistenceError(
                QStringLiteral("write \"%1\": No space left on device").arg(QLatin1String(file)));
        // Recorded only after a save succeeds, so saves lists successful writes in call order.
        saves << QLatin1String(file);
        slot = value;
    }
};
