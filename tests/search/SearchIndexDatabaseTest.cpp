/*
 * Exercises SearchIndexDatabase, the SQLite file behind the search index. It covers creating and
 * reopening the file, upserts and subtree deletes, paging in byte order, and the stored flags,
 * version, load hints and checkpoints. Writes come in two forms. A plain batch is all or nothing.
 * A list of change steps shares one transaction in which a failing step is undone alone. A second
 * raw SQLite connection plants what the class never writes itself: triggers that make a statement
 * fail, text that is not UTF-8, and malformed meta values. Parameter rows cover subtree
 * look-alikes and strict number parsing.
 */
#include "search/database/SearchIndexDatabase.h"

#include "support/EnvironmentOverride.h"
#include "support/LabeledRow.h"
#include "support/TempTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include <limits>

namespace {

using Row = SearchIndexDatabase::Row;

// The name is the last path segment, so the database treats it as repeating the path's end.
RawEntry entry(const QString &path, bool isDirectory = false)
{
    return {path, path.section(QLatin1Char('/'), -1), isDirectory};
}

QList<RawEntry> entries(const QStringList &paths)
{
    QList<RawEntry> batch;
    for (const QString &path : paths)
        batch.append(entry(path));
    return batch;
}

// An int maximum as the limit loads every row in one page.
QStringList allPaths(SearchIndexDatabase &db)
{
    QStringList paths;
    for (const Row &row : db.loadPage(std::nullopt, std::numeric_limits<int>::max()))
        paths.append(row.path);
    return paths;
}

// A second connection for what the program never writes itself: damaged
// values, triggers that make a statement fail.
void execRaw(const QString &file, const char *sql)
{
    SQLite::Database raw(file.toStdString(), SQLite::OPEN_READWRITE);
    raw.exec(sql);
}

// Each test gets a fresh file in a subfolder, which the constructor creates (see the first opening
// test).
class SearchIndexDatabaseTest : public testing::Test {
protected:
    TempTree tree;
    QString file = tree.path("data/search-index.sqlite");
    SearchIndexDatabase db {file};
};

// Opening makes the whole missing folder chain, and a reopen must find the tables in place. The
// journal is left in WAL mode, and all three tables exist.
TEST(SearchIndexDatabaseOpening, CreatesTheFolderChainAndReopensWithoutRecreatingTables)
{
    TempTree tree;
    const QString file = tree.path("a/b/c/search-index.sqlite");
    {
        SearchIndexDatabase db(file);
        db.upsertEntries({entry("/x/y")});
    }
    ASSERT_TRUE(QFile::exists(file));
    SearchIndexDatabase again(file);  // a repeated CREATE TABLE would throw here
    EXPECT_EQ(allPaths(again), QStringList {"/x/y"});
    SQLite::Database raw(file.toStdString());
    EXPECT_EQ(raw.execAndGet("PRAGMA journal_mode").getString(), "wal");
    for (const char *table : {"entries", "meta", "volume_checkpoints"})
        EXPECT_TRUE(raw.tableExists(table)) << table;
}

// The constructor itself throws and leaves the file untouched; setting a damaged file aside
// happens in openIndexDatabase, not here.
TEST(SearchIndexDatabaseOpening, ThrowsForAFileThatIsNotADatabase)
{
    TempTree tree {{"search-index.sqlite",
                    "this is a text file, not a database, but long enough "
                    "to fill the header SQLite looks for at the start"}};
    EXPECT_THROW(SearchIndexDatabase(tree.path("search-index.sqlite")), std::exception);
    EXPECT_EQ(tree.read("search-index.sqlite").left(9), "this is a");  // left as it was
}

// A path whose parent is a plain file cannot get its folder, so opening throws.
TEST(SearchIndexDatabaseOpening, ThrowsWhenTheFolderCannotBeMade)
{
    TempTree tree {{"plain-file", "x"}};
    EXPECT_THROW(SearchIndexDatabase(tree.path("plain-file/search-index.sqlite")), std::exception);
}

// A rebuildable cache: not beside the settings, where backups and dotfile
// managers would pick it up.
TEST(SearchIndexDatabaseOpening, DefaultPathFollowsXdgCacheHome)
{
    {
        // A set XDG_CACHE_HOME is used as the base, with the program's folder below it.
        const EnvironmentOverride cache {{"XDG_CACHE_HOME", QByteArray("/custom/cache")}};
        EXPECT_EQ(SearchIndexDatabase::defaultPath(),
                  "/custom/cache/marrowlight/search-index.sqlite");
    }
    // An empty value counts as unset and falls back to ~/.cache under the home folder.
    const EnvironmentOverride empty {{"XDG_CACHE_HOME", QByteArray("")}};
    EXPECT_EQ(SearchIndexDatabase::defaultPath(),
              QDir::homePath() + "/.cache/marrowlight/search-index.sqlite");
}

// "/a/b/" standardizes to "/a/b", so the second upsert replaces that row's name and flag instead
// of adding a row.
TEST_F(SearchIndexDatabaseTest, UpsertReplacesTheRowOfAnExistingPath)
{
    db.upsertEntries({entry("/a/b", /*isDirectory=*/false)});
    db.upsertEntries({{"/a/b/", "renamed", true}});  // the stored path is standardized
    EXPECT_EQ(db.loadPage(std::nullopt, 10), QList<Row>({{"/a/b", "renamed", true}}));
    EXPECT_EQ(db.countEntries(), 1);
}

// The trigger aborts the third insert. The whole batch, including "/one" and "/two" before it, is
// rolled back, and only "/kept" remains.
TEST_F(SearchIndexDatabaseTest, ABatchWithAFailingInsertLeavesNoneOfItsRows)
{
    db.upsertEntries({entry("/kept")});
    execRaw(file,
            "CREATE TRIGGER refuse BEFORE INSERT ON entries WHEN NEW.path = '/bad' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(db.upsertEntries(entries({"/one", "/two", "/bad", "/three"})), SQLite::Exception);
    EXPECT_EQ(allPaths(db), QStringList {"/kept"});
    // The connection is still usable after the rollback.
    db.upsertEntries(entries({"/one"}));
    // The count of 2 is "/kept" plus the new "/one".
    EXPECT_EQ(db.countEntries(), 2);
}

// A change batch's steps share one transaction, but a step that fails is
// undone alone: the steps before and after it are kept.
TEST_F(SearchIndexDatabaseTest, AFailingChangeStepLosesNoneOfTheOthers)
{
    using Step = SearchIndexDatabase::ChangeStep;
    // "/d/locked" is there so the trigger below can make deleting the "/d" subtree fail partway.
    db.upsertEntries(entries({"/d", "/d/locked", "/d/x", "/e", "/e/y"}));
    execRaw(file,
            "CREATE TRIGGER refuseInsert BEFORE INSERT ON entries WHEN NEW.path = '/bad' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    execRaw(file,
            "CREATE TRIGGER refuseDelete BEFORE DELETE ON entries WHEN OLD.path = '/d/locked' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");

    // Two steps fail: the "/bad" upsert and the "/d" subtree delete. The "/e" delete removes "/e"
    // and "/e/y". "/one" and "/two" are inserted on either side of the failures.
    const int failed = db.applyChangeSteps({
        {Step::Kind::upsert, entry("/one")},
        {Step::Kind::upsert, entry("/bad")},
        {Step::Kind::deleteSubtree, entry("/d")},
        {Step::Kind::deleteSubtree, entry("/e")},
        {Step::Kind::upsert, entry("/two")},
    });

    EXPECT_EQ(failed, 2);
    // The whole failed subtree delete is undone, not only the row that refused.
    EXPECT_EQ(allPaths(db), (QStringList {"/d", "/d/locked", "/d/x", "/one", "/two"}));
    db.upsertEntries(entries({"/three"}));
    // Six rows: "/d", "/d/locked", "/d/x", "/one", "/two" and the new "/three".
    EXPECT_EQ(db.countEntries(), 6);
}

struct SubtreeCase : LabeledRow {
    QStringList rows;
    QString deleted;
    QStringList remaining;
};

class DeleteSubtree : public testing::TestWithParam<SubtreeCase> { };

TEST_P(DeleteSubtree, RemovesThePathAndWhatLiesBeneathItOnly)
{
    const SubtreeCase &c = GetParam();
    TempTree tree;
    SearchIndexDatabase db(tree.path("db.sqlite"));
    db.upsertEntries(entries(c.rows));
    db.deleteSubtree(c.deleted);
    EXPECT_EQ(allPaths(db), c.remaining);
}

// A subtree is the path itself plus paths under it followed by "/", compared case-sensitively.
// "_", "%", "\" and quotes in the path match only themselves. "/" removes everything, and an empty
// path removes nothing.
INSTANTIATE_TEST_SUITE_P(
    LookAlikes, DeleteSubtree,
    testing::Values(
        SubtreeCase {"siblingWithLongerName",
                     {"/a/b", "/a/b/x", "/a/bc", "/a/bc/y", "/a/b.txt", "/a/b0"},
                     "/a/b",
                     {"/a/b.txt", "/a/b0", "/a/bc", "/a/bc/y"}},
        SubtreeCase {"otherLetterCaseIsAnotherFolder",
                     {"/a/B", "/a/B/x", "/a/Foo", "/a/Foo/z", "/a/FOO", "/a/FOO/y"},
                     "/a/Foo",
                     {"/a/B", "/a/B/x", "/a/FOO", "/a/FOO/y"}},
        SubtreeCase {"underscoreIsLiteral",
                     {"/a/b_c", "/a/b_c/x", "/a/bXc/y", "/a/b_cd"},
                     "/a/b_c",
                     {"/a/bXc/y", "/a/b_cd"}},
        SubtreeCase {"percentAndBackslashAreLiteral",
                     {"/a/100%", "/a/100%/x", "/a/100abc/y", "/a/b\\c", "/a/b\\c/x", "/a/bXc/x"},
                     "/a/100%",
                     {"/a/100abc/y", "/a/bXc/x", "/a/b\\c", "/a/b\\c/x"}},
        SubtreeCase {
            "quoteInPathIsData", {"/a/it's", "/a/it's/x", "/a/other"}, "/a/it's", {"/a/other"}},
        SubtreeCase {"trailingSlashIsStandardized", {"/a/b", "/a/b/x", "/a/c"}, "/a/b/", {"/a/c"}},
        SubtreeCase {"rootRemovesEverything", {"/a", "/b/c"}, "/", {}},
        SubtreeCase {"emptyPathRemovesNothing", {"/a", "/b/c"}, "", {"/a", "/b/c"}},
        SubtreeCase {"nonAsciiNames",
                     {"/x/\u00e9t\u00e9", "/x/\u00e9t\u00e9/a", "/x/\u00e9t\u00e9s/a"},
                     "/x/\u00e9t\u00e9",
                     {"/x/\u00e9t\u00e9s/a"}}),
    rowName);

// Five-digit zero padding makes byte order match numeric order, so the last path is "/p/11999".
TEST_F(SearchIndexDatabaseTest, PagesContinueAfterTheLastPathInByteOrder)
{
    QList<RawEntry> batch;
    for (int i = 0; i < 12000; ++i)
        batch.append(entry(QStringLiteral("/p/%1").arg(i, 5, 10, QLatin1Char('0'))));
    db.upsertEntries(batch);

    QList<qsizetype> sizes;
    std::optional<QString> after;
    QStringList seen;
    for (;;) {
        const QList<Row> page = db.loadPage(after, 5000);
        sizes.append(page.size());
        if (page.isEmpty())
            break;
        for (const Row &row : page)
            seen.append(row.path);
        // The next page starts after the last path seen. 12000 rows come as 5000, 5000 and 2000,
        // and then an empty page ends the loop.
        after = page.last().path;
    }
    EXPECT_EQ(sizes, QList<qsizetype>({5000, 5000, 2000, 0}));
    EXPECT_EQ(seen.size(), 12000);
    EXPECT_EQ(seen.first(), "/p/00000");
    EXPECT_EQ(seen.last(), "/p/11999");
}

// Bytes decide the order: "B" (0x42) comes before "a" (0x61). "/a/b" comes before "/a/b/c" as its
// prefix. "é" starts with 0xC3 and sorts after every ASCII letter. Paging after "/a/a" with a
// limit of 2 yields "/a/b" and "/a/b/c".
TEST_F(SearchIndexDatabaseTest, OrderIsByteOrderNotLetterOrder)
{
    db.upsertEntries(entries({"/a/a", "/a/\u00e9", "/a/B", "/a/b/c", "/a/b"}));
    EXPECT_EQ(allPaths(db), QStringList({"/a/B", "/a/a", "/a/b", "/a/b/c", "/a/\u00e9"}));
    EXPECT_EQ(db.loadPage(QString("/a/a"), 2),
              QList<Row>({{"/a/b", "b", false}, {"/a/b/c", "c", false}}));
}

// Rows are handed on as the file's UTF-8; a damaged file's text that is not
// UTF-8 comes out as reading it as text gives it (U+FFFD for what does not
// decode), so what the index keeps is always valid UTF-8.
TEST_F(SearchIndexDatabaseTest, RowsComeAsUtf8AndDamagedTextAsItDecodes)
{
    db.upsertEntries({entry("/a/\u00e9t\u00e9", true)});
    // A raw insert stores a path and name that hold a byte which is not valid UTF-8, something
    // upsertEntries cannot write.
    execRaw(file,
            "INSERT INTO entries (path, name, isDirectory) "
            "VALUES (CAST(X'2F622F61FF62' AS TEXT), CAST(X'61FF62' AS TEXT), 0)");
    // loadRows hands back raw UTF-8 bytes per row, while loadPage builds Row values with QString
    // text from the same data.
    const SearchIndexDatabase::RowPage page = db.loadRows(std::nullopt, 10);
    ASSERT_EQ(page.size(), 2);
    EXPECT_EQ(page.path(0), QByteArray("/a/\xc3\xa9t\xc3\xa9"));
    EXPECT_EQ(page.name(0), QByteArray("\xc3\xa9t\xc3\xa9"));
    EXPECT_TRUE(page.isDirectory(0));
    EXPECT_EQ(page.path(1),
              QByteArray("/b/a\xef\xbf\xbd"
                         "b"));
    EXPECT_EQ(page.name(1),
              QByteArray("a\xef\xbf\xbd"
                         "b"));
    EXPECT_FALSE(page.isDirectory(1));
    EXPECT_EQ(db.loadPage(std::nullopt, 10),
              QList<Row>({{"/a/\u00e9t\u00e9", "\u00e9t\u00e9", true},
                          {"/b/a\ufffdb", "a\ufffdb", false}}));
}

// A name that merely repeats the end of its path is kept once, in the path;
// a name of its own is stored as given.
TEST_F(SearchIndexDatabaseTest, NamesThatEndThePathAreStoredOnce)
{
    // Names that equal the last path segment are stored empty. "Other name" and "é" differ from
    // their path's end and are stored as given. The last segment of "/" is empty, so the name "/"
    // is stored too.
    db.upsertEntries({entry("/a/b.txt", false),
                      {"/a/c", "Other name", false},
                      {"/a/d", "\u00e9", true},
                      {"/", "/", true}});
    EXPECT_EQ(db.loadPage(std::nullopt, 10),
              QList<Row>({{"/", "/", true},
                          {"/a/b.txt", "b.txt", false},
                          {"/a/c", "Other name", false},
                          {"/a/d", "\u00e9", true}}));
    // Reading the table directly shows what is stored on disk, beneath the names loadPage
    // rebuilds.
    SQLite::Database raw(QFile::encodeName(file).toStdString());
    SQLite::Statement stored(raw, "SELECT path, name FROM entries ORDER BY path");
    QStringList rows;
    while (stored.executeStep())
        rows << QString::fromStdString(stored.getColumn(0).getString() + "|"
                                       + stored.getColumn(1).getString());
    EXPECT_EQ(rows, QStringList({"/|/", "/a/b.txt|", "/a/c|Other name", "/a/d|\u00e9"}));
}

// A new file reports version 0, both completion flags off, no rows and no checkpoints.
TEST_F(SearchIndexDatabaseTest, ANewFileHasNoFlagsNoVersionAndNoCheckpoints)
{
    EXPECT_EQ(db.scopeVersion(), 0);
    EXPECT_FALSE(db.isComplete());
    EXPECT_FALSE(db.isDeferredComplete());
    EXPECT_EQ(db.countEntries(), 0);
    EXPECT_TRUE(db.loadCheckpoints().isEmpty());
}

TEST_F(SearchIndexDatabaseTest, FlagsRoundTrip)
{
    db.setComplete(true);
    db.markDeferredComplete();
    db.storeScopeVersion();
    EXPECT_TRUE(db.isComplete());
    EXPECT_TRUE(db.isDeferredComplete());
    EXPECT_EQ(db.scopeVersion(), SearchIndexDatabase::currentScopeVersion);
    db.setComplete(false);
    EXPECT_FALSE(db.isComplete());
}

// A reset clears the rows and both completion flags but keeps the stored scope version, 2, and the
// "primary" checkpoint of 42.
TEST_F(SearchIndexDatabaseTest, ResetKeepsScopeVersionAndCheckpoints)
{
    db.upsertEntries(entries({"/a", "/a/b"}));
    db.setComplete(true);
    db.markDeferredComplete();
    db.storeScopeVersion();
    db.saveCheckpoint(SearchIndexDatabase::primaryCheckpointKey(), 42);
    db.reset();
    EXPECT_EQ(db.countEntries(), 0);
    EXPECT_FALSE(db.isComplete());
    EXPECT_FALSE(db.isDeferredComplete());
    EXPECT_EQ(db.scopeVersion(), 2);
    EXPECT_EQ(db.loadCheckpoints().value("primary"), 42u);
}

// Both hints are missing until stored. The name extent keeps all three numbers as given.
TEST_F(SearchIndexDatabaseTest, TheLoadHintsRoundTripAndAResetForgetsThem)
{
    EXPECT_EQ(db.loadNameExtent(), std::nullopt);
    EXPECT_EQ(db.loadEntryCount(), std::nullopt);
    db.upsertEntries(entries({"/a", "/a/b"}));
    db.storeNameExtent({663'189, 9'876'543, 10'539'732});
    db.storeEntryCount(3);
    EXPECT_EQ(db.loadNameExtent(), (NameExtent {663'189, 9'876'543, 10'539'732}));
    EXPECT_EQ(db.loadEntryCount(), 3);
    // A count the file could not hold is cut down to what it could.
    db.storeEntryCount(std::numeric_limits<qint64>::max());
    const std::optional<qint64> bounded = db.loadEntryCount();
    ASSERT_TRUE(bounded);
    // The maximum qint64 is stored as a count no larger than the file's size divided by 16, plus
    // 4096.
    EXPECT_LE(*bounded, QFileInfo(file).size() / 16 + 4096);
    // After a reset both hints read as unknown again.
    db.reset();
    EXPECT_EQ(db.loadNameExtent(), std::nullopt);
    EXPECT_EQ(db.loadEntryCount(), std::nullopt);
}

TEST_F(SearchIndexDatabaseTest, ANameExtentThatDoesNotParseIsNotKnown)
{
    // Only three plain non-negative integers separated by single spaces parse. Every stored text
    // here breaks one rule: too few or too many fields, a double space, letters, a sign, a
    // fraction, or a value beyond 64 bits.
    for (const char *stored : {"", "1 2", "1 2 3 4", "1  2 3", "a 2 3", "1 -2 3", "1 2 3.5",
                               "1 2 99999999999999999999"}) {
        SCOPED_TRACE(stored);
        SQLite::Database raw(file.toStdString(), SQLite::OPEN_READWRITE);
        SQLite::Statement meta(raw,
                               "INSERT OR REPLACE INTO meta (key, value) VALUES ('nameExtent', ?)");
        meta.bind(1, stored);
        meta.exec();
        EXPECT_EQ(db.loadNameExtent(), std::nullopt);
    }
}

struct StoredValueCase : LabeledRow {
    const char *stored;
    qint64 scopeVersion;
    std::optional<quint64> eventId;
};

class StoredValues : public testing::TestWithParam<StoredValueCase> { };

// The same text goes in as the scope version and as the "primary" event id. The version parses as
// signed and falls back to 0. The event id parses as unsigned and is left out when it does not
// parse.
TEST_P(StoredValues, ParseAsStrictDecimalsOrFallBack)
{
    const StoredValueCase &c = GetParam();
    TempTree tree;
    const QString file = tree.path("db.sqlite");
    SearchIndexDatabase db(file);
    SQLite::Database raw(file.toStdString(), SQLite::OPEN_READWRITE);
    SQLite::Statement meta(raw, "INSERT INTO meta (key, value) VALUES ('scopeVersion', ?)");
    meta.bind(1, c.stored);
    meta.exec();
    SQLite::Statement checkpoint(
        raw, "INSERT INTO volume_checkpoints (uuid, eventId) VALUES ('primary', ?)");
    checkpoint.bind(1, c.stored);
    checkpoint.exec();

    EXPECT_EQ(db.scopeVersion(), c.scopeVersion);
    const QHash<QString, quint64> checkpoints = db.loadCheckpoints();
    if (c.eventId)
        EXPECT_EQ(checkpoints.value("primary"), *c.eventId);
    else
        EXPECT_FALSE(checkpoints.contains("primary"));
}

// "+7" is accepted by both parsers, and "-5" only as a version. A leading blank, a fraction or an
// empty text fail both. 2^64-1 fits only the event id, 2^64 fits neither, and the signed minimum
// fits only the version.
INSTANTIATE_TEST_SUITE_P(
    Texts, StoredValues,
    testing::Values(StoredValueCase {"plain", "2", 2, 2u},
                    StoredValueCase {"letters", "abc", 0, std::nullopt},
                    StoredValueCase {"negative", "-5", -5, std::nullopt},
                    StoredValueCase {"plusSign", "+7", 7, 7u},
                    StoredValueCase {"empty", "", 0, std::nullopt},
                    StoredValueCase {"blank", " 2", 0, std::nullopt},
                    StoredValueCase {"fraction", "2.0", 0, std::nullopt},
                    StoredValueCase {"largestUnsigned", "18446744073709551615", 0,
                                     std::numeric_limits<quint64>::max()},
                    StoredValueCase {"beyondUnsigned", "18446744073709551616", 0, std::nullopt},
                    StoredValueCase {"smallestSigned", "-9223372036854775808",
                                     std::numeric_limits<qint64>::min(), std::nullopt}),
    rowName);

// A SQLite integer cannot hold values above the signed maximum, so the largest event id is kept as
// decimal text, and it still loads back exactly.
TEST_F(SearchIndexDatabaseTest, TheLargestEventIdIsStoredAsItsDecimalText)
{
    const quint64 largest = std::numeric_limits<quint64>::max();
    db.saveCheckpoint("primary", largest);
    SQLite::Database raw(file.toStdString());
    EXPECT_EQ(raw.execAndGet("SELECT eventId FROM volume_checkpoints").getString(),
              "18446744073709551615");
    EXPECT_EQ(db.loadCheckpoints().value("primary"), largest);
}

}  // namespace
