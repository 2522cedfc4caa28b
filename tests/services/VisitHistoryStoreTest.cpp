/*
 * Tests VisitHistoryStore, which keeps visited folders newest first, emits entriesChanged when the
 * list changes, and writes it to a persistence service after a delay counted on a ManualScheduler.
 * The fixture counts notifications, loads entries without counting them, and advances the clock
 * one second to count the saves so far. The tests check that several quick changes become a single
 * save, and that removing, remapping or restoring entries saves only when the list actually
 * changes, with paths that differ by a trailing slash treated as the same folder.
 */
#include "services/stores/VisitHistoryStore.h"
#include "support/FakePersistenceService.h"
#include "support/LabeledRow.h"
#include "support/ManualScheduler.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

class VisitHistoryStoreTest : public testing::Test {
protected:
    VisitHistoryStoreTest()
    {
        // Counts every entriesChanged from the store for the whole test.
        QObject::connect(&store, &VisitHistoryStore::entriesChanged, [this] { ++notifications; });
    }

    // setEntries schedules no save, as the zero count in RemapPathsWritesOnlyOnChange shows; the
    // notification count is reset so tests see only their own changes.
    void load(const QStringList &urls)
    {
        QList<VisitHistoryEntry> entries;
        for (const QString &url : urls)
            entries.append({url});
        store.setEntries(entries);
        notifications = 0;
    }
    QStringList urls() const
    {
        QStringList result;
        for (const VisitHistoryEntry &entry : store.entries())
            result << entry.url;
        return result;
    }
    int savesAfterAWhile()
    {
        // The count is cumulative over the test: advancing one second flushes any pending save,
        // and the total so far is returned.
        scheduler.advance(1s);
        return static_cast<int>(service.saves.size());
    }

    FakePersistenceService service;
    ManualScheduler scheduler;
    VisitHistoryStore store {service, scheduler};
    int notifications = 0;
};

TEST_F(VisitHistoryStoreTest, FiveQuickVisitsWriteOnceWithAllFive)
{
    VisitRecording &recording = store;
    // Five visits 100 ms apart fall within one delay, so they produce one save holding all five,
    // with /e, the newest, first.
    for (const char *folder : {"/a", "/b", "/c", "/d", "/e"}) {
        recording.recordVisit(folder);
        scheduler.advance(100ms);
    }
    EXPECT_EQ(savesAfterAWhile(), 1);
    ASSERT_TRUE(service.visitHistory);
    EXPECT_EQ(service.visitHistory->size(), 5);
    EXPECT_EQ(service.visitHistory->first().url, QString("/e"));
}

TEST_F(VisitHistoryStoreTest, RevisitingTheNewestFolderStillSaves)
{
    load({"/a"});
    // Visiting the newest folder leaves the list as it was, so there is no notification, yet a
    // save is still made.
    store.recordVisit("/a");
    EXPECT_EQ(notifications, 0);
    EXPECT_EQ(savesAfterAWhile(), 1);
}

TEST_F(VisitHistoryStoreTest, RemovePathsRelocatesAndWritesOnlyOnChange)
{
    load({"/a/b/c", "/x"});
    // Removing /a/b moves the entry below it, /a/b/c, up to /a.
    store.removePaths({"/a/b"});
    EXPECT_EQ(urls(), (QStringList {"/a", "/x"}));
    EXPECT_EQ(savesAfterAWhile(), 1);

    // /q matches nothing, so the count stays at 1.
    store.removePaths({"/q"});
    EXPECT_EQ(savesAfterAWhile(), 1);

    load({"/x", "/x/"});
    // /q matches nothing, but /x and /x/ collapse into one /x, a change that brings the count to
    // 2.
    store.removePaths({"/q"});
    EXPECT_EQ(urls(), QStringList {"/x"});
    EXPECT_EQ(savesAfterAWhile(), 2);
}

TEST_F(VisitHistoryStoreTest, RemapPathsWritesOnlyOnChange)
{
    load({"/a/b", "/c"});
    // No entry lies under /q: no notification and no save.
    store.remapPaths({{"/q", "/r"}});
    EXPECT_EQ(notifications, 0);
    EXPECT_EQ(savesAfterAWhile(), 0);
    // Each prefix is replaced: /a/b becomes /z/b.
    store.remapPaths({{"/a", "/z"}});
    EXPECT_EQ(urls(), (QStringList {"/z/b", "/c"}));
    EXPECT_EQ(savesAfterAWhile(), 1);
}

TEST_F(VisitHistoryStoreTest, RemoveEntryRemovesEveryEntryOfTheFolder)
{
    load({"/a", "/b", "/a/"});
    store.removeEntry("/q");
    EXPECT_EQ(savesAfterAWhile(), 0);
    // /a and /a/ are the same folder, so both go; /q above matched nothing and saved nothing.
    store.removeEntry("/a");
    EXPECT_EQ(urls(), QStringList {"/b"});
    EXPECT_EQ(savesAfterAWhile(), 1);
}

struct RestoreCase : LabeledRow {
    QString entry;
    qint64 index;
    QStringList expected;
};

class RestoreEntry
    : public VisitHistoryStoreTest
    , public testing::WithParamInterface<RestoreCase> { };

// The index is clamped to the list: 7 puts /r last and -2 puts it first; /c/ at 0 replaces /c, so
// the list keeps three entries.
TEST_P(RestoreEntry, PutsTheEntryBackAtItsClampedIndex)
{
    load({"/a", "/b", "/c"});
    store.restoreEntry({GetParam().entry}, GetParam().index);
    EXPECT_EQ(urls(), GetParam().expected);
    EXPECT_EQ(savesAfterAWhile(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Undo, RestoreEntry,
    testing::Values(RestoreCase {"pastTheEnd", "/r", 7, {"/a", "/b", "/c", "/r"}},
                    RestoreCase {"negative", "/r", -2, {"/r", "/a", "/b", "/c"}},
                    RestoreCase {"middle", "/r", 1, {"/a", "/r", "/b", "/c"}},
                    RestoreCase {"replacesANewerVisit", "/c/", 0, {"/c/", "/a", "/b"}}),
    rowName);

}  // namespace
