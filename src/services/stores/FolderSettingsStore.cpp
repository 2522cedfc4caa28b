/*
 * Stores per-folder settings under path keys. Every entry point converts a folder path with
 * pathKey or withPathKeys before lookup, so different spellings that key alike share one entry.
 */
#include "services/stores/FolderSettingsStore.h"

#include "model/files/PathKeyedMap.h"

FolderSettingsStore::FolderSettingsStore(PersistenceService &service, Scheduler &scheduler,
                                         QObject *parent)
    : QObject(parent)
    , m_saver(service, scheduler)
{ }

void FolderSettingsStore::setAll(const QMap<QString, FolderSettings> &all)
{
    const QMap<QString, FolderSettings> keyed = withPathKeys(all);
    // The map is compared after rekeying, so a loaded map that differs only in key spelling emits
    // nothing.
    if (keyed == m_all)
        return;
    m_all = keyed;
    Q_EMIT allChanged(m_all);
}

FolderSettings FolderSettingsStore::settingsForFolder(const QString &folder) const
{
    // QMap::value gives a default-constructed FolderSettings when the key is absent.
    return m_all.value(pathKey(folder));
}

void FolderSettingsStore::setSettings(const FolderSettings &settings, const QString &folder)
{
    m_all.insert(pathKey(folder), settings);
    Q_EMIT allChanged(m_all);
    scheduleSave();
}

void FolderSettingsStore::remapPaths(const QList<PathMapping> &mappings)
{
    // When remappedPathKeys returns no map, nothing is assigned, signalled or saved.
    if (const auto remapped = remappedPathKeys(m_all, mappings)) {
        m_all = *remapped;
        Q_EMIT allChanged(m_all);
        scheduleSave();
    }
}

void FolderSettingsStore::scheduleSave()
{
    const QMap<QString, FolderSettings> copy = m_all;
    m_saver.schedule([copy](PersistenceService &service) { service.saveFolderSettings(copy); });
}

void FolderSettingsStore::saveNow()
{
    m_saver.saveNow([this](PersistenceService &service) { service.saveFolderSettings(m_all); });
}
