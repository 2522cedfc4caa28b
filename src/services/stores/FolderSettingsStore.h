#pragma once

#include "model/settings/FolderSettings.h"
#include "model/files/PathMapping.h"
#include "services/stores/StoreSaver.h"

#include <QMap>
#include <QObject>

// The view settings of single folders, keyed by path key (the standardized
// path, canonically composed), saved to "folder-settings.json" 0.5 s after a
// change. A folder without an entry has the default settings. GUI thread only.
class FolderSettingsStore final : public QObject {
    Q_OBJECT
public:
    FolderSettingsStore(PersistenceService &service, Scheduler &scheduler,
                        QObject *parent = nullptr);

    const QMap<QString, FolderSettings> &all() const { return m_all; }
    // Assigns from outside (the loaded file at start-up): no save;
    // allChanged only when the map differs.
    void setAll(const QMap<QString, FolderSettings> &all);

    // The folder's entry, or the defaults; adds nothing.
    FolderSettings settingsForFolder(const QString &folder) const;
    // Stores the folder's settings and saves; allChanged fires always, also
    // when the settings equal the stored ones.
    void setSettings(const FolderSettings &settings, const QString &folder);
    // Entries follow renamed and moved folders (see remappedPathKeys).
    void remapPaths(const QList<PathMapping> &mappings);

    void cancelPendingSave() { m_saver.cancel(); }
    // Cancels the pending save and writes the current map now (at quit).
    void saveNow();

Q_SIGNALS:
    void allChanged(const QMap<QString, FolderSettings> &all);

private:
    void scheduleSave();

    QMap<QString, FolderSettings> m_all;
    StoreSaver m_saver;
};
