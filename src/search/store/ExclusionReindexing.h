#pragma once

#include <QObject>
#include <QStringList>

class AppSettingsStore;
class FileSearchStore;

// Rebuilds the search index when the settings' noise exclusions change: a
// settings change that leaves the list as it was rebuilds nothing. Both
// objects must outlive this one. GUI thread.
class ExclusionReindexing final : public QObject {
    Q_OBJECT
public:
    ExclusionReindexing(AppSettingsStore &settings, FileSearchStore &store,
                        QObject *parent = nullptr);

private:
    void settingsChanged();

    AppSettingsStore &m_settings;
    FileSearchStore &m_store;
    QStringList m_exclusions;
};
