/*
 * Checks how openIndexDatabase handles the file at the index path. A good file opens with its
 * rows. A damaged file is renamed aside with a time stamp from the manual clock, reported in the
 * Index log, and replaced by an empty working database. After repeated damaged starts only the
 * newest aside set remains. A folder at the path is left alone and no database is returned. Each
 * damage kind is a parameter row whose callback spoils a cleanly written file.
 */
#include "search/database/IndexDatabaseOpening.h"

#include "search/database/SearchIndexDatabase.h"

#include "support/LabeledRow.h"
#include "support/ManualClock.h"
#include "support/RecordingSystemLog.h"
#include "support/TempTree.h"

#include <QDir>
#include <QFile>

#include <SQLiteCpp/SQLiteCpp.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kStamp = "2026-01-02T03-04-05Z";  // ManualClock's start

// A database with rows, closed cleanly (no write-ahead log left).
void writeGoodDatabase(const QString &path)
{
    // Three thousand long paths spread the file over many pages, so the truncated row cuts into
    // stored content and not only into free space.
    SearchIndexDatabase database(path);
    QList<RawEntry> rows;
    for (int i = 0; i < 3000; ++i)
        rows.append({QStringLiteral("/home/u/folder-%1/a-rather-long-file-name-%1.txt").arg(i),
                     QStringLiteral("a-rather-long-file-name-%1.txt").arg(i), false});
    database.upsertEntries(rows);
}

// One kind of damage: a label and the callback that spoils the file in place.
struct DamageCase : LabeledRow {
    std::function<void(const QString &path)> damage;
    // A database of another layout is opened (and its log mode set) before
    // its tables show as foreign: what it holds is kept, not every byte.
    bool byteForByte = true;
};

// The manual clock fixes the stamp in the aside name, and the override sends log output to the
// recording log so the test can read it.
class DamagedIndexDatabase : public testing::TestWithParam<DamageCase> {
protected:
    TempTree tree;
    QString path = tree.path("cache/search-index.sqlite");
    ManualClock clock;
    RecordingSystemLog log;
    LogDestinationOverride route {log};
};

// A damaged file is set aside whole, said at error level, and a new, empty
// database takes its place, ready for the crawl to fill.
TEST_P(DamagedIndexDatabase, IsSetAsideLoggedAndRebuilt)
{
    writeGoodDatabase(path);
    GetParam().damage(path);
    // Removing the side files leaves only the spoiled main file for the opener to deal with.
    QFile::remove(path + "-wal");  // closed cleanly: no log
    QFile::remove(path + "-shm");
    // The damaged bytes are read before opening, so the aside copy can be compared with exactly
    // what was there.
    QFile damaged(path);
    ASSERT_TRUE(damaged.open(QIODevice::ReadOnly));
    const QByteArray bytes = damaged.readAll();
    damaged.close();

    const std::unique_ptr<SearchIndexDatabase> database = openIndexDatabase(path, clock);

    ASSERT_TRUE(database);
    // The aside name is the index path, ".broken-", then the clock's stamp in the form kStamp
    // shows.
    const QString asidePath = path + ".broken-" + kStamp;
    QFile aside(asidePath);
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    if (GetParam().byteForByte) {
        EXPECT_EQ(aside.readAll(), bytes);
    } else {
        SQLite::Database kept(asidePath.toStdString(), SQLite::OPEN_READONLY);
        EXPECT_EQ(kept.execAndGet("SELECT what FROM entries").getString(), "x");
    }
    // The replacement starts empty and must accept writes, which shows it is a working database
    // and not the damaged file reopened.
    EXPECT_TRUE(database->loadPage(std::nullopt, 10).isEmpty());
    database->upsertEntries({{"/home/u/new.txt", "new.txt", false}});
    EXPECT_EQ(database->loadPage(std::nullopt, 10).size(), 1);
    bool said = false;
    // At least one Index entry must name the damaged path, so the log says which file was set
    // aside.
    for (const SystemLogEntry &entry : log.entries())
        said = said || (entry.category == "Index" && entry.text.contains(path));
    EXPECT_TRUE(said);
    EXPECT_FALSE(log.messages("Index").isEmpty());
}

void truncateTo(const QString &path, qint64 size)
{
    QFile file(path);
    ASSERT_TRUE(file.resize(size));
}

void overwrite(const QString &path, qint64 at, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.seek(at);
    file.write(bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedIndexDatabase,
    testing::Values(
        DamageCase {"truncated",
                    [](const QString &path) { truncateTo(path, QFileInfo(path).size() / 2); }},
        DamageCase {"randomBytes",
                    [](const QString &path) {
                        // Deterministic noise that replaces the whole file. Byte i is
                        // (i*7919+13)%251, so byte 0 is 13 and byte 1 is 7932%251 = 151.
                        QByteArray noise(40000, '\0');
                        for (qsizetype i = 0; i < noise.size(); ++i)
                            noise[i] = char((i * 7919 + 13) % 251);
                        QFile file(path);
                        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                        file.write(noise);
                    }},
        DamageCase {"wrongHeader",
                    [](const QString &path) { overwrite(path, 0, "Not a database!!"); }},
        DamageCase {"wrongSchema",
                    [](const QString &path) {
                        // A fresh, valid SQLite file whose entries table has other columns, so
                        // only the layout check can reject it.
                        QFile::remove(path);
                        SQLite::Database db(path.toStdString(),
                                            SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
                        db.exec("CREATE TABLE entries (what TEXT, size INTEGER)");
                        db.exec("INSERT INTO entries VALUES ('x', 1)");
                    },
                    false}),
    rowName);

// Every damaged start sets a file as large as the index aside: only the
// newest is kept, with its logs, and nothing else in the folder goes.
TEST(IndexDatabaseOpening, OnlyTheNewestDamagedDatabaseIsKept)
{
    // Leftovers from an earlier damaged start: this index's main, log and map asides, another
    // database's aside, and a file that merely starts with the index name.
    TempTree tree {{"cache/search-index.sqlite.broken-2025-05-06T07-08-09Z", "old"},
                   {"cache/search-index.sqlite-wal.broken-2025-05-06T07-08-09Z", "old log"},
                   {"cache/search-index.sqlite-shm.broken-2025-05-06T07-08-09Z", "old map"},
                   {"cache/other.sqlite.broken-2025-05-06T07-08-09Z", "another's"},
                   {"cache/search-index.sqlite.kept", "kept"}};
    const QString path = tree.path("cache/search-index.sqlite");
    ManualClock clock;
    RecordingSystemLog log;
    LogDestinationOverride route {log};
    // Three starts one minute apart, matching the clock's advance at the end of each round.
    const QStringList stamps {kStamp, "2026-01-02T03-05-05Z", "2026-01-02T03-06-05Z"};
    for (const QString &stamp : stamps) {
        // Each round puts fresh junk at the path, with an empty log file beside it.
        tree.addFile("cache/search-index.sqlite", "Not a database, not at all: " + stamp.toUtf8());
        tree.addFile("cache/search-index.sqlite-wal", "");
        ASSERT_TRUE(openIndexDatabase(path, clock)) << stamp.toStdString();
        // The aside for this round's stamp holds exactly the junk written for this round.
        EXPECT_EQ(tree.read("cache/search-index.sqlite.broken-" + stamp),
                  "Not a database, not at all: " + stamp.toUtf8());
        clock.advance(std::chrono::minutes(1));
    }
    // The live database's own files are dropped from the listing, leaving only asides and
    // unrelated files.
    QStringList left = QDir(tree.path("cache")).entryList(QDir::Files, QDir::Name);
    left.removeAll("search-index.sqlite");
    left.removeAll("search-index.sqlite-wal");
    left.removeAll("search-index.sqlite-shm");
    // The 2025 trio and the first two rounds' asides are gone. Only the last round's main and log
    // asides remain, and the other database's aside and the .kept file are untouched.
    EXPECT_EQ(
        left,
        (QStringList {"other.sqlite.broken-2025-05-06T07-08-09Z",
                      "search-index.sqlite-wal.broken-" + stamps.last(),
                      "search-index.sqlite.broken-" + stamps.last(), "search-index.sqlite.kept"}));
}

// A folder where the file should be yields no database, so the index stays in memory. Its contents
// stay, nothing is added beside it, and exactly one Index line is logged.
TEST(IndexDatabaseOpening, AFolderAtThePathIsLeftAloneAndTheIndexStaysInMemory)
{
    TempTree tree {{"cache/search-index.sqlite/kept.txt", "kept"}};
    ManualClock clock;
    RecordingSystemLog log;
    LogDestinationOverride route {log};

    EXPECT_FALSE(openIndexDatabase(tree.path("cache/search-index.sqlite"), clock));

    EXPECT_EQ(tree.read("cache/search-index.sqlite/kept.txt"), "kept");
    EXPECT_EQ(QDir(tree.path("cache")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList {"search-index.sqlite"});
    EXPECT_EQ(log.messages("Index").size(), 1);
}

// A healthy file returns its rows, and no ".broken-" file is made anywhere under the tree.
TEST(IndexDatabaseOpening, AGoodDatabaseOpensWithItsRows)
{
    TempTree tree;
    ManualClock clock;
    const QString path = tree.path("search-index.sqlite");
    writeGoodDatabase(path);
    const std::unique_ptr<SearchIndexDatabase> database = openIndexDatabase(path, clock);
    ASSERT_TRUE(database);
    EXPECT_EQ(database->loadPage(std::nullopt, 10).size(), 10);
    EXPECT_EQ(QDir(tree.root()).entryList({"*.broken-*"}, QDir::Files), QStringList());
}

}  // namespace
