// The start-up over the data folder: what each data file becomes, what is
// set aside, what the window state is restored to, and that nothing is
// written before the start-up has run.

#include "app/AppServices.h"
#include "app/QuitCoordinator.h"
#include "search/store/FileSearchStore.h"
#include "services/language/LanguageEnvironment.h"
#include "services/stores/AppSettingsStore.h"
#include "services/stores/BookmarkStore.h"
#include "services/stores/VisitHistoryStore.h"
#include "state/app/AppState.h"

#include "support/DataFilePlaces.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using DataFilePlaces::kDataFiles;

class AppServicesTest : public testing::Test {
protected:
    const QString home = QDir::homePath();
    const QString config = DataFilePlaces::configFolderIn(home);
    const QString state = DataFilePlaces::stateFolderIn(home);
    const QString cache = DataFilePlaces::cacheFolderIn(home);
    const QString legacy = home + "/.local/share/Marrowlight";

    void SetUp() override
    {
        removeDataFolders();
        QDir(legacy).removeRecursively();
        QDir(home + "/work").removeRecursively();
        QDir().mkpath(home + "/work/inner");
    }
    void TearDown() override { removeDataFolders(); }

    void removeDataFolders() const
    {
        for (const QString &folder : {config, state, cache})
            QDir(folder).removeRecursively();
    }

    QString placeOf(const QString &name) const { return DataFilePlaces::pathOf(home, name); }

    static void write(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray sessionWithTabs(const QStringList &folders, int active) const
    {
        QByteArray tabs;
        int n = 0;
        for (const QString &folder : folders) {
            if (!tabs.isEmpty())
                tabs += ',';
            tabs += QStringLiteral(R"({"id":"00000000-0000-0000-0000-00000000000%1",)"
                                   R"("currentPath":"%2","history":["%2"],"historyIndex":0,)"
                                   R"("scrollOffset":0,"isPinned":false})")
                        .arg(++n)
                        .arg(folder)
                        .toUtf8();
        }
        return R"({"schemaVersion":1,"tabs":[)" + tabs + R"(],"activeTabIndex":)"
            + QByteArray::number(active)
            + R"(,"helpPanelVisible":false,"thumbnailPanelVisible":true,"thumbnailPanelWidth":100})";
    }

    QStringList setAside(const QString &name) const
    {
        return QDir(DataFilePlaces::folderOf(home, name)).entryList({name + ".*"}, QDir::Files);
    }

    QString activeFolder(const AppServices &services) const
    {
        return services.appState().activeTab()->navigator().currentPath();
    }
};

TEST_F(AppServicesTest, AFreshHomeStartsWithDefaultsAndOneHomeTabShowingHelp)
{
    AppServices services;
    EXPECT_FALSE(services.isBootstrapped());
    services.bootstrap();
    ASSERT_TRUE(services.isBootstrapped());
    EXPECT_EQ(services.appState().tabCount(), 1);
    EXPECT_EQ(activeFolder(services), home);
    EXPECT_TRUE(services.appState().isHelpPanelVisible());
    EXPECT_FALSE(services.appState().isThumbnailPanelVisible());
    EXPECT_EQ(services.appState().thumbnailPanelWidth(), 280);
    EXPECT_TRUE(services.bookmarks().bookmarks().isEmpty());
    EXPECT_EQ(services.appSettings().settings().tagPalette.size(), 7);
    for (const QString &name : kDataFiles)
        EXPECT_FALSE(QFile::exists(placeOf(name))) << name.toStdString();
}

TEST_F(AppServicesTest, TheSavedSessionIsRestoredWithItsClamps)
{
    write(placeOf("session.json"), sessionWithTabs({home + "/work", home + "/work/inner"}, 7));
    AppServices services;
    services.bootstrap();
    ASSERT_EQ(services.appState().tabCount(), 2);
    EXPECT_EQ(services.appState().activeTabIndex(), 1);
    EXPECT_EQ(activeFolder(services), home + "/work/inner");
    EXPECT_FALSE(services.appState().isHelpPanelVisible());
    EXPECT_TRUE(services.appState().isThumbnailPanelVisible());
    EXPECT_EQ(services.appState().thumbnailPanelWidth(), 200);
}

TEST_F(AppServicesTest, AnEmptyOrRelativeSavedFolderOpensHomeNotTheWorkingFolder)
{
    const QString saved = QDir::currentPath();
    QDir::setCurrent(home + "/work");
    write(placeOf("session.json"), sessionWithTabs({"", "inner"}, 1));
    AppServices services;
    services.bootstrap();
    QDir::setCurrent(saved);
    ASSERT_EQ(services.appState().tabCount(), 2);
    for (qsizetype i = 0; i < 2; ++i)
        EXPECT_EQ(services.appState().tab(i).navigator().currentPath(), home);
}

TEST_F(AppServicesTest, UnusableFilesAreSetAsideAndGiveDefaults)
{
    write(placeOf("bookmark.json"), "not json");
    write(placeOf("session.json"),
          R"({"schemaVersion":2,"tabs":[],"activeTabIndex":0,)"
          R"("helpPanelVisible":false,"thumbnailPanelVisible":true,)"
          R"("thumbnailPanelWidth":300})");
    AppServices services;
    services.bootstrap();
    EXPECT_TRUE(services.bookmarks().bookmarks().isEmpty());
    ASSERT_EQ(setAside("bookmark.json").size(), 1);
    EXPECT_TRUE(setAside("bookmark.json").first().startsWith("bookmark.json.broken-"));
    ASSERT_EQ(setAside("session.json").size(), 1);
    EXPECT_TRUE(setAside("session.json").first().startsWith("session.json.unknown-version-"));
    EXPECT_TRUE(services.appState().isHelpPanelVisible());
    EXPECT_FALSE(services.appState().isThumbnailPanelVisible());
}

TEST_F(AppServicesTest, LegacyFilesAreCopiedOnlyWhereMissingAndLoadedAtOnce)
{
    write(legacy + "/session.json", sessionWithTabs({home + "/work"}, 0));
    write(legacy + "/app-settings.json", R"({"schemaVersion":1,"settings":{"language":"ja"}})");
    write(placeOf("app-settings.json"), R"({"schemaVersion":1,"settings":{"language":"en"}})");
    AppServices services;
    services.bootstrap();
    EXPECT_EQ(activeFolder(services), home + "/work");
    EXPECT_EQ(services.appSettings().settings().language, AppLanguage::en);
}

TEST_F(AppServicesTest, TheSavedLanguageChoosesTheTexts)
{
    write(placeOf("app-settings.json"), R"({"schemaVersion":1,"settings":{"language":"ja"}})");
    AppServices services;
    services.bootstrap();
    EXPECT_EQ(services.language().bundle(),
              LanguageEnvironment::bundleForLanguage(AppLanguage::ja));
}

TEST_F(AppServicesTest, AQuitBeforeTheStartUpWritesNothingAndAfterItWritesEveryFile)
{
    AppServices services;
    services.quit().requestFlush();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !services.quit().isFlushing(); }, 10'000));
    for (const QString &folder : {config, state, cache})
        EXPECT_FALSE(QDir(folder).exists()) << folder.toStdString();

    services.bootstrap();
    services.startFileSearch();
    services.quit().requestFlush();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !services.quit().isFlushing(); }, 10'000));
    for (const QString &name : kDataFiles) {
        QFile file(placeOf(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_TRUE(QJsonDocument::fromJson(file.readAll()).isObject()) << name.toStdString();
    }
}

TEST_F(AppServicesTest, AnIndexDatabaseThatCannotBeOpenedLeavesTheSearchWorking)
{
    // A folder where the database file belongs cannot be opened as one.
    QDir().mkpath(cache + "/search-index.sqlite/blocked");
    write(home + "/work/inner/needle-report.txt", "x");
    AppServices services;
    services.bootstrap();
    services.startFileSearch();
    FileSearchStore &search = services.fileSearch();
    // A query typed while the start-up crawl runs is answered from what it
    // has reached so far; this one asks the finished index.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return search.buildState() == FileSearchStore::BuildState::ready(); }, 60'000));
    search.setQuery("needle-report");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const auto &hits = search.results();
            return std::any_of(hits.begin(), hits.end(), [](const SearchHit &hit) {
                return hit.url.endsWith("/needle-report.txt");
            });
        },
        60'000));
}

}  // namespace
