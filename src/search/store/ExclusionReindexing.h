#pragma once

#include <QObject>
#include <QStringList>

class AppSettingsStore;
class FileSearchStore;

// Rebuilds the search index when the settings' noise exclusions change what
// they exclude: a settings change that leaves the rules as they were (the
// list unchanged, an empty or blank pattern added, the patterns reordered)
// rebuilds nothing. Both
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
