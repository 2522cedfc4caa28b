/*
 * Tests FolderSettingsStore, TagStore and SessionStore against a fake persistence service and a
 * manually advanced scheduler, so saves happen only when the test moves the clock. The path stores
 * key entries by standardized path, follow renames and deletions of folders and their contents,
 * and notify through allChanged. The tag store also moves a generation counter on every real
 * change. SessionStore gathers quick snapshots into one write of the latest.
 */
#include "services/stores/FolderSettingsStore.h"
#include "services/stores/SessionStore.h"
#include "services/stores/TagStore.h"
#include "support/FakePersistenceService.h"
#include "support/LabeledRow.h"
#include "support/ManualScheduler.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Two settings that differ in every field, so a lookup that returns the wrong entry is caught.
const FolderSettings kBySize {std::nullopt, SortKey::size, SortDirection::descending, true};
const FolderSettings kByKind {QByteArray("layout"), SortKey::kind, SortDirection::ascending, false};

class PathStores : public testing::Test {
protected:
    // Counting allChanged per store lets each test tell a real change from a silent one.
    PathStores()
    {
        QObject::connect(&folders, &FolderSettingsStore::allChanged, [this] { ++folderChanges; });
        QObject::connect(&tags, &TagStore::allChanged, [this] { ++tagChanges; });
    }
    // One second is taken as long enough for any pending save to run; the result is the total
    // number of writes so far, not only the new ones.
    int savesAfterAWhile()
    {
        scheduler.advance(1s);
        return static_cast<int>(service.saves.size());
    }

    FakePersistenceService service;
    ManualScheduler scheduler;
    FolderSettingsStore folders {service, scheduler};
    TagStore tags {service, scheduler};
    int folderChanges = 0;
    int tagChanges = 0;
};

TEST_F(PathStores, FolderSettingsAreFoundUnderTheStandardizedPath)
{
    folders.setSettings(kBySize, "/x/y");
    // Lookup standardizes its argument too: "." segments and a trailing slash are ignored, and a
    // parent folder does not inherit a child's settings.
    EXPECT_EQ(folders.settingsForFolder("/x/./y/"), kBySize);
    EXPECT_EQ(folders.settingsForFolder("/x"), FolderSettings());
    EXPECT_EQ(folders.all().size(), 1);
}

TEST_F(PathStores, FolderSettingsMatchCanonicallyEquivalentSpellings)
{
    // "e" followed by a combining acute and the precomposed "é" name the same path for the store.
    folders.setAll({{"/cafe\u0301", kBySize}});
    EXPECT_EQ(folders.settingsForFolder("/caf\u00e9"), kBySize);
}

TEST_F(PathStores, SettingTheStoredValueStillNotifiesAndSaves)
{
    folders.setAll({{"/a", kBySize}});
    // setAll alone writes nothing.
    EXPECT_EQ(savesAfterAWhile(), 0);
    folderChanges = 0;
    // setSettings notifies and saves even when the value is unchanged.
    folders.setSettings(kBySize, "/a");
    EXPECT_EQ(folderChanges, 1);
    EXPECT_EQ(savesAfterAWhile(), 1);
    EXPECT_EQ(service.folderSettings, folders.all());
}

TEST_F(PathStores, RemapFollowsTheFolderAndItsInsidesOnceAndOnlyAtBoundaries)
{
    folders.setAll({{"/a", kBySize}, {"/a/b", kByKind}, {"/ab", FolderSettings()}});
    // "/ab" begins with "/a" but is not inside it, so only "/a" and "/a/b" move.
    folders.remapPaths({{"/a", "/z"}});
    EXPECT_EQ(folders.all(),
              (QMap<QString, FolderSettings> {
                  {"/z", kBySize}, {"/z/b", kByKind}, {"/ab", FolderSettings()}}));
    EXPECT_EQ(savesAfterAWhile(), 1);
}

TEST_F(PathStores, TheFirstApplicableMappingDecides)
{
    tags.setAll({{"/a/x/y", "red"}, {"/a/z", "blue"}});
    // Mappings are tried in order and the first that contains the path is used: "/a/x/y" matches
    // "/a/x" before "/a", so it becomes "/c/y".
    tags.remapPaths({{"/a/x", "/c"}, {"/a", "/b"}});
    EXPECT_EQ(tags.all(), (QMap<QString, QString> {{"/c/y", "red"}, {"/b/z", "blue"}}));
}

TEST_F(PathStores, AMovedItemWinsThePathItLandsOn)
{
    // Both orders of the keys: the outcome must not follow the map's order.
    tags.setAll({{"/a", "red"}, {"/b", "blue"}});
    // When the moved item lands on an existing key, the moved value replaces the one already
    // there, whichever key sorts first.
    tags.remapPaths({{"/b", "/a"}});
    EXPECT_EQ(tags.all(), (QMap<QString, QString> {{"/a", "blue"}}));
    tags.setAll({{"/a", "red"}, {"/b", "blue"}});
    tags.remapPaths({{"/a", "/b"}});
    EXPECT_EQ(tags.all(), (QMap<QString, QString> {{"/b", "red"}}));
}

TEST_F(PathStores, RemapsThatMatchNothingNeitherNotifyNorWrite)
{
    tags.setAll({{"/a", "red"}});
    tagChanges = 0;
    tags.remapPaths({{"/q", "/r"}});
    folders.remapPaths({{"/q", "/r"}});
    EXPECT_EQ(tagChanges, 0);
    EXPECT_EQ(savesAfterAWhile(), 0);
    // A mapping onto itself leaves the map as it was, yet it still counts as a match and saves
    // once.
    tags.remapPaths({{"/a", "/a"}});
    EXPECT_EQ(savesAfterAWhile(), 1);
}

TEST_F(PathStores, RemovePathsForgetsDeletedItemsAndTheirInsides)
{
    tags.setAll({{"/a", "red"}, {"/a/b", "red"}, {"/ab", "blue"}});
    // Removal works at path boundaries as remapping does: "/a/b" goes with "/a", but "/ab" stays.
    tags.removePaths({"/a"});
    EXPECT_EQ(tags.all(), (QMap<QString, QString> {{"/ab", "blue"}}));
    EXPECT_EQ(savesAfterAWhile(), 1);
    tags.removePaths({"/q"});
    EXPECT_EQ(savesAfterAWhile(), 1);
}

TEST_F(PathStores, RemoveTagUntagsEveryUse)
{
    tags.setAll({{"/1", "red"}, {"/2", "red"}, {"/3", "red"}, {"/4", "blue"}});
    EXPECT_EQ(tags.usageCount("red"), 3);
    tags.removeTag("red");
    EXPECT_EQ(tags.usageCount("red"), 0);
    EXPECT_EQ(tags.all(), (QMap<QString, QString> {{"/4", "blue"}}));
    EXPECT_EQ(savesAfterAWhile(), 1);
    tags.removeTag("green");
    EXPECT_EQ(savesAfterAWhile(), 1);
}

TEST_F(PathStores, ReplaceAllWithTheSameMapSavesWithoutNotifying)
{
    tags.setAll({{"/a", "red"}});
    tagChanges = 0;
    // replaceAll writes even an equal map but does not signal; tagID standardizes its argument, so
    // "/a/" finds "/a".
    tags.replaceAll({{"/a", "red"}});
    EXPECT_EQ(tagChanges, 0);
    EXPECT_EQ(savesAfterAWhile(), 1);
    EXPECT_EQ(tags.tagID("/a/"), QString("red"));
    EXPECT_EQ(tags.tagID("/b"), std::nullopt);
}

// Readers rebuild what they derived from the tags only when the generation
// moved: a change that leaves it alone would keep a stale grouping on screen.
TEST_F(PathStores, TheTagGenerationMovesWithEveryChangeAndOnlyThen)
{
    struct Step : LabeledRow {
        bool changes;
        std::function<void()> run;
    };
    const QMap<QString, QString> three {{"/a", "red"}, {"/a/b", "blue"}, {"/c", "red"}};
    const QMap<QString, QString> two {{"/a", "red"}, {"/a/b", "blue"}};
    const std::vector<Step> steps {
        {"setAll", true, [&] { tags.setAll(three); }},
        {"setAllSame", false, [&] { tags.setAll(three); }},
        {"replaceAll", true, [&] { tags.replaceAll(two); }},
        {"replaceAllSame", false, [&] { tags.replaceAll(two); }},
        {"removeTag", true, [&] { tags.removeTag("blue"); }},
        {"removeUnusedTag", false, [&] { tags.removeTag("green"); }},
        {"remapPaths", true,
         [&] {
             tags.remapPaths({{"/a", "/d"}});
         }},
        {"remapNothing", false,
         [&] {
             tags.remapPaths({{"/q", "/r"}});
         }},
        {"removePaths", true, [&] { tags.removePaths({"/d"}); }},
        {"removeNothing", false, [&] { tags.removePaths({"/q"}); }},
    };
    // Each step runs on what the previous one left, so "remapNothing" and "removeNothing" use
    // paths that are absent by then. A step must either move the generation and emit exactly one
    // allChanged, or do neither.
    for (const Step &step : steps) {
        SCOPED_TRACE(step.label);
        const quint64 before = tags.generation();
        tagChanges = 0;
        step.run();
        EXPECT_EQ(tags.generation() != before, step.changes);
        EXPECT_EQ(tagChanges, step.changes ? 1 : 0);
    }
}

TEST(SessionStoreTest, ThreeQuickSnapshotsWriteTheThirdOnce)
{
    FakePersistenceService service;
    ManualScheduler scheduler;
    SessionStore store(service, scheduler);
    // Three snapshots arrive within 300 ms, and the clock then passes a full second; only one
    // write follows, holding the third.
    for (qint64 index : {1, 2, 3}) {
        Session session;
        session.activeTabIndex = index;
        store.scheduleSave(session);
        scheduler.advance(100ms);
    }
    scheduler.advance(1s);
    EXPECT_EQ(service.saves, QStringList {"session.json"});
    EXPECT_EQ(service.session->activeTabIndex, 3);

    Session last;
    last.activeTabIndex = 9;
    // saveNow writes the given session at once and the pending one is never written, so advancing
    // the clock adds no third write.
    store.scheduleSave(Session());
    store.saveNow(last);
    scheduler.advance(1s);
    EXPECT_EQ(service.saves.size(), 2);
    EXPECT_EQ(service.session->activeTabIndex, 9);
}

}  // namespace
