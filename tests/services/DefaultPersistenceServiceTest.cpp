/*
 * Tests a service that keeps app settings, bookmarks, folder settings, the session, tags and visit
 * history as JSON files in one data folder. The shared fixture builds the service on a temporary
 * tree, a manual clock, sequential UUIDs, an IO double that records each file step and fails named
 * steps on demand, and a recording log. The tests check where the folder lives and that saves go
 * through a flushed temporary file and a rename. They also check that loads give back what was
 * saved, and that an unusable file is set aside under a reason-and-stamp name, or else refused for
 * saving while other files still save. Legacy migration and symbolic links come last.
 */
#include "services/datafiles/DefaultPersistenceService.h"
#include "FaultyDataFileIO.h"
#include "model/datafiles/CollectionFilesJson.h"
#include "platform/files/NativeName.h"
#include "services/datafiles/PersistenceError.h"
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

namespace {

const QString kStamp = "2026-01-02T03-04-05Z";  // ManualClock's start

// Members are built in declaration order, so the tree, clock, UUIDs, IO double and log all exist
// before route and service. The service takes dataDir() from the tree, which is why it is declared
// last.
class Persistence : public testing::Test {
protected:
    // Nothing creates this folder up front, so tests can check that the first save makes it and
    // that a load does not.
    QString dataDir() const { return tree.path("config/marrowlight"); }
    QStringList entries() const
    {
        // Hidden entries are listed so that leftover temporary files, whose names start with a
        // dot, show up. Sorting by name lets expected lists be written in alphabetical order.
        return QDir(dataDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                         QDir::Name);
    }
    QByteArray read(const QString &name) const { return tree.read("config/marrowlight/" + name); }
    void put(const QString &name, const QByteArray &bytes) const
    {
        tree.addFile("config/marrowlight/" + name, bytes);
    }

    TempTree tree;
    ManualClock clock;
    SequentialUuidSource uuids;
    FaultyDataFileIO io;
    RecordingSystemLog log;
    // Built from log, so what the service logs can be checked through log.entries() in the tests
    // below.
    LogDestinationOverride route {log};
    // Stamps, temporary names and every file step come from the test's own doubles, so names and
    // call lists can be predicted exactly.
    DefaultPersistenceService service {dataDir(), clock, uuids, io};
};

// ---- Where the data lives ----

struct ConfigHomeCase : LabeledRow {
    // nullopt means the variable is unset, which differs from an empty string; both rows expect
    // the home fallback.
    std::optional<QString> configHome;
    QString expected;  // "~" stands for the home folder
};

class DataDirectory : public testing::TestWithParam<ConfigHomeCase> { };

// The tilde is expanded only in the expected text. The "tildeIsNotExpanded" row shows that the
// service treats "~/conf" as relative and falls back.
TEST_P(DataDirectory, FollowsAnAbsoluteConfigHome)
{
    QString expected = GetParam().expected;
    expected.replace("~", QDir::homePath());
    EXPECT_EQ(DefaultPersistenceService::baseURLForConfigHome(GetParam().configHome), expected);
}

// Only an absolute value is followed, and a trailing slash is dropped: "/srv/conf/" gives
// "/srv/conf/marrowlight", not a double slash. Unset, empty, relative and tilde values all fall
// back to ~/.config.
INSTANTIATE_TEST_SUITE_P(
    Homes, DataDirectory,
    testing::Values(ConfigHomeCase {"absolute", "/srv/conf", "/srv/conf/marrowlight"},
                    ConfigHomeCase {"trailingSlash", "/srv/conf/", "/srv/conf/marrowlight"},
                    ConfigHomeCase {"unset", std::nullopt, "~/.config/marrowlight"},
                    ConfigHomeCase {"empty", "", "~/.config/marrowlight"},
                    ConfigHomeCase {"relativeIsIgnored", "conf", "~/.config/marrowlight"},
                    ConfigHomeCase {"tildeIsNotExpanded", "~/conf", "~/.config/marrowlight"}),
    rowName);

// The inner scope ends the first override before the second begins, so the fallback is checked
// with XDG_CONFIG_HOME really removed.
TEST(DataDirectoryEnvironment, ReadsTheProcessEnvironment)
{
    {
        const EnvironmentOverride config {{"XDG_CONFIG_HOME", QByteArray("/srv/x")}};
        EXPECT_EQ(DefaultPersistenceService::defaultBaseURL(), QString("/srv/x/marrowlight"));
    }
    const EnvironmentOverride unset {{"XDG_CONFIG_HOME", std::nullopt}};
    EXPECT_EQ(DefaultPersistenceService::defaultBaseURL(),
              QDir::homePath() + "/.config/marrowlight");
}

// ---- Saving ----

TEST_F(Persistence, FirstSaveCreatesTheFolderAndItsParents)
{
    // The folder and its parents do not exist yet, and one save must create them. The output is
    // compact JSON inside a schemaVersion 1 wrapper, with slashes escaped as "\/".
    service.saveTags({{"/a", "red"}});
    EXPECT_EQ(read("tags.json"), QByteArray(R"({"schemaVersion":1,"tags":{"\/a":"red"}})"));
    // Only the data file remains: no temporary file is left beside it.
    EXPECT_EQ(entries(), QStringList {"tags.json"});
}

TEST_F(Persistence, APlainFileWhereTheFolderBelongsFailsEverySave)
{
    // A regular file sits at the data folder's own path, so folder creation cannot succeed.
    tree.addFile("config/marrowlight", "not a folder");
    EXPECT_THROW(service.saveTags({{"/a", "red"}}), PersistenceError);
    EXPECT_THROW(service.saveSession(Session()), PersistenceError);
    // The file in the way is not replaced or emptied by the failed saves.
    EXPECT_EQ(tree.read("config/marrowlight"), QByteArray("not a folder"));
}

// The IO call order is what is checked: make the folders, write the whole temporary file, replace
// the real name with it, then sync the folder so the rename itself is flushed.
TEST_F(Persistence, SaveReplacesTheFileThroughAFlushedTemporaryName)
{
    put("tags.json", "old");
    service.saveTags({{"/b", "blue"}});
    EXPECT_EQ(read("tags.json"), QByteArray(R"({"schemaVersion":1,"tags":{"\/b":"blue"}})"));
    EXPECT_EQ(entries(), QStringList {"tags.json"});
    // The name is hidden, carries the target's name, and ends in the first UUID from the
    // sequential source, so each save gets a fresh name.
    const QString temporary = dataDir() + "/.tags.json.tmp-00000000-0000-0000-0000-000000000001";
    EXPECT_EQ(io.calls,
              (QStringList {"makeFolders " + dataDir(), "write " + temporary,
                            "replace " + temporary, "syncFolder " + dataDir()}));
}

struct WriteFaultCase : LabeledRow {
    // The IO double's step name to fail; the row label goes in LabeledRow's field ahead of it.
    const char *failingStep;
};

class FailedWrite
    : public Persistence
    , public testing::WithParamInterface<WriteFaultCase> { };

TEST_P(FailedWrite, LeavesTheOldFileAndNoTemporaryFile)
{
    put("tags.json", "old");
    // Whichever single step fails, the save throws, the old bytes survive, and no temporary file
    // is left. For "makeFolders", nothing has been written yet.
    io.failing = {GetParam().failingStep};
    EXPECT_THROW(service.saveTags({{"/b", "blue"}}), PersistenceError);
    EXPECT_EQ(read("tags.json"), QByteArray("old"));
    EXPECT_EQ(entries(), QStringList {"tags.json"});
}

INSTANTIATE_TEST_SUITE_P(Steps, FailedWrite,
                         testing::Values(WriteFaultCase {"temporaryFile", "write"},
                                         WriteFaultCase {"rename", "replace"},
                                         WriteFaultCase {"folder", "makeFolders"}),
                         rowName);

TEST_F(Persistence, AFolderFlushFailureIsReported)
{
    io.failing = {"syncFolder"};
    // An empty map still writes a file, so the save walks every step up to the folder sync. Only
    // the reported failure is checked, not what tags.json holds afterwards.
    EXPECT_THROW(service.saveTags({}), PersistenceError);
}

TEST_F(Persistence, ANonFiniteNumberFailsTheSaveAndKeepsTheOldFile)
{
    put("session.json", "old");
    Session session;
    // JSON has no infinity, so serialising fails. The test requires this to happen before anything
    // replaces session.json, leaving the old bytes and no temporary file.
    session.thumbnailPanelWidth = std::numeric_limits<double>::infinity();
    EXPECT_THROW(service.saveSession(session), PersistenceError);
    EXPECT_EQ(read("session.json"), QByteArray("old"));
    EXPECT_EQ(entries(), QStringList {"session.json"});
}

// ---- Round trips ----

TEST_F(Persistence, EveryFileReadsBackWhatWasSaved)
{
    // For equality, every field must survive the file. That includes the millisecond part of
    // 1700000000123 (the 123), and a mark glyph outside ASCII.
    AppSettings settings;
    settings.setMarkGlyph("★");
    settings.language = AppLanguage::en;
    const QList<Bookmark> bookmarks {{QUuid::createUuid(), "/data/work",
                                      QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::UTC)}};
    const QMap<QString, FolderSettings> folders {
        {"/a", FolderSettings {QByteArray("xy"), SortKey::kind, SortDirection::descending, true}}};
    Session session;
    session.tabs = {TabState {QUuid::createUuid(), "/a", {"/a"}, 0, std::nullopt, 3.5, false}};
    const QMap<QString, QString> tags {{"/a/b", "green"}};
    // "/a/" keeps its trailing slash through the round trip, since the loaded list must equal this
    // one.
    const QList<VisitHistoryEntry> visits {{"/a/"}, {"/b"}};

    service.saveAppSettings(settings);
    service.saveBookmarks(bookmarks);
    service.saveFolderSettings(folders);
    service.saveSession(session);
    service.saveTags(tags);
    service.saveVisitHistory(visits);

    EXPECT_EQ(service.loadAppSettings(), settings);
    EXPECT_EQ(service.loadBookmarks(), bookmarks);
    EXPECT_EQ(service.loadFolderSettings(), folders);
    EXPECT_EQ(service.loadSession(), session);
    EXPECT_EQ(service.loadTags(), tags);
    EXPECT_EQ(service.loadVisitHistory(), visits);
    // There is one file per type; the bookmarks file is named in the singular.
    EXPECT_EQ(entries(),
              (QStringList {"app-settings.json", "bookmark.json", "folder-settings.json",
                            "session.json", "tags.json", "visit-history.json"}));
}

// A path that is not UTF-8 (a folder named by bytes, "caf\xff") in each data
// file: loaded, something else changed and saved, it still names the same
// bytes, as the file system's own names read (NativeName), and its entry is
// written back as it was. Decoded with U+FFFD it would be written back as
// another place ("%EF%BF%BD" in a URL, "?" in a text).
struct ForeignPathCase : LabeledRow {
    const char *file;
    // The bytes placed in the file before the first load.
    QByteArray original;
    const char *entry;  // the entry's text, unchanged in the saved file
    // Loads, changes another entry, saves; the path read for the entry.
    std::function<QString(DefaultPersistenceService &)> loadChangeSave;
};

class ForeignPath
    : public Persistence
    , public testing::WithParamInterface<ForeignPathCase> { };

// The lambda runs twice, first on the original file and then on the file it saved itself. Both
// runs must give the same path, so the byte survives a full load-save-load cycle.
TEST_P(ForeignPath, KeepsItsBytesThroughALoadAndASave)
{
    const ForeignPathCase &c = GetParam();
    put(c.file, c.original);
    const QString loaded = c.loadChangeSave(service);
    // NativeName::decode of the raw bytes is the in-memory form a path read from the file system
    // would have.
    EXPECT_EQ(loaded, NativeName::decode("/data/caf\xff"));
    const QByteArray saved = read(c.file);
    EXPECT_TRUE(saved.contains(c.entry)) << saved.constData();
    // The added entry must change the file, so a save that wrote nothing new cannot pass.
    EXPECT_NE(saved, c.original) << "nothing else was changed";
    EXPECT_EQ(c.loadChangeSave(service), loaded);
}

const QDateTime kAdded = QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC);

INSTANTIATE_TEST_SUITE_P(
    Files, ForeignPath,
    testing::Values(
        ForeignPathCase {
            "Bookmark", "bookmark.json",
            R"({"schemaVersion":1,"bookmarks":[{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F",)"
            R"("url":"file:\/\/\/data\/caf%FF","addedAt":1.5}]})",
            R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F",)"
            R"("url":"file:\/\/\/data\/caf%FF","addedAt":1.5})",
            [](DefaultPersistenceService &service) {
                // value() throws if the load gave nothing, which fails the test rather than going
                // on with an empty list.
                QList<Bookmark> bookmarks = service.loadBookmarks().value();
                bookmarks.append({QUuid::createUuid(), "/data/work", kAdded});
                service.saveBookmarks(bookmarks);
                // The loaded bookmark stays first, because the new one is appended after it.
                return bookmarks.first().url;
            }},
        ForeignPathCase {"VisitHistory", "visit-history.json",
                         R"({"schemaVersion":1,"entries":[{"url":"file:\/\/\/data\/caf%FF"}]})",
                         R"({"url":"file:\/\/\/data\/caf%FF"})",
                         [](DefaultPersistenceService &service) {
                             QList<VisitHistoryEntry> visits = service.loadVisitHistory().value();
                             visits.append({"/data/work"});
                             service.saveVisitHistory(visits);
                             return visits.first().url;
                         }},
        ForeignPathCase {
            "Tags", "tags.json", R"({"schemaVersion":1,"tags":{"\/data\/caf\udcff":"red"}})",
            R"("\/data\/caf\udcff":"red")",
            [](DefaultPersistenceService &service) {
                QMap<QString, QString> tags = service.loadTags().value();
                tags.insert("/data/work", "green");
                service.saveTags(tags);
                // The map is ordered by key, so the loaded path may sort before or after
                // "/data/work". Whichever key is not the inserted one is returned.
                return tags.firstKey() == "/data/work" ? tags.lastKey() : tags.firstKey();
            }},
        ForeignPathCase {"FolderSettings", "folder-settings.json",
                         R"({"schemaVersion":1,"folders":{"\/data\/caf\udcff":{"sortKey":"size",)"
                         R"("sortDirection":"ascending","dotFilesVisible":false}}})",
                         R"("\/data\/caf\udcff":{"sortKey":"size","sortDirection":"ascending",)"
                         R"("dotFilesVisible":false})",
                         [](DefaultPersistenceService &service) {
                             QMap<QString, FolderSettings> folders
                                 = service.loadFolderSettings().value();
                             folders.insert("/data/work", FolderSettings());
                             service.saveFolderSettings(folders);
                             return folders.firstKey() == "/data/work" ? folders.lastKey()
                                                                       : folders.firstKey();
                         }},
        ForeignPathCase {"Session", "session.json",
                         R"({"tabs":[{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F",)"
                         R"("currentPath":"\/data\/caf\udcff","history":["\/data\/caf\udcff"]}]})",
                         R"("currentPath":"\/data\/caf\udcff","history":["\/data\/caf\udcff"])",
                         [](DefaultPersistenceService &service) {
                             Session session = service.loadSession().value();
                             // The history entry and the current path must decode to the same
                             // string, so both copies of the byte sequence stay equal.
                             EXPECT_EQ(session.tabs.first().history,
                                       QStringList {session.tabs.first().currentPath});
                             // Flipping a flag changes the saved file, so the inequality check in
                             // the test holds.
                             session.helpPanelVisible = !session.helpPanelVisible;
                             service.saveSession(session);
                             return session.tabs.first().currentPath;
                         }}),
    rowName);

// A palette written before the default names were marked: a default colour
// still named as one of our first starts named it, in English or in
// Japanese, keeps following the interface language; any other name, or a
// colour's name given to another colour, is the user's.
struct OldPaletteEntry : LabeledRow {
    const char *json;
    // The expected flag for the single loaded entry.
    bool hasDefaultName;
};

class OldPalette
    : public Persistence
    , public testing::WithParamInterface<OldPaletteEntry> { };

TEST_P(OldPalette, KeepsDefaultNamesFollowingTheLanguage)
{
    // The row's entry becomes the whole tagPalette of an app-settings file. It carries no
    // defaultName key unless the row gives one.
    put("app-settings.json",
        QByteArray(R"({"schemaVersion":1,"settings":{"tagPalette":[)") + GetParam().json + "]}}");
    const std::optional<AppSettings> loaded = service.loadAppSettings();
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->tagPalette.size(), 1);
    EXPECT_EQ(loaded->tagPalette.first().hasDefaultName, GetParam().hasDefaultName);
}

// A built-in id with its known English or Japanese name counts as default-named. A custom name, a
// default name on another colour's id, a non-built-in id, or an explicit "defaultName":false do
// not.
INSTANTIATE_TEST_SUITE_P(
    Entries, OldPalette,
    testing::Values(
        OldPaletteEntry {"englishName", R"({"id":"red","name":"Red","colorHex":"#FF3B30"})", true},
        OldPaletteEntry {"japaneseName", R"({"id":"gray","name":"グレー","colorHex":"#8E8E93"})",
                         true},
        OldPaletteEntry {"ownName", R"({"id":"red","name":"Urgent","colorHex":"#FF3B30"})", false},
        OldPaletteEntry {"anotherColoursName",
                         R"({"id":"green","name":"Red","colorHex":"#34C759"})", false},
        OldPaletteEntry {"addedEntry",
                         R"({"id":"0F1E2D3C-0000-4000-8000-000000000000","name":"Red",)"
                         R"("colorHex":"#FF3B30"})",
                         false},
        OldPaletteEntry {"markedOwnName",
                         R"({"id":"red","name":"Red","colorHex":"#FF3B30","defaultName":false})",
                         false}),
    rowName);

TEST_F(Persistence, MissingFilesGiveNothingAndCreateNothing)
{
    // Absent files give nullopt. The last check shows that not even the config folder is created,
    // so a load alone never makes folders.
    EXPECT_EQ(service.loadAppSettings(), std::nullopt);
    EXPECT_EQ(service.loadSession(), std::nullopt);
    EXPECT_EQ(service.loadVisitHistory(), std::nullopt);
    EXPECT_FALSE(tree.exists("config"));
}

// ---- Unusable files ----

struct UnusableCase : LabeledRow {
    const char *name;
    QByteArray content;
    const char *reason;
};

class UnusableFile
    : public Persistence
    , public testing::WithParamInterface<UnusableCase> {
protected:
    // Picks the loader from the file name; any name not matched is loaded as tags.
    bool loads(const QString &name)
    {
        if (name == "bookmark.json")
            return service.loadBookmarks().has_value();
        if (name == "session.json")
            return service.loadSession().has_value();
        if (name == "app-settings.json")
            return service.loadAppSettings().has_value();
        return service.loadTags().has_value();
    }
};

TEST_P(UnusableFile, IsMovedAsideWithItsContentAndGivesNothing)
{
    const UnusableCase &c = GetParam();
    put(c.name, c.content);
    EXPECT_FALSE(loads(c.name));
    const QString aside = QString(c.name) + "." + c.reason + "-" + kStamp;
    EXPECT_EQ(entries(), QStringList {aside});
    EXPECT_EQ(read(aside), c.content);
    ASSERT_FALSE(log.entries().isEmpty());
    EXPECT_TRUE(log.entries().last().text.contains(aside))
        << log.entries().last().text.toStdString();
}

// A schemaVersion above 1 (2 or 30) is set aside as "unknown-version". Everything else here is
// "broken": zero bytes, a top-level array, a bookmark without addedAt, an unknown terminal, or a
// missing or null payload.
INSTANTIATE_TEST_SUITE_P(
    Files, UnusableFile,
    testing::Values(
        UnusableCase {"zeroBytes", "bookmark.json", "", "broken"},
        UnusableCase {"array", "bookmark.json", "[]", "broken"},
        UnusableCase {
            "missingRequiredKey", "bookmark.json",
            R"({"bookmarks":[{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","url":"file:///a"}]})",
            "broken"},
        UnusableCase {"unknownTerminal", "app-settings.json",
                      R"({"settings":{"terminalApp":"kitty"}})", "broken"},
        UnusableCase {"newerSession", "session.json", R"({"schemaVersion":2})", "unknown-version"},
        UnusableCase {"newerTags", "tags.json", R"({"schemaVersion":30,"tags":{}})",
                      "unknown-version"},
        // A wrapper without its payload would read as empty and be overwritten.
        UnusableCase {"payloadUnderAnotherKey", "bookmark.json",
                      R"({"schemaVersion":1,"bookmark":[{"url":"file:\/\/\/a"}]})", "broken"},
        UnusableCase {"noPayload", "tags.json", "{}", "broken"},
        UnusableCase {"nullPayload", "app-settings.json", R"({"settings":null})", "broken"}),
    rowName);

// Versions of 0 and -1 load like the current one. Each load reads the file afresh, so calling
// loadSession twice is harmless.
TEST_F(Persistence, OlderAndZeroVersionsLoad)
{
    put("session.json", R"({"schemaVersion":0,"activeTabIndex":3})");
    put("tags.json", R"({"schemaVersion":-1,"tags":{"\/a":"red"}})");
    ASSERT_TRUE(service.loadSession());
    EXPECT_EQ(service.loadSession()->activeTabIndex, 3);
    EXPECT_EQ(service.loadTags(), (QMap<QString, QString> {{"/a", "red"}}));
}

// A folder at the file's name gives nothing on load and is not moved. A save then throws, and the
// folder's contents stay as they were.
TEST_F(Persistence, AFolderNamedLikeTheFileIsLeftAloneAndNeverWrittenOver)
{
    tree.addFile("config/marrowlight/tags.json/inside", "keep");
    EXPECT_EQ(service.loadTags(), std::nullopt);
    EXPECT_THROW(service.saveTags({{"/a", "red"}}), PersistenceError);
    EXPECT_EQ(read("tags.json/inside"), QByteArray("keep"));
    EXPECT_EQ(entries(), QStringList {"tags.json"});
}

// When the move fails, the service falls back to a copy under the same set-aside name, and the
// original stays in place.
TEST_F(Persistence, AFileThatCannotBeMovedAsideIsCopiedAside)
{
    put("tags.json", "{broken");
    io.failing = {"move"};
    EXPECT_EQ(service.loadTags(), std::nullopt);
    const QString aside = "tags.json.broken-" + kStamp;
    EXPECT_EQ(read(aside), QByteArray("{broken"));
    // The copy keeps the content, so the next save may replace the original.
    io.failing.clear();
    service.saveTags({{"/a", "red"}});
    EXPECT_EQ(read("tags.json"), QByteArray(R"({"schemaVersion":1,"tags":{"\/a":"red"}})"));
    EXPECT_EQ(read(aside), QByteArray("{broken"));
}

// With both move and copy failing, the file stays refused for saving even after the IO double
// recovers. Only that file is refused, and the refusal is logged as an error.
TEST_F(Persistence, AFileThatCanBeNeitherMovedNorCopiedIsNeverOverwrittenInThisRun)
{
    put("bookmark.json", "{broken");
    io.failing = {"move", "copy"};
    EXPECT_EQ(service.loadBookmarks(), std::nullopt);
    io.failing.clear();
    EXPECT_THROW(service.saveBookmarks({}), PersistenceError);
    EXPECT_EQ(read("bookmark.json"), QByteArray("{broken"));
    EXPECT_EQ(entries(), QStringList {"bookmark.json"});
    // Other files are saved as usual.
    service.saveTags({});
    EXPECT_TRUE(tree.exists("config/marrowlight/tags.json"));
    ASSERT_FALSE(log.entries().isEmpty());
    EXPECT_EQ(log.entries().last().type, SystemLogType::error);
}

// The clock is never advanced, so the second set-aside name would be the one "first" already
// holds. "second" stays in place and later saves are refused rather than overwrite it.
TEST_F(Persistence, ASecondBrokenFileInTheSameSecondIsKeptInPlace)
{
    put("tags.json", "first");
    EXPECT_EQ(service.loadTags(), std::nullopt);
    put("tags.json", "second");
    EXPECT_EQ(service.loadTags(), std::nullopt);
    EXPECT_THROW(service.saveTags({}), PersistenceError);
    EXPECT_EQ(read("tags.json"), QByteArray("second"));
    EXPECT_EQ(read("tags.json.broken-" + kStamp), QByteArray("first"));
}

// A failed read counts as unusable even though the content is valid. With move also failing, the
// file is kept and saves to it are refused.
TEST_F(Persistence, AnUnreadableFileIsMovedAsideOrElseNeverOverwritten)
{
    put("session.json", R"({"schemaVersion":1})");
    io.failing = {"read"};
    EXPECT_EQ(service.loadSession(), std::nullopt);
    EXPECT_EQ(entries(), QStringList {"session.json.broken-" + kStamp});

    put("tags.json", R"({"tags":{"\/a":"red"}})");
    io.failing = {"read", "move"};
    EXPECT_EQ(service.loadTags(), std::nullopt);
    io.failing.clear();
    EXPECT_THROW(service.saveTags({}), PersistenceError);
    EXPECT_EQ(read("tags.json"), QByteArray(R"({"tags":{"\/a":"red"}})"));
}

TEST_F(Persistence, AFileTooLargeToBeADataFileIsMovedAsideUnread)
{
    put("tags.json", "");
    // One byte past 64 MiB is already too large.
    ASSERT_TRUE(QFile::resize(dataDir() + "/tags.json", 64 * 1024 * 1024 + 1));  // sparse
    EXPECT_EQ(service.loadTags(), std::nullopt);
    const QString aside = "tags.json.too-large-" + kStamp;
    EXPECT_EQ(entries(), QStringList {aside});
    EXPECT_EQ(QFile(dataDir() + "/" + aside).size(), 64 * 1024 * 1024 + 1);
    // All calls are joined and searched, so a read step anywhere in the list is caught.
    EXPECT_FALSE(io.calls.join('\n').contains("read")) << io.calls.join('\n').toStdString();
    ASSERT_FALSE(log.entries().isEmpty());
    EXPECT_TRUE(log.entries().last().text.contains(aside));

    // Where it cannot be moved, it is neither copied (that reads it all) nor
    // overwritten.
    put("bookmark.json", "");
    // At 100 MiB with the move failing, no copy is tried, so the save is refused and the size
    // stays the same.
    ASSERT_TRUE(QFile::resize(dataDir() + "/bookmark.json", 100 * 1024 * 1024));
    io.failing = {"move"};
    EXPECT_EQ(service.loadBookmarks(), std::nullopt);
    io.failing.clear();
    EXPECT_THROW(service.saveBookmarks({}), PersistenceError);
    EXPECT_EQ(QFile(dataDir() + "/bookmark.json").size(), 100 * 1024 * 1024);
    EXPECT_FALSE(io.calls.join('\n').contains("copy"));
}

// A file whose saves are refused is named with the reason, so that the
// user can be told why their changes to it are not kept; each once, however
// often it is loaded, and only when it could not be set aside.
struct UnsavedCase : LabeledRow {
    const char *name;
    QByteArray content;  // "<folder>": a folder of that name; "<huge>": 100 MB, sparse
    QStringList failing;  // steps of the data-file calls that fail
    std::optional<UnsavedDataFile::Reason> reason;  // none: set aside, saved as usual
};

class UnsavedFile
    : public Persistence
    , public testing::WithParamInterface<UnsavedCase> { };

// Lays out the file by its content marker, fails the listed steps during the loads only, then
// checks what unsavedFiles reports.
TEST_P(UnsavedFile, IsNamedWithWhyItsSavesAreRefused)
{
    const UnsavedCase &row = GetParam();
    if (row.content == "<folder>") {
        tree.addFile("config/marrowlight/" + QString(row.name) + "/inside", "keep");
    } else if (row.content == "<huge>") {
        put(row.name, "");
        ASSERT_TRUE(QFile::resize(dataDir() + "/" + row.name, 100 * 1024 * 1024));
    } else {
        put(row.name, row.content);
    }
    // The IO double takes a set, so the row's list is converted.
    io.failing = QSet<QString>(row.failing.cbegin(), row.failing.cend());
    // A refused file is found again by every load, a set-aside one is not.
    for (int load = 0; load < (row.reason ? 2 : 1); ++load) {
        EXPECT_FALSE(service.loadAppSettings());
        EXPECT_FALSE(service.loadBookmarks());
        EXPECT_FALSE(service.loadTags());
    }
    io.failing.clear();

    const QString path = dataDir() + "/" + row.name;
    if (row.reason) {
        // There is exactly one entry, path plus reason: missing files are never listed, and
        // repeated loads add no duplicate.
        EXPECT_EQ(service.unsavedFiles(), (QList<UnsavedDataFile> {{path, *row.reason}}));
        // Calls the saver for the row's file with an empty value; it must throw even though the IO
        // double no longer fails.
        const auto save = [&] {
            if (path.endsWith("app-settings.json"))
                service.saveAppSettings({});
            else if (path.endsWith("bookmark.json"))
                service.saveBookmarks({});
            else
                service.saveTags({});
        };
        EXPECT_THROW(save(), PersistenceError);
    } else {
        EXPECT_TRUE(service.unsavedFiles().isEmpty());
    }
}

// The reason follows the cause: a folder gives notAFile, a failed read gives unreadable,
// unparsable or payload-less gives damaged, a newer schema gives newerVersion, and size gives
// tooLarge. In the last row only the move fails, so the copy succeeds and nothing is refused.
INSTANTIATE_TEST_SUITE_P(
    Files, UnsavedFile,
    testing::Values(
        UnsavedCase {
            "folderOfItsName", "tags.json", "<folder>", {}, UnsavedDataFile::Reason::notAFile},
        UnsavedCase {"unreadableAndUnmovable",
                     "bookmark.json",
                     R"({"bookmarks":[]})",
                     {"read", "move"},
                     UnsavedDataFile::Reason::unreadable},
        UnsavedCase {"damagedAndUnmovable",
                     "tags.json",
                     "{broken",
                     {"move", "copy"},
                     UnsavedDataFile::Reason::damaged},
        UnsavedCase {"noPayloadAndUnmovable",
                     "tags.json",
                     "{}",
                     {"move", "copy"},
                     UnsavedDataFile::Reason::damaged},
        UnsavedCase {"newerAndUnmovable",
                     "app-settings.json",
                     R"({"schemaVersion":2})",
                     {"move", "copy"},
                     UnsavedDataFile::Reason::newerVersion},
        UnsavedCase {"tooLargeAndUnmovable",
                     "bookmark.json",
                     "<huge>",
                     {"move"},
                     UnsavedDataFile::Reason::tooLarge},
        UnsavedCase {"damagedButCopiedAside", "tags.json", "{broken", {"move"}, std::nullopt}),
    rowName);

// Only "." + file name + ".tmp-" + an upper-case UUID counts as a leftover of this file's writes.
// Lower-case UUIDs, other suffixes, names without the dot, and another file's temporary files all
// stay. The data file itself loads as usual.
TEST_F(Persistence, ALoadRemovesOnlyTheTemporaryFilesKilledWritesOfItLeft)
{
    const QString upper = "6F9619FF-8B86-D011-B42D-00C04FC964FF";
    put("tags.json", R"({"tags":{"\/a":"red"}})");
    put(".tags.json.tmp-" + upper, "half a write");
    put(".tags.json.tmp-" + upper.toLower(), "not ours: our UUIDs are upper case");
    put(".tags.json.tmp-1234", "not ours");
    put("tags.json.tmp-" + upper, "not ours: not hidden");
    put(".bookmark.json.tmp-" + upper, "another file's: its own load removes it");

    EXPECT_EQ(service.loadTags(), (QMap<QString, QString> {{"/a", "red"}}));
    EXPECT_EQ(
        entries(),
        (QStringList {".bookmark.json.tmp-" + upper, ".tags.json.tmp-1234",
                      ".tags.json.tmp-" + upper.toLower(), "tags.json", "tags.json.tmp-" + upper}));
    EXPECT_EQ(read("tags.json"), QByteArray(R"({"tags":{"\/a":"red"}})"));
    // The removal goes through the IO double, so it shows up in its call list, and it is logged by
    // name.
    EXPECT_TRUE(io.calls.contains("remove " + dataDir() + "/.tags.json.tmp-" + upper));
    ASSERT_FALSE(log.entries().isEmpty());
    EXPECT_TRUE(log.entries().last().text.contains(".tags.json.tmp-" + upper));
}

// A data file kept as a symbolic link (as dotfile managers keep them).
struct LinkedFileCase : LabeledRow {
    const char *linkText;  // of "tags.json" in the data folder
    QStringList moreLinks;  // "name=text" pairs beside it
    const char *target;  // where the content lands, relative to the tree
};

class LinkedDataFile
    : public Persistence
    , public testing::WithParamInterface<LinkedFileCase> { };

TEST_P(LinkedDataFile, IsSavedThroughToItsTargetAndStaysALink)
{
    const LinkedFileCase &c = GetParam();
    // The folder must exist for the link to be placed in it. "@" in the link text becomes the tree
    // root, which makes an absolute link.
    tree.addFolder("config/marrowlight");
    tree.addFile("dotfiles/tags.json", R"({"tags":{"\/old":"red"}})");
    QString text = c.linkText;
    text.replace("@", tree.root());
    ASSERT_TRUE(QFile::link(text, dataDir() + "/tags.json"));
    for (const QString &pair : c.moreLinks)
        ASSERT_TRUE(QFile::link(pair.section('=', 1), dataDir() + "/" + pair.section('=', 0, 0)));

    service.saveTags({{"/a", "red"}});

    // The link's text is unchanged: the save wrote through to the target instead of putting a
    // regular file in the link's place.
    EXPECT_EQ(linkText(dataDir() + "/tags.json"), text);
    EXPECT_EQ(tree.read(c.target), QByteArray(R"({"schemaVersion":1,"tags":{"\/a":"red"}})"));
    // No temporary file stays, beside the link or beside the target.
    for (const QString &folder : {dataDir(), tree.path("dotfiles")}) {
        const QStringList hidden
            = QDir(folder).entryList({".*"}, QDir::Files | QDir::Hidden | QDir::System);
        EXPECT_TRUE(hidden.isEmpty()) << hidden.join(' ').toStdString();
    }
    EXPECT_EQ(service.loadTags(), (QMap<QString, QString> {{"/a", "red"}}));
}

// The rows cover an absolute link, a relative link, a two-link chain, and a dangling link whose
// target does not exist yet; for that one the save creates new.json.
INSTANTIATE_TEST_SUITE_P(
    Links, LinkedDataFile,
    testing::Values(
        LinkedFileCase {"absolute", "@/dotfiles/tags.json", {}, "dotfiles/tags.json"},
        LinkedFileCase {"relative", "../../dotfiles/tags.json", {}, "dotfiles/tags.json"},
        LinkedFileCase {
            "chain", "second", {"second=../../dotfiles/tags.json"}, "dotfiles/tags.json"},
        LinkedFileCase {"dangling", "../../dotfiles/new.json", {}, "dotfiles/new.json"}),
    rowName);

TEST_F(Persistence, ALinkThatLeadsNowhereFailsTheSaveAndStays)
{
    tree.addFolder("config/marrowlight");
    // The link points at its own name, so resolving it never ends. The System flag in the later
    // listing makes a broken link show up too.
    ASSERT_TRUE(QFile::link("tags.json", dataDir() + "/tags.json"));
    EXPECT_THROW(service.saveTags({{"/a", "red"}}), PersistenceError);
    EXPECT_EQ(linkText(dataDir() + "/tags.json"), QString("tags.json"));
    EXPECT_EQ(QDir(dataDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                        | QDir::NoDotAndDotDot),
              QStringList {"tags.json"});
}

// ---- Legacy files ----

TEST_F(Persistence, LegacyFilesAreCopiedOnlyWhereMissing)
{
    // Only files missing from the data folder are copied. tags.json is not among the files
    // migrated, though it is missing, and the legacy sources stay where they are.
    tree.addFile("legacy/app-settings.json", "legacy settings");
    tree.addFile("legacy/session.json", "legacy session");
    tree.addFile("legacy/tags.json", "never copied");
    put("session.json", "current session");

    service.migrateLegacyFiles(tree.path("legacy"));
    EXPECT_EQ(read("app-settings.json"), QByteArray("legacy settings"));
    EXPECT_EQ(read("session.json"), QByteArray("current session"));
    EXPECT_EQ(entries(), (QStringList {"app-settings.json", "session.json"}));
    EXPECT_TRUE(tree.exists("legacy/app-settings.json"));
    EXPECT_TRUE(tree.exists("legacy/session.json"));
}

// Migration creates the data folder itself. A failed copy is swallowed without a throw, and a
// legacy folder that does not exist is a quiet no-op.
TEST_F(Persistence, LegacyCopyCreatesTheDataFolderAndSwallowsErrors)
{
    tree.addFile("legacy/folder-settings.json", "x");
    service.migrateLegacyFiles(tree.path("legacy"));
    EXPECT_EQ(read("folder-settings.json"), QByteArray("x"));

    tree.addFile("legacy/session.json", "y");
    io.failing = {"copy"};
    service.migrateLegacyFiles(tree.path("legacy"));
    EXPECT_FALSE(tree.exists("config/marrowlight/session.json"));
    service.migrateLegacyFiles(tree.path("nowhere"));
}

// Only an absolute XDG_DATA_HOME is followed; a relative value falls back to ~/.local/share. Here
// the folder name is capitalised, unlike the config folder's name.
TEST(LegacyFolder, FollowsAnAbsoluteDataHome)
{
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "/srv/data");
    EXPECT_EQ(DefaultPersistenceService::defaultLegacyFolder(), QString("/srv/data/Marrowlight"));
    qputenv("XDG_DATA_HOME", "relative");
    EXPECT_EQ(DefaultPersistenceService::defaultLegacyFolder(),
              QDir::homePath() + "/.local/share/Marrowlight");
    qputenv("XDG_DATA_HOME", saved);
}

}  // namespace
