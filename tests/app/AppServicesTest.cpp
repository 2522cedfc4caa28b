// The start-up over the data folder: what each data file becomes, what is
// set aside, what the window state is restored to, and that nothing is
// written before the start-up has run.

#include "app/AppServices.h"
#include "app/AppShellView.h"
#include "app/MainWindow.h"
#include "app/QuitCoordinator.h"
#include "app/StartedApp.h"
#include "model/datafiles/LargestDataFile.h"
#include "platform/files/LinuxTrash.h"
#include "platform/preview/PreviewWindow.h"
#include "search/store/FileSearchStore.h"
#include "services/desktop/QuickLookPreviewController.h"
#include "services/files/JournalSlotFile.h"
#include "services/language/DefaultTagNames.h"
#include "services/language/LanguageEnvironment.h"
#include "services/language/ProcessLanguage.h"
#include "services/stores/AppSettingsStore.h"
#include "services/stores/BookmarkStore.h"
#include "services/stores/VisitHistoryStore.h"
#include "state/app/AppState.h"
#include "views/settings/SettingsView.h"

#include "support/DataFilePlaces.h"
#include "support/HomeFolders.h"
#include "support/LabeledRow.h"
#include "support/MountNamespace.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QMessageBox>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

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

    // The record of a copy of work/report over work/inner/report, cut off
    // during its copy: the old version still in place (to be trashed), the
    // copy's hidden name holding part of the new one.
    OperationJournalRecord replacingCopyOfReport() const
    {
        write(home + "/work/report", "new");
        write(home + "/work/inner/report", "old");
        write(home + "/work/inner/.report.tmp", "ne");
        OperationJournalRecord record;
        record.started = QDateTime::currentDateTimeUtc();
        record.items.append(JournalItem {home + "/work/report",
                                         home + "/work/inner/report",
                                         home + "/work/inner/.report.tmp",
                                         {},
                                         {},
                                         true});
        return record;
    }

    // Stores the settings with only the interface language chosen ("ja").
    void chooseLanguage(const char *language) const
    {
        write(placeOf("app-settings.json"),
              QStringLiteral(R"({"schemaVersion":1,"settings":{"language":"%1"}})")
                  .arg(QString::fromLatin1(language))
                  .toUtf8());
    }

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

    QString activeFolder(const StartedApp &started) const
    {
        return started.appState().activeTab()->navigator().currentPath();
    }
};

TEST_F(AppServicesTest, AFreshHomeStartsWithDefaultsAndOneHomeTabShowingHelp)
{
    AppServices services;
    EXPECT_EQ(services.started(), nullptr);
    StartedApp &started = services.start();
    ASSERT_EQ(services.started(), &started);
    EXPECT_EQ(&services.start(), &started);
    EXPECT_EQ(started.appState().tabCount(), 1);
    EXPECT_EQ(activeFolder(started), home);
    EXPECT_TRUE(started.appState().isHelpPanelVisible());
    EXPECT_FALSE(started.appState().isThumbnailPanelVisible());
    EXPECT_EQ(started.appState().thumbnailPanelWidth(), 280);
    EXPECT_TRUE(services.environment().bookmarks.bookmarks().isEmpty());
    EXPECT_EQ(services.environment().appSettings.settings().tagPalette.size(), 7);
    for (const QString &name : kDataFiles)
        EXPECT_FALSE(QFile::exists(placeOf(name))) << name.toStdString();
}

// The language chosen in the settings window is stored as the preferred
// list; the next start runs in it whatever the system's locale says.
TEST_F(AppServicesTest, TheStoredLanguageSetsLocaleQtTextsAndTables)
{
    const QByteArray previousLang = qgetenv("LANG");
    qputenv("LANG", "C.UTF-8");
    const QLocale previousLocale;
    QSettings().setValue(ProcessLanguage::preferredLanguagesKey(), QStringList {"ja"});
    {
        AppServices services;
        services.start();
        EXPECT_EQ(QLocale().language(), QLocale::Japanese);
        ASSERT_NE(services.processLanguage().qtTranslator(), nullptr);
        EXPECT_NE(QCoreApplication::translate("QLineEdit", "&Undo"), "&Undo");
        // What Qt's table lacks comes from ours: the folder chooser's type.
        EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder"), "フォルダ");
        EXPECT_EQ(services.environment().language.count("addressbar.itemCount.one",
                                                        "addressbar.itemCount.other", 3),
                  "3 項目");
        const QList<TagPaletteEntry> &palette
            = services.environment().appSettings.settings().tagPalette;
        ASSERT_FALSE(palette.isEmpty());
        EXPECT_EQ(shownTagName(palette.first(), services.environment().language), "赤")
            << "the default tags are named in the interface language";
    }
    {
        // A palette an older version stored after a first start in English:
        // the default colour's English name follows the language, the
        // user's own name stays.
        write(placeOf("app-settings.json"),
              R"({"schemaVersion":1,"settings":{"tagPalette":[)"
              R"({"id":"red","name":"Red","colorHex":"#FF3B30"},)"
              R"({"id":"blue","name":"Azure","colorHex":"#007AFF"}]}})");
        AppServices services;
        services.start();
        const QList<TagPaletteEntry> &palette
            = services.environment().appSettings.settings().tagPalette;
        ASSERT_EQ(palette.size(), 2);
        EXPECT_EQ(shownTagName(palette.at(0), services.environment().language), "赤");
        EXPECT_EQ(shownTagName(palette.at(1), services.environment().language), "Azure");
    }
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Undo"), "&Undo");
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder"), "Folder");
    QSettings().remove(ProcessLanguage::preferredLanguagesKey());
    QLocale::setDefault(previousLocale);
    qputenv("LANG", previousLang);
}

TEST_F(AppServicesTest, TheSavedSessionIsRestoredWithItsClamps)
{
    write(placeOf("session.json"), sessionWithTabs({home + "/work", home + "/work/inner"}, 7));
    AppServices services;
    StartedApp &started = services.start();
    ASSERT_EQ(started.appState().tabCount(), 2);
    EXPECT_EQ(started.appState().activeTabIndex(), 1);
    EXPECT_EQ(activeFolder(started), home + "/work/inner");
    EXPECT_FALSE(started.appState().isHelpPanelVisible());
    EXPECT_TRUE(started.appState().isThumbnailPanelVisible());
    EXPECT_EQ(started.appState().thumbnailPanelWidth(), 200);
}

TEST_F(AppServicesTest, AnEmptyOrRelativeSavedFolderOpensHomeNotTheWorkingFolder)
{
    const QString saved = QDir::currentPath();
    QDir::setCurrent(home + "/work");
    write(placeOf("session.json"), sessionWithTabs({"", "inner"}, 1));
    AppServices services;
    StartedApp &started = services.start();
    QDir::setCurrent(saved);
    ASSERT_EQ(started.appState().tabCount(), 2);
    for (qsizetype i = 0; i < 2; ++i)
        EXPECT_EQ(started.appState().tab(i).navigator().currentPath(), home);
}

TEST_F(AppServicesTest, UnusableFilesAreSetAsideAndGiveDefaults)
{
    write(placeOf("bookmark.json"), "not json");
    write(placeOf("session.json"),
          R"({"schemaVersion":2,"tabs":[],"activeTabIndex":0,)"
          R"("helpPanelVisible":false,"thumbnailPanelVisible":true,)"
          R"("thumbnailPanelWidth":300})");
    AppServices services;
    StartedApp &started = services.start();
    EXPECT_TRUE(services.environment().bookmarks.bookmarks().isEmpty());
    ASSERT_EQ(setAside("bookmark.json").size(), 1);
    EXPECT_TRUE(setAside("bookmark.json").first().startsWith("bookmark.json.broken-"));
    ASSERT_EQ(setAside("session.json").size(), 1);
    EXPECT_TRUE(setAside("session.json").first().startsWith("session.json.unknown-version-"));
    EXPECT_TRUE(started.appState().isHelpPanelVisible());
    EXPECT_FALSE(started.appState().isThumbnailPanelVisible());
}

// Session and history kept by a dotfile manager as relative links beside
// the settings, where older versions kept them: the start moves them to the
// state folder still leading to the user's files, reads them, and the quit
// writes those files.
TEST_F(AppServicesTest, LinkedSessionAndHistoryAreReadAndSavedAfterTheirMove)
{
    const QString dotfiles = home + "/dotfiles";
    write(dotfiles + "/session.json", sessionWithTabs({home + "/work/inner"}, 0));
    write(dotfiles + "/visit-history.json",
          R"({"schemaVersion":1,"entries":[{"url":"file:\/\/)" + home.toUtf8()
              + R"(\/work\/inner\/"}]})");
    QDir().mkpath(config);
    for (const QString name : {"session.json", "visit-history.json"})
        ASSERT_TRUE(QFile::link("../../dotfiles/" + name, config + "/" + name));

    {
        AppServices services;
        StartedApp &started = services.start();
        EXPECT_EQ(activeFolder(started), home + "/work/inner");
        ASSERT_FALSE(services.environment().visitHistory.entries().isEmpty());
        EXPECT_EQ(services.environment().visitHistory.entries().first().identity(),
                  home + "/work/inner");
        started.appState().activeTab()->navigator().navigate(home + "/work");
        services.quit().requestFlush();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !services.quit().isFlushing(); }, 10'000));
    }
    for (const QString name : {"session.json", "visit-history.json"}) {
        EXPECT_TRUE(QFileInfo(state + "/" + name).isSymLink()) << name.toStdString();
        EXPECT_FALSE(QFileInfo::exists(config + "/" + name)) << name.toStdString();
    }
    QFile saved(dotfiles + "/session.json");
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains(QString(home + "/work\"").replace("/", "\\/").toUtf8()));
    QDir(dotfiles).removeRecursively();
}

TEST_F(AppServicesTest, LegacyFilesAreCopiedOnlyWhereMissingAndLoadedAtOnce)
{
    write(legacy + "/session.json", sessionWithTabs({home + "/work"}, 0));
    write(legacy + "/app-settings.json", R"({"schemaVersion":1,"settings":{"language":"ja"}})");
    write(placeOf("app-settings.json"), R"({"schemaVersion":1,"settings":{"language":"en"}})");
    AppServices services;
    StartedApp &started = services.start();
    EXPECT_EQ(activeFolder(started), home + "/work");
    EXPECT_EQ(services.environment().appSettings.settings().language, AppLanguage::en);
}

TEST_F(AppServicesTest, TheSavedLanguageChoosesTheTexts)
{
    write(placeOf("app-settings.json"), R"({"schemaVersion":1,"settings":{"language":"ja"}})");
    AppServices services;
    services.start();
    EXPECT_EQ(services.environment().language.bundle(),
              LanguageEnvironment::bundleForLanguage(AppLanguage::ja));
}

// A copy cut off by a kill leaves its hidden copies behind; the next start
// removes them and says how many, counted as each language counts.
struct SweepNoticeCase : LabeledRow {
    const char *language;
    int items;
    const char *ending;
};

class StartUpNotice
    : public AppServicesTest
    , public testing::WithParamInterface<SweepNoticeCase> { };

TEST_P(StartUpNotice, CountsTheSettledItems)
{
    chooseLanguage(GetParam().language);
    OperationJournalRecord record;
    record.started = QDateTime::currentDateTimeUtc();
    for (int n = 1; n <= GetParam().items; ++n) {
        const QString name = QStringLiteral("item%1").arg(n);
        write(home + "/work/" + name, "x");
        write(home + "/work/inner/." + name + ".tmp", "x");
        record.items.append(JournalItem {home + "/work/" + name, home + "/work/inner/" + name,
                                         home + "/work/inner/." + name + ".tmp"});
    }
    QDir().mkpath(state);
    JournalSlotFile::create(state + "/operation-1.journal").record(record);

    AppServices services;
    services.start();
    const QString notice = services.takeStartupNotice();
    EXPECT_TRUE(notice.endsWith(QString::fromUtf8(GetParam().ending))) << notice.toStdString();
    EXPECT_FALSE(QFile::exists(home + "/work/inner/.item1.tmp"));
    EXPECT_TRUE(services.takeStartupNotice().isEmpty()) << "said once";
}

INSTANTIATE_TEST_SUITE_P(
    Languages, StartUpNotice,
    testing::Values(
        SweepNoticeCase {"englishOne", "en", 1, "completed or undone (1 item)."},
        SweepNoticeCase {"englishTwo", "en", 2, "completed or undone (2 items)."},
        SweepNoticeCase {"japaneseOne", "ja", 1, "完了するか元に戻しました（1 項目）。"},
        SweepNoticeCase {"japaneseTwo", "ja", 2, "完了するか元に戻しました（2 項目）。"}),
    rowName);

// A data file that can be neither read nor set aside is never written over;
// the user is told once which it is and why their changes to it are lost,
// in the interface language.
struct UnsavedNoticeCase : LabeledRow {
    const char *language;
    QStringList fragments;
};

class UnsavedFileNotice
    : public AppServicesTest
    , public testing::WithParamInterface<UnsavedNoticeCase> { };

TEST_P(UnsavedFileNotice, NamesTheFileAndWhy)
{
    chooseLanguage(GetParam().language);
    // A folder where the bookmarks belong: neither read nor moved aside.
    write(placeOf("bookmark.json") + "/mine", "keep");

    AppServices services;
    services.start();
    const QString notice = services.takeStartupNotice();
    EXPECT_TRUE(notice.contains(placeOf("bookmark.json") + "\n")) << notice.toStdString();
    for (const QString &fragment : GetParam().fragments)
        EXPECT_TRUE(notice.contains(fragment)) << notice.toStdString();
    EXPECT_TRUE(services.takeStartupNotice().isEmpty()) << "said once";
}

INSTANTIATE_TEST_SUITE_P(Languages, UnsavedFileNotice,
                         testing::Values(UnsavedNoticeCase {"english",
                                                            "en",
                                                            {"not saving your changes to this file",
                                                             "(a folder, for example)."}},
                                         UnsavedNoticeCase {
                                             "japanese",
                                             "ja",
                                             {"次のファイルには今回の変更を保存しません：",
                                              "ではないもの（フォルダなど）があります。"}}),
                         rowName);

// The window shows the one notice of the start-up: a journal too large to
// be one, set aside unread, and a data file whose saves are refused.
TEST_F(AppServicesTest, TheWindowShowsWhatTheStartSetAsideAndWillNotSave)
{
    const QString journal = state + "/operation-6F9619FF-8B86-D011-B42D-00C04FC964FF.journal";
    write(journal, "");
    ASSERT_TRUE(QFile::resize(journal, kLargestDataFile + 1));  // sparse: nothing to read
    write(placeOf("tags.json") + "/mine", "keep");

    AppServices services;
    services.start();
    QWidget window;
    window.show();
    services.showStartupNotice(&window);
    QMessageBox *box = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (box = window.findChild<QMessageBox *>()); }));
    const QStringList aside = QDir(state).entryList({"operation-*.journal.too-large-*"});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(QFileInfo(state + "/" + aside.first()).size(), kLargestDataFile + 1);
    EXPECT_FALSE(QFile::exists(journal));
    EXPECT_TRUE(box->text().contains(state + "/" + aside.first())) << box->text().toStdString();
    EXPECT_TRUE(box->text().contains(placeOf("tags.json") + "\n")) << box->text().toStdString();
    box->close();
}

// A start that settled nothing and kept something says only what it kept,
// not that no item was finished or undone.
TEST_F(AppServicesTest, ANoticeOfWhatWasKeptAloneCountsNothingSettled)
{
    chooseLanguage("en");
    const QString journal = state + "/operation-6F9619FF-8B86-D011-B42D-00C04FC964FF.journal";
    write(journal, "");
    ASSERT_TRUE(QFile::resize(journal, kLargestDataFile + 1));

    AppServices services;
    services.start();
    const QString notice = services.takeStartupNotice();
    EXPECT_TRUE(notice.startsWith("A file operation was interrupted the last time Marrowlight "
                                  "ran. These were left as they are:\n"))
        << notice.toStdString();
    EXPECT_TRUE(notice.contains(".journal.too-large-")) << notice.toStdString();
}

// A copy that replaces sends the item in the way to the Trash first; cut off
// during its copy, the next start puts that item back, and when it cannot
// the notice says where things are instead of counting it as undone.
struct ReplacedNoticeCase : LabeledRow {
    const char *language;
    bool inTrash;  // the replaced item is still in the Trash
    const char *says;  // the notice holds this
};

class ReplacedItemNotice
    : public AppServicesTest
    , public testing::WithParamInterface<ReplacedNoticeCase> { };

TEST_P(ReplacedItemNotice, SaysWhatIsWhere)
{
    const ReplacedNoticeCase &row = GetParam();
    chooseLanguage(row.language);
    const QString destination = home + "/work/inner/report";
    const OperationJournalRecord record = replacingCopyOfReport();
    const QString trashed = LinuxTrash().moveToTrash(destination).path;
    if (!row.inTrash) {
        ASSERT_TRUE(QFile::remove(trashed) && QFile::remove(LinuxTrash::trashInfoPath(trashed)));
    }
    QDir().mkpath(state);
    JournalSlotFile::create(state + "/operation-1.journal").record(record);

    AppServices services;
    services.start();
    const QString notice = services.takeStartupNotice();
    EXPECT_TRUE(notice.contains(QString::fromUtf8(row.says))) << notice.toStdString();
    EXPECT_FALSE(QFile::exists(home + "/work/inner/.report.tmp"));
    if (row.inTrash) {
        QFile back(destination);
        ASSERT_TRUE(back.open(QIODevice::ReadOnly));
        EXPECT_EQ(back.readAll(), "old");
    } else {
        EXPECT_TRUE(notice.contains(destination)) << notice.toStdString();
        EXPECT_TRUE(notice.contains(QString::fromUtf8(std::string_view(row.language) == "en"
                                                          ? "left as they are:\n"
                                                          : "そのままにしてあります：\n")
                                    + destination))
            << notice.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Languages, ReplacedItemNotice,
    testing::Values(
        ReplacedNoticeCase {"englishPutBack", "en", true, "completed or undone (2 items)."},
        ReplacedNoticeCase {"englishNotFound", "en", false,
                            ": neither the original item nor its replacement is there, and the "
                            "original item wasn’t found in the Trash."},
        ReplacedNoticeCase {"japaneseNotFound", "ja", false,
                            "元の項目はゴミ箱にも見つかりませんでした。"}),
    rowName);

// A replacing copy cut off during its copy, met by a start whose state
// folder is mounted read-only: its journal opens only for reading. The old
// item comes back all the same, the partial copy goes, and the journal,
// which cannot be removed, is kept and named in the notice once.
TEST_F(AppServicesTest, ACutOffCopyIsSettledFromAReadOnlyStateFolder)
{
    const QString destination = home + "/work/inner/report";
    const OperationJournalRecord record = replacingCopyOfReport();
    QDir().mkpath(state);
    JournalSlotFile::create(state + "/operation-1.journal").record(record);
    LinuxTrash().moveToTrash(destination);
    expectPassesInMountNamespace("mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\"",
                                 {state, home}, "AppServicesInAReadOnlyStateFolder.*");
}

TEST(AppServicesInAReadOnlyStateFolder, SettlesWhatTheDiskAllowsAndKeepsTheJournal)
{
    if (!insideMountNamespace())
        GTEST_SKIP() << "runs inside ACutOffCopyIsSettledFromAReadOnlyStateFolder";
    const QString state = mountNamespaceArguments().value(0);
    const QString journal = state + "/operation-1.journal";
    // The home the journal was written in, not this run's own.
    const QString home = mountNamespaceArguments().value(1);
    pointHomeFoldersAt(home);
    ASSERT_FALSE(QFile(state + "/probe").open(QIODevice::WriteOnly)) << "not mounted read-only";

    AppServices services;
    services.start();
    const QString notice = services.takeStartupNotice();

    QFile back(home + "/work/inner/report");
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), "old");
    EXPECT_FALSE(QFile::exists(home + "/work/inner/.report.tmp"));
    EXPECT_TRUE(QFile::exists(journal));
    EXPECT_TRUE(notice.contains(journal
                                + ": the record of the interrupted operation couldn’t be "
                                  "removed. Its work is done and won’t be repeated; "
                                  "Marrowlight will remove the record on a later start."))
        << notice.toStdString();

    // Settled in full: the next start has nothing new to say of it.
    AppServices next;
    next.start();
    EXPECT_FALSE(next.takeStartupNotice().contains(journal));
    EXPECT_TRUE(QFile::exists(journal));
}

// The preview window is built before the start-up sets the language: its
// sizes still read in the language chosen then.
TEST_F(AppServicesTest, ThePreviewWindowCountsBytesInTheChosenLanguage)
{
    write(placeOf("app-settings.json"), R"({"schemaVersion":1,"settings":{"language":"ja"}})");
    const QString file = home + "/work/one.bin";
    write(file, QByteArray(1, '\0'));
    AppServices services;
    services.start();
    auto *window = dynamic_cast<PreviewWindow *>(services.environment().previewPanel);
    ASSERT_NE(window, nullptr);
    QuickLookPreviewController controller(*window);
    controller.present({FileItem {file, "one.bin", false, 1, std::nullopt, {}}}, 0, {}, {});
    ASSERT_EQ(window->content().kind, PreviewContent::Kind::facts);
    EXPECT_EQ(window->content().facts.value(2), "1 バイト");
}

TEST_F(AppServicesTest, AQuitBeforeTheStartUpWritesNothingAndAfterItWritesEveryFile)
{
    AppServices services;
    services.quit().requestFlush();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !services.quit().isFlushing(); }, 10'000));
    for (const QString &folder : {config, state, cache})
        EXPECT_FALSE(QDir(folder).exists()) << folder.toStdString();

    services.start().startFileSearch();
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
    StartedApp &started = services.start();
    started.startFileSearch();
    FileSearchStore &search = started.fileSearch();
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

// The window over the real services reaches each of them through the one
// environment they hand down: the shell at once, the privacy recheck when
// the program comes to the front, the settings window.
TEST_F(AppServicesTest, TheWindowOverTheStartedServicesShowsTheShellAndReachesThem)
{
    AppServices services;
    const StartedApp &started = services.start();
    MainWindow window(services, started);
    ASSERT_NE(window.shell(), nullptr);
    EXPECT_EQ(window.windowTitle(), QFileInfo(home).fileName());
    window.shell()->applicationStateChanged(Qt::ApplicationActive);
    window.openSettings();
    EXPECT_NE(window.settingsWindow(), nullptr);
}

}  // namespace
