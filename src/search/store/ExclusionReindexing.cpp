#include "search/store/ExclusionReindexing.h"

#include "model/search/NoiseExclusionMatcher.h"
#include "model/settings/AppSettings.h"
#include "search/store/FileSearchStore.h"
#include "services/stores/AppSettingsStore.h"

ExclusionReindexing::ExclusionReindexing(AppSettingsStore &settings, FileSearchStore &store,
                                         QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_store(store)
    , m_exclusions(settings.settings().noiseExclusions)
{
    connect(&m_settings, &AppSettingsStore::settingsChanged, this,
            &ExclusionReindexing::settingsChanged);
}

void ExclusionReindexing::settingsChanged()
{
    const QStringList &exclusions = m_settings.settings().noiseExclusions;
    // A new empty row, a blank typed into it or a reordering leaves the
    // rules as they were: a rebuild would crawl every file for nothing.
    if (NoiseExclusionMatcher::excludeAlike(exclusions, m_exclusions))
        return;
    m_exclusions = exclusions;
    m_store.reindex(exclusions);
}
