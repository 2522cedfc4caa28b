/*
 * Tests SettingsTabStore over an INI-backed QSettings in a temporary tree. The checks cover tab 0
 * on first use with nothing written, survival across a new QSettings on the same file, a change
 * signal only when the value changes, and hand-written values read back as they are.
 */
#include "state/app/SettingsTabStore.h"
#include "support/TempTree.h"

#include <QSettings>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

class SettingsTabStoreTest : public testing::Test {
protected:
    TempTree tree;
    QString file = tree.path("defaults.ini");
    // Built after file and before store, by declaration order, since each member is built from the
    // one before it.
    QSettings defaults {file, QSettings::IniFormat};
    SettingsTabStore store {defaults};
};

TEST_F(SettingsTabStoreTest, FirstUseIsTheGeneralTab)
{
    EXPECT_EQ(store.selectedTab(), 0);
    EXPECT_FALSE(defaults.contains("settings.selectedTab"));
}

TEST_F(SettingsTabStoreTest, SelectionOutlivesTheProcessAndNotifiesOnlyOnChange)
{
    QSignalSpy changes(&store, &SettingsTabStore::selectedTabChanged);
    store.setSelectedTab(5);
    store.setSelectedTab(5);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.first().first().toInt(), 5);
    // Syncing writes the value to the INI file so the second QSettings can read it.
    defaults.sync();

    QSettings restarted(file, QSettings::IniFormat);
    EXPECT_EQ(SettingsTabStore(restarted).selectedTab(), 5);
}

TEST_F(SettingsTabStoreTest, StoringTheDefaultWritesItWithoutAChange)
{
    QSignalSpy changes(&store, &SettingsTabStore::selectedTabChanged);
    store.setSelectedTab(0);
    EXPECT_EQ(defaults.value("settings.selectedTab").toInt(), 0);
    EXPECT_TRUE(defaults.contains("settings.selectedTab"));
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(SettingsTabStoreTest, AValueWrittenByHandIsReadUnchanged)
{
    defaults.setValue("settings.selectedTab", 42);
    // The value is read back as stored, with no bound put on it.
    EXPECT_EQ(store.selectedTab(), 42);
}

}  // namespace
