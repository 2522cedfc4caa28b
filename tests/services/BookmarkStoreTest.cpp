/*
 * Tests BookmarkStore with fake persistence, a manual scheduler, a manual clock and sequential
 * UUIDs. add, remove, removeMissing and replaceAll notify through bookmarksChanged and schedule a
 * save of bookmark.json. setBookmarks loads a list without saving. showPopover is a separate flag
 * with its own change signal. The manual clock and sequential ids make timestamps and ids
 * predictable.
 */
#include "services/stores/BookmarkStore.h"
#include "support/FakePersistenceService.h"
#include "support/ManualClock.h"
#include "support/ManualScheduler.h"
#include "support/SequentialUuidSource.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

class BookmarkStoreTest : public testing::Test {
protected:
    BookmarkStoreTest()
    {
        QObject::connect(&store, &BookmarkStore::bookmarksChanged, [this] { ++notifications; });
    }

    // Returns the url of each bookmark in store order.
    QStringList paths() const
    {
        QStringList result;
        for (const Bookmark &b : store.bookmarks())
            result << b.url;
        return result;
    }

    FakePersistenceService service;
    ManualScheduler scheduler;
    ManualClock clock;
    SequentialUuidSource uuids;
    BookmarkStore store {service, scheduler, clock, uuids};
    int notifications = 0;
};

TEST_F(BookmarkStoreTest, AddKeepsOneBookmarkPerFolderAtTheEnd)
{
    store.add("/data/work");
    // Names the same folder as the first add, so it adds nothing and does not notify.
    store.add("/data/work/./");
    store.add("/data/work2");
    EXPECT_EQ(paths(), (QStringList {"/data/work", "/data/work2"}));
    EXPECT_EQ(notifications, 2);
    const Bookmark &first = store.bookmarks().first();
    // The id comes from the sequential source and the time from the manual clock.
    EXPECT_EQ(first.id, QUuid(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1));
    EXPECT_EQ(first.addedAt, clock.now());
    scheduler.advance(500ms);
    EXPECT_EQ(service.saves, QStringList {"bookmark.json"});
    EXPECT_EQ(service.bookmarks, store.bookmarks());
}

TEST_F(BookmarkStoreTest, RemovingAnUnknownIdStillNotifiesAndSaves)
{
    store.setBookmarks({{QUuid::createUuid(), "/a", clock.now()}});
    // Reset so that only remove's notification is counted.
    notifications = 0;
    // An id that matches nothing still notifies and schedules a save.
    store.remove(QUuid::createUuid());
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(paths(), QStringList {"/a"});
    scheduler.advance(500ms);
    EXPECT_EQ(service.saves, QStringList {"bookmark.json"});
}

TEST_F(BookmarkStoreTest, RemoveDropsEveryBookmarkWithTheId)
{
    const QUuid id = QUuid::createUuid();
    store.setBookmarks({{id, "/a", clock.now()},
                        {QUuid::createUuid(), "/b", clock.now()},
                        {id, "/c", clock.now()}});
    store.remove(id);
    EXPECT_EQ(paths(), QStringList {"/b"});
}

TEST_F(BookmarkStoreTest, RemoveMissingWritesOnlyWhenABookmarkWent)
{
    TempTree tree {{"here/", ""}, {"file.txt", "x"}};
    store.setBookmarks({{QUuid::createUuid(), tree.path("here"), clock.now()},
                        {QUuid::createUuid(), tree.path("file.txt"), clock.now()}});
    notifications = 0;
    // Both paths exist, so nothing is removed: the call notifies once but schedules no save.
    store.removeMissing();
    EXPECT_EQ(notifications, 1);
    scheduler.advance(1s);
    EXPECT_TRUE(service.saves.isEmpty());

    store.setBookmarks({{QUuid::createUuid(), tree.path("here"), clock.now()},
                        {QUuid::createUuid(), tree.path("gone"), clock.now()}});
    // "gone" does not exist, so its bookmark is dropped and a save follows.
    store.removeMissing();
    EXPECT_EQ(paths(), QStringList {tree.path("here")});
    scheduler.advance(1s);
    EXPECT_EQ(service.saves, QStringList {"bookmark.json"});
}

TEST_F(BookmarkStoreTest, ReplaceAllWithTheSameListDoesNothing)
{
    store.add("/a");
    scheduler.advance(1s);
    notifications = 0;
    // An equal list neither notifies nor saves, so the save count stays at the one from add.
    store.replaceAll(store.bookmarks());
    scheduler.advance(1s);
    EXPECT_EQ(notifications, 0);
    EXPECT_EQ(service.saves.size(), 1);

    QList<Bookmark> reordered = store.bookmarks();
    reordered.prepend({QUuid::createUuid(), "/b", clock.now()});
    // Prepending makes the list differ, so this notifies and leads to a second save.
    store.replaceAll(reordered);
    EXPECT_EQ(notifications, 1);
    scheduler.advance(1s);
    EXPECT_EQ(service.saves.size(), 2);
}

TEST_F(BookmarkStoreTest, LoadedListsAreNotSavedAndThePopoverFlagNotifiesOnChange)
{
    store.setBookmarks({{QUuid::createUuid(), "/a", clock.now()}});
    int flagChanges = 0;
    QObject::connect(&store, &BookmarkStore::showPopoverChanged, [&] { ++flagChanges; });
    store.setShowPopover(false);
    store.setShowPopover(true);
    store.setShowPopover(true);
    // Three calls give one signal. Only the switch from false to true changed the flag, so the
    // flag starts false.
    EXPECT_EQ(flagChanges, 1);
    scheduler.advance(1s);
    EXPECT_TRUE(service.saves.isEmpty());
}

}  // namespace
