/*
 * Reads and writes the settings window's tab under one settings key, signalling only real changes.
 */
#include "state/app/SettingsTabStore.h"

#include <QSettings>

namespace {

const QString kKey = QStringLiteral("settings.selectedTab");

}  // namespace

SettingsTabStore::SettingsTabStore(QSettings &defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
{ }

int SettingsTabStore::selectedTab() const
{
    return m_defaults.value(kKey, 0).toInt();
}

void SettingsTabStore::setSelectedTab(int tab)
{
    // Compared before the write, since afterwards the stored value equals `tab`.
    const bool changed = tab != selectedTab();
    m_defaults.setValue(kKey, tab);
    if (changed)
        Q_EMIT selectedTabChanged(tab);
}
