#include "search/store/ExclusionReindexing.h"

#include "model/search/NoiseExclusionMatcher.h"
#include "model/settings/AppSettings.h"
#include "search/store/FileSearchStore.h"
#include "services/stores/AppSettingsStore.h"

#include <algorithm>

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

namespace {

// Whether two lists of patterns exclude the same items: the matcher skips
// empty and blank patterns and the order of the rules does not matter.
bool excludeAlike(const QStringList &a, const QStringList &b)
{
    const QList<NoiseExclusionMatcher::Rule> left = NoiseExclusionMatcher::compile(a);
    const QList<NoiseExclusionMatcher::Rule> right = NoiseExclusionMatcher::compile(b);
    const auto within = [](const QList<NoiseExclusionMatcher::Rule> &rules,
                           const QList<NoiseExclusionMatcher::Rule> &others) {
        return std::ranges::all_of(rules, [&](const auto &rule) { return others.contains(rule); });
    };
    return within(left, right) && within(right, left);
}

}  // namespace

void ExclusionReindexing::settingsChanged()
{
    const QStringList &exclusions = m_settings.settings().noiseExclusions;
    // A new empty row, a blank typed into it or a reordering leaves the
    // rules as they were: a rebuild would crawl every file for nothing.
    if (excludeAlike(exclusions, m_exclusions))
        return;
    m_exclusions = exclusions;
    m_store.reindex(exclusions);
}
