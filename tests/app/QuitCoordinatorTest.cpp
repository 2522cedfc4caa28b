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
#include "support/OtherFileSystem.h"

#include <QTest>

#include <vector>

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
    QuitCoordinator quit {scheduler, [this] { ++quits; }, [this] { return loaded; }};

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

// A move across file systems still runs when the quit is asked for: the quit
// waits for it, so that the item's new path reaches the tags, bookmarks,
// folder settings and session before their files are written; after a
// moment it says what it waits for, and asking again does not cut it short.
TEST_F(QuitCoordinatorTest, WaitsForARunningMoveSoThatItsNewPathsAreSaved)
{
    const std::unique_ptr<QTemporaryDir> other = otherFileSystemFolder();
    if (!other)
        GTEST_SKIP() << "no second file system on this machine";
    tree.addFile("src/album/a.jpg", "photo");
    const QString from = tree.path("src/album");
    const QString to = other->path() + QStringLiteral("/album");
    const FolderSettings bySize {std::nullopt, SortKey::size, SortDirection::descending, false};
    folderSettings.setAll({{from, bySize}});
    tags.setAll({{from, "red"}});
    const QUuid bookmark = QUuid::createUuid();
    bookmarks.setBookmarks({{bookmark, from, QDateTime(QDate(2001, 1, 1), QTime(), Qt::UTC)}});
    makeState({"src", "src/album"});
    SessionStore session {persistence, scheduler};
    loaded = {.appState = state.get(),
              .sessionStore = &session,
              .folderSettings = &folderSettings,
              .appSettings = &settings,
              .bookmarks = &bookmarks,
              .visitHistory = &visits,
              .tags = &tags,
              .fileOperations = &state->fileOperations()};
    std::vector<LocalizedText> notices;
    QObject::connect(&quit, &QuitCoordinator::waitingForFileWork,
                     [&](const LocalizedText &notice) { notices.push_back(notice); });

    fs.ops.holdCopies();
    // Whatever fails below, the worker is not left waiting for ever.
    struct OpenedAtTheEnd {
        FaultInjectingFileOps &ops;
        ~OpenedAtTheEnd() { ops.releaseCopies(); }
    } const opened {fs.ops};
    markInActive({"src/album"});
    std::optional<bool> moved;
    state->fileOperations().transferMarkedInBackground(
        TransferMode::move, other->path(), {},
        [&](const OperationOutcome &outcome) { moved = outcome.succeeded(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return fs.ops.isCopyHeld(); }, 10'000));

    quit.requestQuit();
    QCoreApplication::processEvents();
    EXPECT_TRUE(quit.isWaitingForFileWork());
    EXPECT_TRUE(notices.empty()) << "a short wait says nothing";
    scheduler.advance(QuitCoordinator::noticeDelay);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices.back(), LocalizedText::fromKey("quit.waiting.move"));
    quit.requestQuit();
    EXPECT_EQ(notices.size(), 2u) << "a second request only says it again";
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(dataFile("tags.json"), "missing");
    // The session manager's save is not held up by the wait.
    quit.requestFlush();
    EXPECT_NE(dataFile("tags.json"), "missing");
    EXPECT_TRUE(quit.isWaitingForFileWork());
    EXPECT_EQ(quits, 0);

    fs.ops.releaseCopies();
    ASSERT_TRUE(QTest::qWaitFor([&] { return quits == 1; }, 10'000));
    EXPECT_EQ(moved, true);
    EXPECT_FALSE(quit.isWaitingForFileWork());
    EXPECT_EQ(persistence.loadTags(), (QMap<QString, QString> {{to, "red"}}));
    EXPECT_EQ(persistence.loadFolderSettings(), (QMap<QString, FolderSettings> {{to, bySize}}));
    const std::optional<QList<Bookmark>> savedBookmarks = persistence.loadBookmarks();
    ASSERT_TRUE(savedBookmarks && savedBookmarks->size() == 1);
    EXPECT_EQ(savedBookmarks->front().url, to);
    const std::optional<Session> savedSession = persistence.loadSession();
    ASSERT_TRUE(savedSession && savedSession->tabs.size() == 2);
    EXPECT_EQ(savedSession->tabs.at(1).currentPath, to);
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
    QuitCoordinator quit {scheduler, [&] { ++quits; },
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
