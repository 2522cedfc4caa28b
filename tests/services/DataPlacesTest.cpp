/*
 * Tests where DefaultPersistenceService keeps its files and how it protects them.
 * DataFolders::forEnvironment takes the config, state and cache folders from the XDG variables,
 * falling back to folders under home when a variable is unset, empty or relative. The fixture
 * tests point the service at a temporary tree through a FaultyDataFileIO. They check which folder
 * each file lands in, that files and folders get private modes, and that moveFromOldPlace and
 * moveOnce carry files out of the old config folder without overwriting ones already there. The
 * last tests keep the old files as symbolic links and check that moved links still lead to their
 * targets.
 */
#include "services/datafiles/DataFolders.h"
#include "services/datafiles/DefaultPersistenceService.h"

#include "FaultyDataFileIO.h"
#include "model/datafiles/CollectionFilesJson.h"
#include "model/datafiles/SessionJson.h"
#include "services/logging/Log.h"
#include "support/EnvironmentOverride.h"
#include "support/LabeledRow.h"
#include "support/LinkText.h"
#include "support/ManualClock.h"
#include "support/RecordingSystemLog.h"
#include "support/SequentialUuidSource.h"
#include "support/TempTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

struct PlacesCase : LabeledRow {
    // nullopt leaves the variable unset.
    std::optional<QByteArray> config, state, cache;
    DataFolders expected;  // "~" stands for the home folder
};

class DataFoldersFromEnvironment : public testing::TestWithParam<PlacesCase> { };

TEST_P(DataFoldersFromEnvironment, FollowTheXdgBaseFolders)
{
    const PlacesCase &row = GetParam();
    const EnvironmentOverride environment {{"XDG_CONFIG_HOME", row.config},
                                           {"XDG_STATE_HOME", row.state},
                                           {"XDG_CACHE_HOME", row.cache}};
    DataFolders expected = row.expected;
    // "~" is expanded when the test runs, since the home folder differs between machines.
    for (QString *folder : {&expected.config, &expected.state, &expected.cache})
        folder->replace("~", QDir::homePath());
    EXPECT_EQ(DataFolders::forEnvironment(), expected);
}

// Empty or non-absolute values fall back to the defaults. "~/cache" is taken literally rather than
// expanded, so it counts as relative.
INSTANTIATE_TEST_SUITE_P(
    Environments, DataFoldersFromEnvironment,
    testing::Values(PlacesCase {"allSet",
                                "/x/conf",
                                "/x/state",
                                "/x/cache",
                                {"/x/conf/marrowlight", "/x/state/marrowlight",
                                 "/x/cache/marrowlight"}},
                    PlacesCase {"unset",
                                std::nullopt,
                                std::nullopt,
                                std::nullopt,
                                {"~/.config/marrowlight", "~/.local/state/marrowlight",
                                 "~/.cache/marrowlight"}},
                    PlacesCase {"emptyOrRelativeIgnored",
                                "",
                                "state",
                                "~/cache",
                                {"~/.config/marrowlight", "~/.local/state/marrowlight",
                                 "~/.cache/marrowlight"}}),
    rowName);

class DataPlaces : public testing::Test {
protected:
    // Under umask 022, new files would be 0644 and folders 0755, so seeing 0600 and 0700 shows the
    // service sets the modes itself.
    DataPlaces() { ::umask(022); }

    TempTree tree;
    DataFolders folders {tree.path("config/marrowlight"), tree.path("state/marrowlight"),
                         tree.path("cache/marrowlight")};
    ManualClock clock;
    SequentialUuidSource uuids;
    FaultyDataFileIO io;
    DefaultPersistenceService service {folders, clock, uuids, io};

    static QStringList namesIn(const QString &folder)
    {
        // Lists files only, hidden ones included, sorted by name.
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    static int modeOf(const QString &path)
    {
        // lstat reads a link's own mode rather than its target's; the mask keeps the permission
        // and special bits.
        struct stat status { };
        EXPECT_EQ(::lstat(path.toUtf8().constData(), &status), 0) << path.toStdString();
        return int(status.st_mode & 07777);
    }
};

TEST_F(DataPlaces, SettingsBookmarksAndTagsAreConfigTheRestIsState)
{
    service.saveAppSettings(AppSettings());
    service.saveBookmarks({});
    service.saveTags({});
    service.saveVisitHistory({});
    service.saveSession(Session());
    service.saveFolderSettings({});
    EXPECT_EQ(namesIn(folders.config),
              (QStringList {"app-settings.json", "bookmark.json", "tags.json"}));
    EXPECT_EQ(namesIn(folders.state),
              (QStringList {"folder-settings.json", "session.json", "visit-history.json"}));
    // The session saved into the state folder loads back.
    EXPECT_TRUE(service.loadSession().has_value());
}

TEST_F(DataPlaces, FilesAndFoldersArePrivateWhateverTheUmask)
{
    service.saveTags({{"/a", "red"}});
    service.saveSession(Session());
    // tree.path("state") is the parent of the state folder, and it must be created 0700 as well.
    for (const QString &folder : {folders.config, folders.state, tree.path("state")})
        EXPECT_EQ(modeOf(folder), 0700) << folder.toStdString();
    EXPECT_EQ(modeOf(folders.config + "/tags.json"), 0600);
    EXPECT_EQ(modeOf(folders.state + "/session.json"), 0600);
}

TEST_F(DataPlaces, ExistingFilesAndFoldersAreTightenedAtStart)
{
    tree.addFile("config/marrowlight/tags.json", "{}");
    tree.addFile("cache/marrowlight/search-index.sqlite-wal", "log");
    ::chmod(folders.config.toUtf8().constData(), 0755);
    ::chmod((folders.config + "/tags.json").toUtf8().constData(), 0644);
    ::chmod((folders.cache + "/search-index.sqlite-wal").toUtf8().constData(), 0664);
    // Tightens items that already exist, including the search index's log file in the cache
    // folder.
    service.makePrivate();
    EXPECT_EQ(modeOf(folders.config), 0700);
    EXPECT_EQ(modeOf(folders.config + "/tags.json"), 0600);
    EXPECT_EQ(modeOf(folders.cache + "/search-index.sqlite-wal"), 0600);
}

TEST_F(DataPlaces, StateFilesMoveOnceFromTheOldPlaceNeverOverANewerFile)
{
    tree.addFile("config/marrowlight/session.json", "old session");
    tree.addFile("config/marrowlight/folder-settings.json", "old folders");
    tree.addFile("config/marrowlight/tags.json", "tags stay");
    tree.addFile("state/marrowlight/folder-settings.json", "newer folders");

    // The session moves to state. folder-settings stays because state already holds a newer one,
    // and tags.json stays because it belongs in config.
    service.moveFromOldPlace(folders.config);

    EXPECT_EQ(tree.read("state/marrowlight/session.json"), "old session");
    EXPECT_EQ(tree.read("state/marrowlight/folder-settings.json"), "newer folders");
    EXPECT_EQ(namesIn(folders.config), (QStringList {"folder-settings.json", "tags.json"}));
    // A second start has nothing more to move.
    service.moveFromOldPlace(folders.config);
    EXPECT_EQ(tree.read("config/marrowlight/folder-settings.json"), "old folders");
}

TEST_F(DataPlaces, TheIndexMovesWithItsLogOnlyWhenNoneOfItIsThereYet)
{
    const QStringList index {"search-index.sqlite", "search-index.sqlite-wal",
                             "search-index.sqlite-shm"};
    tree.addFile("config/marrowlight/search-index.sqlite", "db");
    tree.addFile("config/marrowlight/search-index.sqlite-wal", "log");
    // The index files present move together; the missing -shm file does not stop the move.
    service.moveOnce(index, folders.config, folders.cache);
    EXPECT_EQ(namesIn(folders.cache),
              (QStringList {"search-index.sqlite", "search-index.sqlite-wal"}));
    EXPECT_TRUE(namesIn(folders.config).isEmpty());

    tree.addFile("config/marrowlight/search-index.sqlite", "older db");
    // The cache already holds the index, so nothing moves and the older copy stays in config.
    service.moveOnce(index, folders.config, folders.cache);
    EXPECT_EQ(tree.read("cache/marrowlight/search-index.sqlite"), "db");
    EXPECT_EQ(tree.read("config/marrowlight/search-index.sqlite"), "older db");
}

// Session and visit history kept as symbolic links in the old place, as
// dotfile managers make them ("name=text", "@" for the tree's root).
struct LinkedStateCase : LabeledRow {
    QStringList links;  // in config/marrowlight
    // Step names that FaultyDataFileIO makes fail; "link" makes creating the moved link fail.
    QStringList failing;  // steps of the data-file calls that fail
    bool moved;
};

class LinkedStateFiles
    : public DataPlaces
    , public testing::WithParamInterface<LinkedStateCase> { };

// A link moved with its text unchanged leads nowhere from its new folder:
// the session and the history were no longer read and every save failed.
// Moved, it leads to the same file and saves go there; where it cannot be
// moved it stays, logged, and leads where it led.
TEST_P(LinkedStateFiles, KeepLeadingToTheirFilesWhenMoved)
{
    const LinkedStateCase &row = GetParam();
    Session session;
    session.tabs
        = {TabState {QUuid::fromString(QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}")),
                     "/home/u/work",
                     {"/home/u/work"},
                     0}};
    const QList<VisitHistoryEntry> visits {{"/home/u/work"}, {"/home/u"}};
    tree.addFile("dotfiles/session.json", encodeSession(session));
    tree.addFile("dotfiles/visit-history.json", encodeVisitHistoryFile({1, visits}));
    // The config home reached through a link, as dotfile managers also make.
    tree.addFolder("real/config/marrowlight");
    // The relative text "real/config" is resolved from the link's own folder, the tree's root.
    ASSERT_TRUE(QFile::link("real/config", tree.path("config")));
    for (const QString &pair : row.links) {
        QString text = pair.section('=', 1);
        // "@" becomes the tree's root, giving an absolute link text.
        text.replace("@", tree.root());
        ASSERT_TRUE(QFile::link(text, folders.config + "/" + pair.section('=', 0, 0)));
    }
    RecordingSystemLog log;
    LogDestinationOverride route {log};
    // Failures apply only during the move; they are cleared before anything is checked.
    io.failing = QSet<QString>(row.failing.cbegin(), row.failing.cend());

    service.moveFromOldPlace(folders.config);
    io.failing.clear();

    for (const QString name : {"session.json", "visit-history.json"}) {
        const QString moved = folders.state + "/" + name;
        const QString kept = folders.config + "/" + name;
        // Whichever place should hold the link must resolve to the file under dotfiles.
        EXPECT_EQ(QFileInfo(row.moved ? moved : kept).canonicalFilePath(),
                  tree.path("dotfiles/" + name))
            << name.toStdString();
        // The other place must hold no link: after a move none is left in config, and after a
        // refusal none appears in state.
        EXPECT_EQ(QFileInfo(row.moved ? kept : moved).isSymLink(), false) << name.toStdString();
        // Each old path is named in exactly one Persistence message, whether its link moved or
        // stayed.
        EXPECT_EQ(log.messages("Persistence").filter(kept).size(), 1) << name.toStdString();
        // A relative link stays relative, as the user made it.
        if (row.moved) {
            // A moved link is absolute only when the row's text for that name used "@".
            EXPECT_EQ(linkText(moved).startsWith('/'),
                      row.links.filter(name + "=").first().contains('@'))
                << linkText(moved).toStdString();
        }
    }
    if (!row.moved)
        return;
    EXPECT_EQ(service.loadSession(), session);
    EXPECT_EQ(service.loadVisitHistory(), visits);
    // Saves go through the moved links to the files they lead to.
    const QString sessionLink = linkText(folders.state + "/session.json");
    // Changes the session so the written bytes differ from what the file held before.
    session.activeTabIndex = 0;
    session.helpPanelVisible = false;
    service.saveSession(session);
    service.saveVisitHistory({{"/home/u/new"}});
    EXPECT_EQ(tree.read("dotfiles/session.json"), encodeSession(session));
    EXPECT_EQ(tree.read("dotfiles/visit-history.json"),
              encodeVisitHistoryFile({1, {{"/home/u/new"}}}));
    EXPECT_EQ(linkText(folders.state + "/session.json"), sessionLink);
}

// In chainThroughTheOldFolder, session.json leads to kept-session in the old folder, which leads
// on to dotfiles. In linkRefused the link step fails, so both links stay where they were.
INSTANTIATE_TEST_SUITE_P(
    Links, LinkedStateFiles,
    testing::Values(
        // From the config folder's real place, "../../.." is the tree's root.
        LinkedStateCase {"relative",
                         {"session.json=../../../dotfiles/session.json",
                          "visit-history.json=../../../dotfiles/visit-history.json"},
                         {},
                         true},
        LinkedStateCase {"absolute",
                         {"session.json=@/dotfiles/session.json",
                          "visit-history.json=@/dotfiles/visit-history.json"},
                         {},
                         true},
        LinkedStateCase {"chainThroughTheOldFolder",
                         {"session.json=kept-session", "kept-session=@/dotfiles/session.json",
                          "visit-history.json=../../../dotfiles/visit-history.json"},
                         {},
                         true},
        LinkedStateCase {"linkRefused",
                         {"session.json=../../../dotfiles/session.json",
                          "visit-history.json=../../../dotfiles/visit-history.json"},
                         {"link"},
                         false}),
    rowName);

}  // namespace
