#pragma once

#include "model/basics/Clock.h"
#include "model/basics/UuidSource.h"
#include "services/datafiles/DataFileIO.h"
#include "services/datafiles/DataFolders.h"
#include "services/datafiles/PersistenceService.h"
#include "services/datafiles/UnsavedDataFile.h"

#include <QSet>

#include <functional>
#include <memory>

// The data files in their folders (DataFolders): settings, bookmarks and tags
// in the config folder, visit history, session and folder settings in the
// state folder.
//
// Writes go through "." + name + ".tmp-" + UUID in the same folder, flushed to
// the disk, then renamed over the file and the folder flushed: a process
// killed at any moment leaves the old or the new file, never a torn one. A
// file that is a symbolic link is written where the link leads (the
// temporary file beside the target), so the link stays. Loading a file first
// removes the temporary files of its name that a killed write left behind
// (loads run at start-up only, before any save).
//
// A file that cannot be used is never lost. One that does not decode is moved
// aside as name + ".broken-" + stamp, one of a newer version as name +
// ".unknown-version-" + stamp (stamp: the UTC time as 2026-01-02T03-04-05Z);
// when the move fails it is copied there instead. When it can be neither
// moved nor copied, or cannot be read at all and cannot be moved, this object
// refuses every later save of that file, so quitting cannot overwrite what
// could not be read. A wrapper without its payload counts as not decoding
// (it would read as empty and be overwritten with nothing). A file over
// 64 MB, far more than any data file holds, is moved aside unread as name +
// ".too-large-" + stamp, or else refused for the run; it is never copied.
// Use one object per data folder for loads and saves alike, since that
// refusal lives in it.
class DefaultPersistenceService final : public PersistenceService {
public:
    // Uses the system's file calls.
    DefaultPersistenceService(DataFolders folders, Clock &clock, UuidSource &uuids);
    // Every file in the one folder `baseURL`.
    DefaultPersistenceService(QString baseURL, Clock &clock, UuidSource &uuids);
    DefaultPersistenceService(DataFolders folders, Clock &clock, UuidSource &uuids, DataFileIO &io);
    DefaultPersistenceService(QString baseURL, Clock &clock, UuidSource &uuids, DataFileIO &io);
    ~DefaultPersistenceService() override;

    // The data folder of this process: "marrowlight" in $XDG_CONFIG_HOME, or
    // in ~/.config when that is unset, empty or relative. Touches no disk.
    static QString defaultBaseURL();
    static QString baseURLForConfigHome(const std::optional<QString> &configHome);
    // Where older versions kept three of the files: "Marrowlight" in
    // $XDG_DATA_HOME, or in ~/.local/share when that is unset, empty or relative.
    static QString defaultLegacyFolder();

    // The config folder.
    const QString &baseURL() const { return m_folders.config; }
    const DataFolders &folders() const { return m_folders; }

    void saveAppSettings(const AppSettings &settings) override;
    void saveBookmarks(const QList<Bookmark> &bookmarks) override;
    void saveFolderSettings(const QMap<QString, FolderSettings> &folders) override;
    void saveSession(const Session &session) override;
    void saveTags(const QMap<QString, QString> &tags) override;
    void saveVisitHistory(const QList<VisitHistoryEntry> &entries) override;

    std::optional<AppSettings> loadAppSettings() override;
    std::optional<QList<Bookmark>> loadBookmarks() override;
    std::optional<QMap<QString, FolderSettings>> loadFolderSettings() override;
    std::optional<Session> loadSession() override;
    std::optional<QMap<QString, QString>> loadTags() override;
    std::optional<QList<VisitHistoryEntry>> loadVisitHistory() override;

    // Creates the config folder and its parents. Throws PersistenceError.
    void ensureDirectory();
    // Replaces `target` with `bytes` as described above. Throws
    // PersistenceError; the target then keeps its previous content.
    void writeAtomically(const QByteArray &bytes, const QString &target);
    // Sets `file` aside under its name + "." + reason + "-" + stamp: moved, or
    // copied when it cannot be moved. Returns whether either worked; logs.
    bool quarantine(const QString &file, const QString &reason);
    // Copies "session.json", "folder-settings.json" and "app-settings.json"
    // from the legacy folder (none: defaultLegacyFolder()) into the data
    // folder where they exist there and are missing here. Never fails.
    void migrateLegacyFiles(const std::optional<QString> &legacyFolder = std::nullopt);
    // Moves visit history, session and folder settings from `oldFolder`
    // (where they all lived with the settings) to the state folder, each only
    // when nothing of its name is there yet. Never fails; logs each move.
    void moveFromOldPlace(const QString &oldFolder);
    // Moves the files `names` from `from` to `to` as one group, once: only
    // when each is in `from` or missing there, and none is in `to` yet. A
    // move across file systems copies, then removes. A symbolic link is
    // moved as a link to the same file (a relative one rewritten for `to`),
    // or else stays. Never fails; logs.
    void moveOnce(const QStringList &names, const QString &from, const QString &to);
    // Takes the group's and others' permissions from the data folders and
    // the files in them (0700 and 0600 at most). Never fails; logs.
    void makePrivate();

    // The files whose saves this object refuses, in the order the loads
    // found them, each once.
    QList<UnsavedDataFile> unsavedFiles() const { return m_unsaved; }

private:
    void save(const QString &name, const std::function<QByteArray()> &encode);
    // Decodes the named file with `decode`, which returns the file's version;
    // a wrapper must hold its payload under `payloadKey`. Returns false when
    // the file is missing or was unusable.
    bool load(const QString &name, std::optional<QLatin1String> payloadKey,
              const std::function<qint64(const QByteArray &)> &decode);
    template<typename File>
    std::optional<File> loadFile(const QString &name, std::optional<QLatin1String> payloadKey,
                                 File (*decode)(const QByteArray &));
    // `file` + "." + reason + "-" + stamp.
    QString asidePath(const QString &file, const QString &reason) const;
    // Moves a file too large to be a data file aside without reading it, or
    // else keeps it untouched.
    void setAsideUnread(const QString &file, const QString &name, qint64 size);
    // Removes the temporary files that killed writes of `file` left beside
    // it (or beside the file its symbolic link leads to); logs each.
    void removeLeftoverTemporaryFiles(const QString &file);
    // Refuses the saves of `name` for the rest of the run, and logs `why`.
    void keepUntouched(const QString &name, UnsavedDataFile::Reason reason, const QString &why);
    // The folder that holds the data file `name`, and its path there.
    const QString &folderFor(const QString &name) const;
    QString pathOf(const QString &name) const;

    DataFolders m_folders;
    Clock &m_clock;
    UuidSource &m_uuids;
    std::unique_ptr<DataFileIO> m_ownIO;
    DataFileIO &m_io;
    // Names of files this run must not overwrite, and those files with why.
    QSet<QString> m_untouchable;
    QList<UnsavedDataFile> m_unsaved;
};
