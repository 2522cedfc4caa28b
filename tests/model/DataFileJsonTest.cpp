/*
 * Checks the JSON readers and writers for the settings, session, bookmark, folder-settings, tag
 * and visit-history files. A parameterised table feeds each decoder a malformed document and
 * requires a JsonError whose message contains a given fragment, which is usually the dotted path
 * of the offending key. The remaining tests do three things: pin the exact bytes each encoder
 * writes, decode that output back to an equal value, and check what null, absent or unknown keys
 * turn into. The fixtures they share are one fixed UUID and a helper that builds dates as
 * millisecond offsets from a fixed UTC moment.
 */
#include "model/datafiles/AppSettingsJson.h"
#include "model/datafiles/CollectionFilesJson.h"
#include "model/datafiles/JsonError.h"
#include "model/datafiles/SessionJson.h"
#include "support/LabeledRow.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One identity reused by every tab and bookmark below. The expected JSON always shows it in upper
// case, so comparing a decoded lower-case id against this value checks that ids are read without
// regard to case.
const QUuid kId = QUuid::fromString(QStringLiteral("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"));

QDateTime referencePlus(qint64 msecs)
{
    // Midnight UTC at the start of 2001 is the zero point of the stored addedAt seconds. For
    // example, referencePlus(1500) is written as 1.5 and referencePlus(-250) as -0.25 in the
    // bookmark test.
    return QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC).addMSecs(msecs);
}

// ---- Documents every reader refuses as a whole ----

struct RejectCase : LabeledRow {
    // Holds one of the read* wrappers below. Those wrappers throw away the decoded value, so
    // decoders with different return types can share this one signature.
    std::function<void(const QByteArray &)> decode;
    QByteArray json;
    // Matched as a substring of JsonError::message(), so a row can pin only the key path, only the
    // kind of problem, or both.
    const char *problem;  // part of the message
};

// Each wrapper calls one decoder only for its throwing side effect and drops the result.
void readSettings(const QByteArray &json)
{
    decodeAppSettingsFile(json);
}
void readSession(const QByteArray &json)
{
    decodeSession(json);
}
void readBookmarks(const QByteArray &json)
{
    decodeBookmarkFile(json);
}
void readFolders(const QByteArray &json)
{
    decodeFolderSettingsStoreFile(json);
}
void readTags(const QByteArray &json)
{
    decodeTagStoreFile(json);
}
void readVisits(const QByteArray &json)
{
    decodeVisitHistoryFile(json);
}

class RejectedDocument : public testing::TestWithParam<RejectCase> { };

TEST_P(RejectedDocument, FailsTheWholeFileWithItsFirstProblem)
{
    const RejectCase &c = GetParam();
    try {
        // If decoding returns normally, the FAIL marks the row as failed. An exception of any
        // other type escapes the catch, and gtest reports it as an error instead.
        c.decode(c.json);
        FAIL() << "decoded";
    } catch (const JsonError &error) {
        // The actual message is streamed on mismatch, so a failing row shows the text that was
        // produced.
        EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.problem)))
            << error.message().toStdString();
    }
}

// Notable rows: 1.5 is refused as a version while 2.0 is accepted further down.
// 9223372036854775808 is 2^63, one past the largest signed 64-bit value. A null required field
// counts as missing, but a null folder entry is reported as a wrong type. An id wrapped in braces
// is refused. Of the file URLs, both a relative one and one with a remote host are refused. A
// base64 layout without its padding is refused, as is one containing a non-base64 character.
INSTANTIATE_TEST_SUITE_P(
    Files, RejectedDocument,
    testing::Values(
        RejectCase {"emptyBytes", readBookmarks, "", "not JSON"},
        RejectCase {"topLevelArray", readBookmarks, "[]", "not a JSON object"},
        RejectCase {"trailingGarbage", readTags, "{} x", "not JSON"},
        RejectCase {"versionNotWhole", readTags, R"({"schemaVersion":1.5})", "schemaVersion"},
        RejectCase {"versionTooLarge", readTags, R"({"schemaVersion":9223372036854775808})",
                    "fits 64 bits"},
        RejectCase {"versionAsText", readTags, R"({"schemaVersion":"1"})", "expected a whole"},
        RejectCase {"unknownTerminal", readSettings,
                    R"({"settings":{"markGlyph":"x","terminalApp":"kitty"}})",
                    "settings.terminalApp: unknown value \"kitty\""},
        RejectCase {"unknownLanguage", readSettings, R"({"settings":{"language":"fr"}})",
                    "settings.language"},
        RejectCase {"paletteEntryWithoutColor", readSettings,
                    R"({"settings":{"tagPalette":[{"id":"red","name":"Red"}]}})",
                    "settings.tagPalette[0].colorHex: missing"},
        RejectCase {
            "paletteEntryNullName", readSettings,
            R"({"settings":{"tagPalette":[{"id":"red","name":null,"colorHex":"#000000"}]}})",
            "name: missing"},
        RejectCase {"exclusionNotText", readSettings, R"({"settings":{"noiseExclusions":["a",1]}})",
                    "noiseExclusions[1]: expected a text"},
        RejectCase {"keyBindingNotText", readSettings,
                    R"({"settings":{"keyBindings":{"goBack":1}}})", "keyBindings.goBack"},
        RejectCase {"flagAsNumber", readSettings,
                    R"({"settings":{"hasShownFullDiskAccessPrompt":1}})", "true or false"},
        RejectCase {"settingsNotObject", readSettings, R"({"settings":[]})", "expected an object"},
        RejectCase {"tabWithoutPath", readSession,
                    R"({"tabs":[{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F"}]})",
                    "tabs[0].currentPath: missing"},
        RejectCase {"tabWithNullId", readSession, R"({"tabs":[{"id":null,"currentPath":"/"}]})",
                    "tabs[0].id: missing"},
        RejectCase {
            "tabIdWithBraces", readSession,
            R"({"tabs":[{"id":"{E621E1F8-C36C-495A-93FC-0C247A3E6E5F}","currentPath":"/"}]})",
            "is no UUID"},
        RejectCase {
            "historyElementNotText", readSession,
            R"({"tabs":[{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","currentPath":"/","history":[1]}]})",
            "history[0]"},
        RejectCase {"fractionalIndex", readSession, R"({"activeTabIndex":0.5})", "whole number"},
        RejectCase {"widthAsText", readSession, R"({"thumbnailPanelWidth":"280"})", "a number"},
        RejectCase {
            "bookmarkWithoutDate", readBookmarks,
            R"({"bookmarks":[{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","url":"file:\/\/\/a"}]})",
            "bookmarks[0].addedAt: missing"},
        RejectCase {
            "bookmarkUrlNotFile", readBookmarks,
            R"({"bookmarks":[{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","url":"https:\/\/x\/","addedAt":0}]})",
            "is no file URL"},
        RejectCase {
            "bookmarkDateOutOfRange", readBookmarks,
            R"({"bookmarks":[{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","url":"file:\/\/\/a","addedAt":1e300}]})",
            "out of range"},
        RejectCase {"visitWithoutUrl", readVisits, R"({"entries":[{}]})",
                    "entries[0].url: missing"},
        RejectCase {"visitUrlRelative", readVisits, R"({"entries":[{"url":"file:a"}]})",
                    "is no file URL"},
        RejectCase {"visitUrlRemoteHost", readVisits,
                    R"({"entries":[{"url":"file:\/\/server\/a"}]})", "is no file URL"},
        RejectCase {"unknownSortKey", readFolders, R"({"folders":{"\/a":{"sortKey":"created"}}})",
                    "/a.sortKey: unknown value"},
        RejectCase {"layoutNotBase64", readFolders, R"({"folders":{"\/a":{"columnLayout":"*"}}})",
                    "no base64"},
        RejectCase {"layoutWithoutFill", readFolders,
                    R"({"folders":{"\/a":{"columnLayout":"QQ"}}})", "no base64"},
        RejectCase {"folderEntryNull", readFolders, R"({"folders":{"\/a":null}})",
                    "expected an object, found null"},
        RejectCase {"tagValueNotText", readTags, R"({"tags":{"\/a":true}})", "expected a text"}),
    rowName);

// ---- Application settings ----

TEST(AppSettingsJson, AbsentOrNullSettingsGiveTheDefaults)
{
    // An absent settings key, an explicit null and an empty object all decode to the same
    // defaults. The missing schemaVersion reads as 1.
    for (const QByteArray json : {"{}", R"({"settings":null})", R"({"settings":{}})"}) {
        const AppSettingsFile file = decodeAppSettingsFile(json);
        EXPECT_EQ(file.schemaVersion, 1) << json.constData();
        EXPECT_EQ(file.settings, defaultAppSettings()) << json.constData();
    }
}

TEST(AppSettingsJson, NullKeysGiveDefaultsAndEmptyListsStayEmpty)
{
    // Null at any level means "use the default", yet an explicit empty tagPalette stays empty
    // rather than turning into the default palette. An unknown key whose value is an object is
    // skipped without error.
    const AppSettingsFile file = decodeAppSettingsFile(
        R"({"schemaVersion":null,"settings":{"markGlyph":null,"language":null,"tagPalette":[],
            "noiseExclusions":null,"terminalOpenMode":null,"unknownKey":{"x":1}}})");
    EXPECT_EQ(file.schemaVersion, 1);
    EXPECT_EQ(file.settings.markGlyph(), QString("✓"));
    EXPECT_EQ(file.settings.language, std::nullopt);
    EXPECT_TRUE(file.settings.tagPalette.isEmpty());
    EXPECT_EQ(file.settings.noiseExclusions, defaultNoiseExclusions());
    EXPECT_EQ(file.settings.terminalOpenMode, TerminalOpenMode::newWindow);
}

TEST(AppSettingsJson, GlyphReadIsNormalised)
{
    // Normalisation keeps only the first character of a longer glyph and replaces a blank one with
    // the default: "ab" reads as "a", and two spaces read as "✓".
    EXPECT_EQ(decodeAppSettingsFile(R"({"settings":{"markGlyph":"ab"}})").settings.markGlyph(),
              QString("a"));
    EXPECT_EQ(decodeAppSettingsFile(R"({"settings":{"markGlyph":"  "}})").settings.markGlyph(),
              QString("✓"));
}

TEST(AppSettingsJson, WritesTheExactFormAndReadsItBack)
{
    AppSettingsFile file;
    file.settings.setMarkGlyph("●");
    file.settings.markColorHex = "#E74C3C";
    file.settings.terminalApp = TerminalApp::ghostty;
    file.settings.terminalOpenMode = TerminalOpenMode::newTab;
    file.settings.language = AppLanguage::ja;
    // The embedded quotes in the name check string escaping, and the list initialiser fills id,
    // name and colour in that order.
    file.settings.tagPalette = {{"red", "Rot \"1\"", "#FF3B30"}};
    // The slash and the backslash here show up in the expected bytes as "\/" and "\\".
    file.settings.noiseExclusions = {"~/Library", "a\\b"};
    file.settings.keyBindings = {{"goBack", "u"}};
    file.settings.hasShownFullDiskAccessPrompt = true;

    const QByteArray json = encodeAppSettingsFile(file);
    // Keys come in a fixed order with no whitespace. Forward slashes are escaped and backslashes
    // doubled. A palette entry built by hand is written with defaultName false.
    EXPECT_EQ(json,
              QByteArray(R"({"schemaVersion":1,"settings":{"markGlyph":"●",)"
                         R"("markColorHex":"#E74C3C","terminalApp":"ghostty",)"
                         R"("terminalOpenMode":"newTab","language":"ja",)"
                         R"("tagPalette":[{"id":"red","name":"Rot \"1\"","colorHex":"#FF3B30",)"
                         R"("defaultName":false}],)"
                         R"("noiseExclusions":["~\/Library","a\\b"],)"
                         R"("keyBindings":{"goBack":"u"},"hasShownFullDiskAccessPrompt":true}})"));
    EXPECT_EQ(decodeAppSettingsFile(json), file);
}

// A default colour keeps following the interface language until renamed:
// the file marks it, and an entry an older version wrote without the mark
// is asked about (by default: still named in English as it started).
TEST(AppSettingsJson, MarksDefaultNamesAndAsksAboutUnmarkedOnes)
{
    // The default palette is written with defaultName true on each entry, and reading it back
    // gives the default file unchanged.
    const QByteArray json = encodeAppSettingsFile(AppSettingsFile());
    EXPECT_TRUE(
        json.contains(R"({"id":"red","name":"Red","colorHex":"#FF3B30","defaultName":true})"));
    EXPECT_EQ(decodeAppSettingsFile(json), AppSettingsFile());

    // The three entries cover the three cases: red has no mark and keeps its starting English
    // name, blue has no mark and a changed name, and green carries an explicit false.
    const QByteArray old
        = R"({"settings":{"tagPalette":[)"
          R"({"id":"red","name":"Red","colorHex":"#FF3B30"},)"
          R"({"id":"blue","name":"Azure","colorHex":"#007AFF"},)"
          R"({"id":"green","name":"Green","colorHex":"#34C759","defaultName":false}]}})";
    QList<bool> marks;
    for (const TagPaletteEntry &entry : decodeAppSettingsFile(old).settings.tagPalette)
        marks << entry.hasDefaultName;
    // Without a callback, an unmarked entry counts as default-named only while its name still
    // matches its starting English name. So red is true, blue ("Azure") is false, and green keeps
    // its written false.
    EXPECT_EQ(marks, (QList<bool> {true, false, false}));

    QStringList asked;
    // The callback is asked only about unmarked entries, which is why green is never passed to it.
    // Its answer replaces the built-in rule, so red becomes false and blue becomes true.
    const AppSettingsFile decided = decodeAppSettingsFile(old, [&asked](const TagPaletteEntry &e) {
        asked << e.id;
        return e.id == QLatin1String("blue");
    });
    EXPECT_EQ(asked, (QStringList {"red", "blue"}));
    EXPECT_FALSE(decided.settings.tagPalette.at(0).hasDefaultName);
    EXPECT_TRUE(decided.settings.tagPalette.at(1).hasDefaultName);
}

TEST(AppSettingsJson, LeavesOutAbsentColourAndLanguage)
{
    // With no colour and no language set, those keys are left out rather than written as null, and
    // the output contains no spaces.
    const QByteArray json = encodeAppSettingsFile(AppSettingsFile());
    EXPECT_FALSE(json.contains("markColorHex"));
    EXPECT_FALSE(json.contains("language"));
    EXPECT_FALSE(json.contains("null"));
    EXPECT_FALSE(json.contains(' '));
    EXPECT_EQ(decodeAppSettingsFile(json), AppSettingsFile());
}

TEST(AppSettingsJson, UnknownKeysDisappearAtTheNextWrite)
{
    // Unknown keys, both inside settings and at the top level, are dropped on decode, so
    // re-encoding loses them.
    const AppSettingsFile file = decodeAppSettingsFile(R"({"settings":{"theme":"dark"},"x":1})");
    EXPECT_FALSE(encodeAppSettingsFile(file).contains("theme"));
}

TEST(AppSettingsJson, VersionIsReadAsItStands)
{
    // The version is not range-checked: a negative value is kept, and a whole number written with
    // a fraction part reads as its integer.
    EXPECT_EQ(decodeAppSettingsFile(R"({"schemaVersion":7})").schemaVersion, 7);
    EXPECT_EQ(decodeAppSettingsFile(R"({"schemaVersion":-3})").schemaVersion, -3);
    EXPECT_EQ(decodeAppSettingsFile(R"({"schemaVersion":2.0})").schemaVersion, 2);
}

// ---- Session ----

TEST(SessionJson, EmptyObjectGivesTheDefaults)
{
    const Session session = decodeSession("{}");
    EXPECT_EQ(session, Session());
    // Null optional keys decode to the same defaults as absent ones.
    EXPECT_EQ(decodeSession(R"({"helpPanelVisible":null,"thumbnailPanelWidth":null})"), Session());
}

TEST(SessionJson, TabWithOnlyItsIdentityTakesTheDefaults)
{
    // The only required tab fields are id and currentPath. The id here is lower case.
    const Session session = decodeSession(
        R"({"tabs":[{"id":"e621e1f8-c36c-495a-93fc-0c247a3e6e5f","currentPath":"\/home"}]})");
    ASSERT_EQ(session.tabs.size(), 1);
    const TabState &tab = session.tabs.first();
    EXPECT_EQ(tab.id, kId);
    EXPECT_EQ(tab.currentPath, QString("/home"));
    EXPECT_TRUE(tab.history.isEmpty());
    // -1 is the historyIndex default that goes with an empty history.
    EXPECT_EQ(tab.historyIndex, -1);
    EXPECT_EQ(tab.selectedItem, std::nullopt);
    EXPECT_EQ(tab.scrollOffset, 0);
    EXPECT_FALSE(tab.isPinned);
    // The lower-case id comes back in upper case.
    EXPECT_TRUE(encodeSession(session).contains("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"));
}

TEST(SessionJson, WritesTheExactFormAndReadsItBack)
{
    Session session;
    // The fields are given by position: id, currentPath, history, historyIndex, selectedItem,
    // scrollOffset, isPinned. The expected JSON below follows the same key order.
    session.tabs = {TabState {kId, "/a b", {"/", "/a b"}, 1, "/a b/c.txt", 12.5, true},
                    TabState {kId, "/x", {}, -1, std::nullopt, 0, false}};
    // 7 is beyond the two tabs, yet the value is written and read back as is.
    session.activeTabIndex = 7;
    session.thumbnailPanelWidth = -3.25;
    const QByteArray json = encodeSession(session);
    // A nullopt selectedItem is left out, while a whole-valued scrollOffset is written as 0. The
    // two panel visibility flags are written even though the test never sets them.
    EXPECT_EQ(
        json,
        QByteArray(R"({"schemaVersion":1,"tabs":[)"
                   R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","currentPath":"\/a b",)"
                   R"("history":["\/","\/a b"],"historyIndex":1,"selectedItem":"\/a b\/c.txt",)"
                   R"("scrollOffset":12.5,"isPinned":true},)"
                   R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","currentPath":"\/x",)"
                   R"("history":[],"historyIndex":-1,"scrollOffset":0,"isPinned":false}],)"
                   R"("activeTabIndex":7,"helpPanelVisible":true,)"
                   R"("thumbnailPanelVisible":false,"thumbnailPanelWidth":-3.25})"));
    EXPECT_EQ(decodeSession(json), session);
}

TEST(SessionJson, RefusesNumbersJsonCannotHold)
{
    // Infinity and NaN make the encoder throw, whether they are the panel width or a tab's
    // scrollOffset. The session is reset in between so that each throw comes from exactly one
    // field.
    for (const double bad :
         {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        Session session;
        session.thumbnailPanelWidth = bad;
        EXPECT_THROW(encodeSession(session), JsonError);
        session = Session();
        session.tabs = {TabState {kId, "/", {}, -1, std::nullopt, bad, false}};
        EXPECT_THROW(encodeSession(session), JsonError);
    }
}

TEST(SessionJson, DoublesSurviveTheRoundTripExactly)
{
    // Each width must come back as the same double. That needs enough digits for values with no
    // short decimal form, such as 1/3, and for extremes such as 1e-300 and 1e21.
    for (const double width : {0.1, 1.0 / 3.0, 1e-300, 123456789.123456789, -0.0, 1e21}) {
        Session session;
        session.thumbnailPanelWidth = width;
        EXPECT_EQ(decodeSession(encodeSession(session)).thumbnailPanelWidth, width);
    }
}

// ---- Bookmarks, folder settings, tags, visits ----

TEST(CollectionFilesJson, AbsentOrNullPayloadReadsEmpty)
{
    // A null payload reads as an empty collection, the same as an absent one.
    for (const QByteArray json : {"{}", R"({"bookmarks":null})"})
        EXPECT_EQ(decodeBookmarkFile(json), BookmarkFile());
    EXPECT_EQ(decodeFolderSettingsStoreFile(R"({"folders":null})"), FolderSettingsStoreFile());
    EXPECT_EQ(decodeTagStoreFile("{}"), TagStoreFile());
    // A null schemaVersion is accepted here too and gives the default file.
    EXPECT_EQ(decodeVisitHistoryFile(R"({"entries":null,"schemaVersion":null})"),
              VisitHistoryFile());
}

TEST(CollectionFilesJson, BookmarksWriteTheExactFormAndReadBack)
{
    BookmarkFile file;
    // The second path holds a space, a non-ASCII letter, and '#', '?' and '%'. In the URL these
    // become percent escapes, and é turns into its UTF-8 bytes %C3%A9.
    file.bookmarks
        = {{kId, "/data/work", referencePlus(1500)}, {kId, "/data/a b/é#?%/", referencePlus(-250)}};
    const QByteArray json = encodeBookmarkFile(file);
    EXPECT_EQ(
        json,
        QByteArray(R"({"schemaVersion":1,"bookmarks":[)"
                   R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F",)"
                   R"("url":"file:\/\/\/data\/work","addedAt":1.5},)"
                   R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F",)"
                   R"("url":"file:\/\/\/data\/a%20b\/%C3%A9%23%3F%25\/","addedAt":-0.25}]})"));
    EXPECT_EQ(decodeBookmarkFile(json), file);
}

TEST(CollectionFilesJson, BookmarkReadsLowerCaseIdsAndLocalhostUrls)
{
    // A localhost host is accepted and dropped, leaving just the path. The extra key is ignored.
    const BookmarkFile file
        = decodeBookmarkFile(R"({"bookmarks":[{"id":"e621e1f8-c36c-495a-93fc-0c247a3e6e5f",)"
                             R"("url":"file://localhost/a/","addedAt":789000000.125,"extra":1}]})");
    ASSERT_EQ(file.bookmarks.size(), 1);
    EXPECT_EQ(file.bookmarks.first().id, kId);
    EXPECT_EQ(file.bookmarks.first().url, QString("/a/"));
    // 789000000.125 seconds after the reference is 789000000125 ms, so the fraction in the file
    // keeps millisecond precision.
    EXPECT_EQ(file.bookmarks.first().addedAt, referencePlus(789000000125));
}

TEST(CollectionFilesJson, DatesKeepTheirMilliseconds)
{
    BookmarkFile file;
    // 1 and 999 ms check that sub-second parts survive the conversion to fractional seconds and
    // back. A negative offset checks dates before the reference.
    for (const qint64 ms :
         {qint64(0), qint64(1), qint64(999), qint64(789123456789), qint64(-978307200000)})
        file.bookmarks.append({kId, "/a", referencePlus(ms)});
    EXPECT_EQ(decodeBookmarkFile(encodeBookmarkFile(file)), file);
}

TEST(CollectionFilesJson, PathsWithAnyCharacterSurviveAsFileUrls)
{
    VisitHistoryFile file;
    // These paths hold characters that a URL would otherwise take as structure or escapes: '%',
    // '?', '#', brackets, control characters, non-ASCII text and a combining accent. Each must
    // come back as exactly the same string.
    for (const char *path :
         {"/", "/a/b/", "//twice", "/100%", "/%20", "/q?x=1#frag", "/[x]{y}|^`", "/tab\there",
          "/new\nline", "/\"quote\"\\", "/日本語/フォルダ", "/cafe\u0301"})
        file.entries.append({QString::fromUtf8(path)});
    const QByteArray json = encodeVisitHistoryFile(file);
    EXPECT_EQ(decodeVisitHistoryFile(json), file);
}

TEST(CollectionFilesJson, RefusesToWriteAPathThatCouldNotBeReadBack)
{
    VisitHistoryFile visits;
    // A relative path and an empty path cannot form a file URL, so the writer throws instead of
    // producing a file that would fail to read.
    visits.entries = {{"relative/path"}};
    EXPECT_THROW(encodeVisitHistoryFile(visits), JsonError);
    BookmarkFile bookmarks;
    bookmarks.bookmarks = {{kId, "", referencePlus(0)}};
    EXPECT_THROW(encodeBookmarkFile(bookmarks), JsonError);
}

TEST(CollectionFilesJson, FolderSettingsWriteTheirThreeKeysAndLayoutOnlyWhenPresent)
{
    // An empty object for "/a" takes every default. For "/b", "AAEC/w==" decodes to the four bytes
    // 00 01 02 FF.
    const FolderSettingsStoreFile read = decodeFolderSettingsStoreFile(
        R"({"folders":{"\/a":{},"\/b":{"columnLayout":"AAEC\/w==","sortKey":"size",)"
        R"("sortDirection":"descending","dotFilesVisible":true}}})");
    ASSERT_EQ(read.folders.size(), 2);
    EXPECT_EQ(read.folders.value("/a"), FolderSettings());
    EXPECT_EQ(read.folders.value("/b"),
              (FolderSettings {QByteArray("\x00\x01\x02\xff", 4), SortKey::size,
                               SortDirection::descending, true}));
    const QByteArray json = encodeFolderSettingsStoreFile(read);
    // The sort key, the direction and the dot-file flag are always written, defaults included.
    // columnLayout is written only when it is non-empty.
    EXPECT_EQ(json,
              QByteArray(
                  R"({"schemaVersion":1,"folders":{)"
                  R"("\/a":{"sortKey":"name","sortDirection":"ascending","dotFilesVisible":false},)"
                  R"("\/b":{"columnLayout":"AAEC\/w==","sortKey":"size",)"
                  R"("sortDirection":"descending","dotFilesVisible":true}}})"));
    EXPECT_EQ(decodeFolderSettingsStoreFile(json), read);
}

TEST(CollectionFilesJson, TagsKeepIdsNoPaletteCarries)
{
    TagStoreFile file;
    // Tag values are stored as given; none is checked against a palette.
    file.tags = {{"/a/b", "red"}, {"/c", "no-such-colour"}};
    const QByteArray json = encodeTagStoreFile(file);
    EXPECT_EQ(json,
              QByteArray(R"({"schemaVersion":1,"tags":{"\/a\/b":"red","\/c":"no-such-colour"}})"));
    EXPECT_EQ(decodeTagStoreFile(json), file);
}

TEST(CollectionFilesJson, ControlCharactersAreEscaped)
{
    TagStoreFile file;
    file.tags = {{"/a", QString("x\x01y\x1fz")}};
    const QByteArray json = encodeTagStoreFile(file);
    EXPECT_TRUE(json.contains(R"(x\u0001y\u001fz)")) << json.constData();
    EXPECT_EQ(decodeTagStoreFile(json), file);
}

TEST(CollectionFilesJson, VisitEntriesWithTheSameFolderAreDistinctValues)
{
    // The two URLs differ only by a trailing slash.
    const VisitHistoryFile file = decodeVisitHistoryFile(
        R"({"entries":[{"url":"file:\/\/\/a\/b\/"},{"url":"file:\/\/\/a\/b"}]})");
    ASSERT_EQ(file.entries.size(), 2);
    EXPECT_EQ(file.entries[0].identity(), file.entries[1].identity());
    // identity() treats the two entries as the same folder, yet the values stay unequal, so both
    // entries are kept.
    EXPECT_NE(file.entries[0], file.entries[1]);
}

}  // namespace
