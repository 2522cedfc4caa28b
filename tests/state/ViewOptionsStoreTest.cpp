/*
 * Tests the store that holds the view's group key, sort key, sort direction and schema version,
 * and writes them as JSON bytes under "viewOptions" in an INI settings file inside a temporary
 * folder. Each test builds a fresh store over that file, counts its optionsChanged signals and
 * drives readStored, setOptions, selectSort, the cycles and apply. It then compares the options in
 * memory with what loadStoredOptions decodes from the file. Together they show that every change
 * writes the whole record, that unreadable data gives the defaults without being overwritten, and
 * that the thumbnail row changes neither.
 */
#include "state/app/ViewOptionsStore.h"
#include "support/TempTree.h"

#include <QSettings>

#include <gtest/gtest.h>

namespace {

class ViewOptionsStoreTest : public testing::Test {
protected:
    ViewOptionsStoreTest()
    {
        // Counts every optionsChanged emission, so a test can check whether reading, applying or
        // toggling notified.
        QObject::connect(&store, &ViewOptionsStore::optionsChanged, [this] { ++notifications; });
    }

    QByteArray stored() { return defaults.value("viewOptions").toByteArray(); }
    // Besides the sort in memory, checks that the file decodes to the same full options, so each
    // checked change was also written.
    void expectOptions(SortKey key, SortDirection direction)
    {
        EXPECT_EQ(store.options().sortKey, key);
        EXPECT_EQ(store.options().sortDirection, direction);
        EXPECT_EQ(ViewOptionsStore::loadStoredOptions(defaults), store.options());
    }

    TempTree tree;
    // Members initialise in declaration order: the temporary folder exists before the settings
    // file is opened in it, and the settings exist before the store takes them.
    QSettings defaults {tree.path("defaults.ini"), QSettings::IniFormat};
    ViewOptionsStore store {defaults};
    int notifications = 0;
};

TEST_F(ViewOptionsStoreTest, ReloadWithNothingStoredWritesNothingAndTheFirstChangeWritesAll)
{
    store.readStored();
    EXPECT_EQ(store.options(), ViewOptions());
    EXPECT_FALSE(defaults.contains("viewOptions"));
    // From the default group, one cycle gives "tag", and the first write holds all four fields
    // with schema version 1.
    store.cycleGroup();
    EXPECT_EQ(stored(),
              QByteArray(R"({"groupKey":"tag","sortKey":"name",)"
                         R"("sortDirection":"ascending","schemaVersion":1})"));
}

TEST_F(ViewOptionsStoreTest, ReloadTakesStoredOptionsAndKeepsTheirVersion)
{
    // The record has no sort fields, so they take the defaults name and ascending; version 7 is
    // kept and written back on the next change.
    defaults.setValue("viewOptions", QByteArray(R"({"groupKey":"kind","schemaVersion":7})"));
    store.readStored();
    EXPECT_EQ(store.options(),
              (ViewOptions {GroupKey::kind, SortKey::name, SortDirection::ascending, 7}));
    EXPECT_EQ(notifications, 1);
    store.cycleSortKey();
    EXPECT_TRUE(stored().contains(R"("schemaVersion":7)"));
}

TEST_F(ViewOptionsStoreTest, UnreadableStoredOptionsGiveTheDefaultsAndStayStored)
{
    // "color" is not a group key, so reading falls back to the defaults, and the stored bytes are
    // left as they were.
    store.setOptions({GroupKey::tag, SortKey::size, SortDirection::descending, 1});
    const QByteArray bad(R"({"groupKey":"color","sortKey":"size"})");
    defaults.setValue("viewOptions", bad);
    store.readStored();
    EXPECT_EQ(store.options(), ViewOptions());
    EXPECT_EQ(stored(), bad);

    // A string value rather than bytes is not decoded at all.
    defaults.setValue("viewOptions", QString(R"({"groupKey":"kind"})"));  // text, not bytes
    EXPECT_EQ(ViewOptionsStore::loadStoredOptions(defaults), std::nullopt);
}

TEST_F(ViewOptionsStoreTest, SelectingTheCurrentSortReversesItAndANewOneStartsAscending)
{
    // The default sort is name ascending, so selecting name reverses it; after the third call it
    // is name descending, and size still starts ascending.
    store.selectSort(SortKey::name);
    expectOptions(SortKey::name, SortDirection::descending);
    store.selectSort(SortKey::name);
    expectOptions(SortKey::name, SortDirection::ascending);
    store.selectSort(SortKey::name);
    store.selectSort(SortKey::size);
    expectOptions(SortKey::size, SortDirection::ascending);
}

TEST_F(ViewOptionsStoreTest, CyclesWrapAndKeepTheDirection)
{
    // directory is the last group and kind the last sort key: both wrap around, to none and name,
    // and the direction stays descending.
    store.setOptions({GroupKey::directory, SortKey::kind, SortDirection::descending, 1});
    store.cycleGroup();
    EXPECT_EQ(store.options().groupKey, GroupKey::none);
    store.cycleSortKey();
    expectOptions(SortKey::name, SortDirection::descending);
}

TEST_F(ViewOptionsStoreTest, ApplyingRowsEditsAndWritesEvenWithoutChange)
{
    // The group is already none, yet applying it still notifies and writes. A new sort key resets
    // the direction to ascending, and applying the same key again reverses it.
    store.apply({GroupKey::none}, nullptr);
    EXPECT_EQ(notifications, 1);
    EXPECT_TRUE(defaults.contains("viewOptions"));
    store.apply({SortDirection::descending}, nullptr);
    store.apply({SortKey::dateModified}, nullptr);
    expectOptions(SortKey::dateModified, SortDirection::ascending);
    store.apply({SortKey::dateModified}, nullptr);
    expectOptions(SortKey::dateModified, SortDirection::descending);
}

TEST_F(ViewOptionsStoreTest, TheThumbnailRowOnlyTogglesThePanel)
{
    // Cycling first gives a stored record to compare against.
    store.cycleGroup();
    const QByteArray before = stored();
    const ViewOptions options = store.options();
    notifications = 0;
    int toggles = 0;
    store.apply({ViewOptionsRow::ThumbnailPanel {}}, [&] { ++toggles; });
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(notifications, 0);
    EXPECT_EQ(store.options(), options);
    EXPECT_EQ(stored(), before);
}

}  // namespace
