// The quit sequence: one flush of every data file in a fixed order, then the
// quit; nothing before the stores are loaded; one flush at a time.

#include "app/QuitCoordinator.h"
#include "services/stores/AppSettingsStore.h"
#include "services/stores/BookmarkStore.h"
#include "services/stores/FolderSettingsStore.h"
#include "services/stores/SessionStore.h"
#include "services/stores/TagStore.h"
#include "services/stores/VisitHistoryStore.h"
#include "state/AppStateFixture.h"
#include "support/FakePersistenceService.h"

#include <QTest>

namespace {

class QuitCoordinatorTest : public AppStateTest {
protected:
    FakePersistenceService files;
    SessionStore sessionStore {files, scheduler};
    FolderSettingsStore fakeFolders {files, scheduler};
    AppSettingsStore fakeSettings {files, scheduler};
    SequentialUuidSource ids;
    BookmarkStore fakeBookmarks {files, scheduler, clock, ids};
    VisitHistoryStore fakeVisits {files, scheduler};
    TagStore fakeTags {files, scheduler};
    int quits = 0;
    // What the start-up has loaded; nothing until handOver.
    QuitCoordinator::Stores loaded;
    QuitCoordinator quit {[this] { ++quits; }, [this] { return loaded; }};

    void handOver()
    {
        makeState({""});
        loaded = {state.get(),    &sessionStore, &fakeFolders, &fakeSettings,
                  &fakeBookmarks, &fakeVisits,   &fakeTags};
    }
};

const QStringList kOrder {"session.json",  "folder-settings.json", "app-settings.json",
                          "bookmark.json", "visit-history.json",   "tags.json"};

TEST_F(QuitCoordinatorTest, WritesEveryFileInOrderThenQuitsOnce)
{
    handOver();
    quit.requestQuit();
    ASSERT_TRUE(QTest::qWaitFor([&] { return quits == 1; }, 5000));
    EXPECT_EQ(files.saves, kOrder);
    quit.requestQuit();
    QCoreApplication::processEvents();
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(files.saves, kOrder);
}

TEST_F(QuitCoordinatorTest, APendingDebouncedSaveIsReplacedByTheFlush)
{
    handOver();
    fakeSettings.setMarkGlyph(QStringLiteral("*"));
    quit.requestQuit();
    ASSERT_TRUE(QTest::qWaitFor([&] { return quits == 1; }, 5000));
    afterTheDebounce();
    EXPECT_EQ(files.saves.count("app-settings.json"), 1);
    ASSERT_TRUE(files.appSettings);
    EXPECT_EQ(files.appSettings->markGlyph(), QStringLiteral("*"));
}

TEST_F(QuitCoordinatorTest, AFailingFileDoesNotStopTheOthersNorTheQuit)
{
    handOver();
    files.failingFile = QStringLiteral("bookmark.json");
    quit.requestQuit();
    ASSERT_TRUE(QTest::qWaitFor([&] { return quits == 1; }, 5000));
    QStringList expected = kOrder;
    expected.removeAll(QStringLiteral("bookmark.json"));
    EXPECT_EQ(files.saves, expected);
}

TEST_F(QuitCoordinatorTest, BeforeTheStartUpNothingIsSaved)
{
    quit.requestQuit();
    ASSERT_TRUE(QTest::qWaitFor([&] { return quits == 1; }, 5000));
    EXPECT_TRUE(files.saves.isEmpty());
}

TEST_F(QuitCoordinatorTest, AFlushWithoutQuitCanBeFollowedByTheQuit)
{
    handOver();
    quit.requestFlush();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !quit.isFlushing(); }, 5000));
    EXPECT_EQ(quits, 0);
    quit.requestQuit();
    ASSERT_TRUE(QTest::qWaitFor([&] { return quits == 1; }, 5000));
    EXPECT_EQ(files.saves, kOrder + kOrder);
}

// A file that could not be read at start-up is not overwritten by the quit:
// the one persistence service of the data folder refuses it.
TEST(QuitUnreadableFileTest, AFileThatCouldNotBeReadIsNotOverwritten)
{
    TempTree data;
    // A folder where the file should be: it cannot be read, and the quit
    // must not replace it.
    data.addFolder(QStringLiteral("tags.json"));
    data.addFile(QStringLiteral("tags.json/keep"), "precious");
    ManualClock clock;
    SequentialUuidSource uuids;
    DefaultPersistenceService persistence {data.root(), clock, uuids};
    ManualScheduler scheduler;
    TagStore tags {persistence, scheduler};
    if (const auto loaded = persistence.loadTags())
        tags.setAll(*loaded);
    int quits = 0;
    QuitCoordinator quit {[&] { ++quits; },
                          [&] {
                              QuitCoordinator::Stores stores;
                              stores.tags = &tags;
                              return stores;
                          }};
    quit.requestQuit();
    ASSERT_TRUE(QTest::qWaitFor([&] { return quits == 1; }, 5000));
    EXPECT_EQ(data.read(QStringLiteral("tags.json/keep")), "precious");
}

}  // namespace
