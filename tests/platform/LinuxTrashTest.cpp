/*
 * Tests LinuxTrash, which moves files, folders and links into a trash with files/ and info/
 * folders and puts them back. Each fixture test points the data home at a fresh TempTree through
 * DataHomeOverride. It then calls moveToTrash, restore, itemsTrashedFrom, trashedItemsOf or
 * recordDateOf, and checks the entries and the .trashinfo record's Path= and DeletionDate= lines.
 * The failure and volume suites build a TrashSystem from TrashSystem::real() and replace its
 * openat, rename or topFolderOf before handing it to LinuxTrash, so errors and volume tops can be
 * injected without root.
 */
#include "platform/files/LinuxTrash.h"
#include "platform/files/SysError.h"

#include "support/DataHomeOverride.h"
#include "support/LabeledRow.h"
#include "support/ReadFile.h"
#include "support/TempTree.h"
#include "support/TimeZoneOverride.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Uses lstat, so a symbolic link is described itself rather than its target. On failure the
// zero-initialised struct is returned, so st_mode and st_dev read as 0.
struct stat statOf(const QString &path)
{
    struct stat s { };
    ::lstat(path.toUtf8().constData(), &s);
    return s;
}

QByteArray recordOf(const QString &trashed)
{
    return readFile(LinuxTrash::trashInfoPath(trashed));
}

// Takes the first Path= line of the record and undoes its percent-encoding, returning raw bytes.
// If no line matches, the capture is empty and so is the result.
QByteArray pathInRecord(const QString &trashed)
{
    const QRegularExpression line(QStringLiteral("^Path=(.*)$"),
                                  QRegularExpression::MultilineOption);
    // The record is read as Latin-1, so each byte maps to one character and toLatin1 gives the
    // same bytes back before decoding.
    const QString encoded = line.match(QString::fromLatin1(recordOf(trashed))).captured(1);
    return QByteArray::fromPercentEncoding(encoded.toLatin1());
}

bool isEmptyFolder(const QString &path)
{
    // Hidden and System are included so dot-files and entries such as dangling links count as
    // content; only . and .. are ignored.
    return QDir(path).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System
                              | QDir::NoDotAndDotDot);
}

QString uidText()
{
    // Used to expand "%u" in the expected volume trash folders and to name per-user folders.
    return QString::number(::getuid());
}

class LinuxTrashTest : public testing::Test {
protected:
    TempTree tree;
    // Initialised from tree, so it relies on tree being declared first; members are built in
    // declaration order.
    const QString dataHome = tree.path("share");
    // Declared before trash, so the override already holds when LinuxTrash is constructed.
    DataHomeOverride override {dataHome};
    LinuxTrash trash;

    // Ends in a slash so tests can append an entry name directly.
    QString homeFiles() const { return dataHome + "/Trash/files/"; }
};

TEST(LinuxTrash, SetsUpTheHomeTrashAndPutsItemsBack)
{
    // Builds its own tree rather than using the fixture, so the data home can sit several levels
    // down in folders that do not exist yet.
    TempTree tree {{"doc.txt", "content"}, {"folder/inner.txt", "inner"}};
    // The data folder does not exist yet: the trash must be created, private.
    const QString dataHome = tree.path("home/.local/share");
    DataHomeOverride override(dataHome);
    LinuxTrash trash;

    const QString trashedFile = trash.moveToTrash(tree.path("doc.txt")).path;
    const QString trashedFolder = trash.moveToTrash(tree.path("folder")).path;
    EXPECT_EQ(trashedFile, dataHome + "/Trash/files/doc.txt");
    EXPECT_EQ(trashedFolder, dataHome + "/Trash/files/folder");
    EXPECT_FALSE(tree.exists("doc.txt"));
    EXPECT_TRUE(QFile::exists(dataHome + "/Trash/info/doc.txt.trashinfo"));
    for (const char *folder : {"/Trash", "/Trash/files", "/Trash/info"}) {
        struct stat s { };
        // Uses stat, following links, unlike statOf; each of the three trash folders must have
        // exactly mode 0700.
        ASSERT_EQ(::stat((dataHome + folder).toUtf8().constData(), &s), 0) << folder;
        EXPECT_EQ(s.st_mode & 0777, 0700u) << folder;
    }

    trash.restore(trashedFile, tree.path("doc.txt"));
    trash.restore(trashedFolder, tree.path("folder"));
    EXPECT_EQ(tree.read("doc.txt"), "content");
    EXPECT_EQ(tree.read("folder/inner.txt"), "inner");
    // Both folders are empty after the two restores, so restore removes the record as well as
    // moving the item out.
    EXPECT_TRUE(isEmptyFolder(dataHome + "/Trash/files"));
    EXPECT_TRUE(isEmptyFolder(dataHome + "/Trash/info"));
}

TEST_F(LinuxTrashTest, RecordHoldsTheAbsolutePathAndTheLocalTimeOfDeletion)
{
    tree.addFile("a folder/100% sure.txt", "x");
    // One second earlier because DeletionDate keeps whole seconds. For example, a deletion at
    // 12:00:00.900 is written as 12:00:00, which is earlier than a "before" taken at 12:00:00.500
    // without the margin.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const TrashedItem item = trash.moveToTrash(tree.path("a folder/100% sure.txt"));
    const QString &trashed = item.path;
    EXPECT_EQ(pathInRecord(trashed), tree.path("a folder/100% sure.txt").toUtf8());
    // A space is written as %20 and the slashes are kept literal. The name's own '%' checks that
    // decoding gives back the original path.
    EXPECT_TRUE(
        recordOf(trashed).contains(QByteArray("Path=" + tree.root().toUtf8() + "/a%20folder/")));

    const QRegularExpression dateLine(QStringLiteral("^DeletionDate=(\\S+)$"),
                                      QRegularExpression::MultilineOption);
    const QString date = dateLine.match(QString::fromLatin1(recordOf(trashed))).captured(1);
    // The format has no zone, so the digits are read as local time, the zone in which the record
    // is written.
    const QDateTime deleted = QDateTime::fromString(date, QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    ASSERT_TRUE(deleted.isValid()) << date.toStdString();
    EXPECT_GE(deleted, before);
    EXPECT_LE(deleted, QDateTime::currentDateTime());
    // What tells this trash of the item from a later one under its name.
    EXPECT_EQ(item.recordDate, date);
    const QString path = tree.path("a folder/100% sure.txt");
    EXPECT_EQ(trash.recordDateOf(trashed, path), item.recordDate);
    // A date one second later must not match, so recordDateOf returns the record's own text rather
    // than any nearby time.
    EXPECT_NE(trash.recordDateOf(trashed, path), deleted.addSecs(1).toString(Qt::ISODate));
}

// A record's date is read as its digits were written, whatever the zone
// reading it: one in the hour a clock skipped when summer time began is not
// taken an hour later, so the bound of a search by date holds to the second.
TEST_F(LinuxTrashTest, ARecordDatedInASkippedHourIsReadAsWritten)
{
    TimeZoneOverride zone("America/New_York");
    tree.addFile("d/big", "x");
    const QString trashed = trash.moveToTrash(tree.path("d/big")).path;
    {
        QFile record(LinuxTrash::trashInfoPath(trashed));
        ASSERT_TRUE(record.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Overwrites the record with a fixed date, keeping '/' unencoded in Path as the trash
        // writes it.
        record.write("[Trash Info]\nPath=" + tree.path("d/big").toUtf8().toPercentEncoding("/")
                     + "\nDeletionDate=2026-03-08T02:30:00\n");
    }
    // A search counts records dated from 13 hours and a second before its time.
    const QDateTime written(QDate(2026, 3, 8), QTime(2, 30), Qt::UTC);
    const qint64 margin = 13 * 3600 + 1;
    // At exactly margin the record counts. At margin + 1 it is one second too old. At margin +
    // 1800 it is still excluded, which would not happen had its date been read an hour later.
    EXPECT_EQ(trash.itemsTrashedFrom(tree.path("d/big"), written.addSecs(margin)),
              QStringList {trashed});
    EXPECT_TRUE(trash.itemsTrashedFrom(tree.path("d/big"), written.addSecs(margin + 1)).isEmpty());
    EXPECT_TRUE(
        trash.itemsTrashedFrom(tree.path("d/big"), written.addSecs(margin + 1800)).isEmpty());
    EXPECT_EQ(trash.recordDateOf(trashed, tree.path("d/big")), "2026-03-08T02:30:00");
}

// Every item a record names the path of counts, under whatever name another
// tool gave it, at any date, the newest first, with the time its record was
// written; a record whose item has left the Trash, or that names another
// path, does not.
TEST_F(LinuxTrashTest, ListsTheItemsTrashedFromAPathWhateverTheirNames)
{
    const QString path = tree.path("d/big");
    const QDateTime written(QDate(2026, 6, 2), QTime(3, 4, 6), Qt::UTC);
    // Writes a record for entry and sets the record file's modification time to written. That time
    // is what each TrashedItem's third field must report.
    const auto recordIn = [&](const QString &entry, const QString &of, const QString &date) {
        const QString record = "share/Trash/info/" + entry + ".trashinfo";
        tree.addFile(record,
                     "[Trash Info]\nPath=" + of.toUtf8().toPercentEncoding("/")
                         + "\nDeletionDate=" + date.toLatin1() + "\n");
        QFile file(tree.path(record));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
    };
    tree.addFile("share/Trash/files/big_1", "by another tool");
    recordIn("big_1", path, "2026-01-02T03:04:05");
    tree.addFile("share/Trash/files/renamed", "by another tool, renamed");
    recordIn("renamed", path, "2026-06-02T03:04:05");
    // No files/gone entry exists, so this record names an item that has left the Trash.
    recordIn("gone", path, "2026-12-02T03:04:05");  // its item left the Trash
    tree.addFile("share/Trash/files/big", "another path's");
    // The entry is named big, but its record names e/big, so it must not be listed for d/big.
    recordIn("big", tree.path("e/big"), "2026-12-02T03:04:05");

    // Newest DeletionDate first; the gone and e/big records are left out.
    EXPECT_EQ(trash.trashedItemsOf(path),
              (QList<TrashedItem> {{homeFiles() + "renamed", "2026-06-02T03:04:05", written},
                                   {homeFiles() + "big_1", "2026-01-02T03:04:05", written}}));
}

TEST_F(LinuxTrashTest, ATakenNameInTheTrashGivesTheItemAnotherOne)
{
    tree.add({{"a/doc.txt", "first"}, {"b/doc.txt", "second"}});
    const QString first = trash.moveToTrash(tree.path("a/doc.txt")).path;
    const QString second = trash.moveToTrash(tree.path("b/doc.txt")).path;
    EXPECT_EQ(first, homeFiles() + "doc.txt");
    // The taken name gets ".2" inserted before the extension rather than appended after it.
    EXPECT_EQ(second, homeFiles() + "doc.2.txt");
    EXPECT_EQ(readFile(second), "second");
    // Whatever name it gets in the Trash, the record keeps the original path.
    EXPECT_EQ(pathInRecord(second), tree.path("b/doc.txt").toUtf8());
}

TEST_F(LinuxTrashTest, ANameTooLongForTheRecordIsShortenedInTheTrashOnly)
{
    // 251 + 4 = 255 characters. With ".trashinfo" appended, the record's name would be 265, so
    // only the name in the Trash is shortened.
    const QString name = QString(251, QLatin1Char('n')) + ".txt";
    tree.addFile(name, "long");
    const QString trashed = trash.moveToTrash(tree.path(name)).path;
    const QString inTrash = trashed.mid(trashed.lastIndexOf('/') + 1);
    EXPECT_LT(inTrash.size(), name.size());
    EXPECT_TRUE(inTrash.endsWith(".txt"));
    EXPECT_EQ(readFile(trashed), "long");
    EXPECT_EQ(pathInRecord(trashed), tree.path(name).toUtf8());

    trash.restore(trashed, tree.path(name));
    EXPECT_EQ(tree.read(name), "long");
}

TEST_F(LinuxTrashTest, ALinkGoesAsTheLinkWhereverItPoints)
{
    tree.addFile("target.txt", "kept");
    // A target outside the tree, possibly on another file system, checks that a link is moved
    // without regard to where it points.
    const QTemporaryDir elsewhere(QStringLiteral("/dev/shm/marrowlight-test-XXXXXX"));
    ASSERT_TRUE(elsewhere.isValid());
    QFile::copy(tree.path("target.txt"), elsewhere.path() + "/far.txt");
    const std::pair<QString, QString> links[] = {{"link", "target.txt"},
                                                 {"dangling", "missing.txt"},
                                                 {"far", elsewhere.path() + "/far.txt"}};
    for (const auto &[name, target] : links) {
        ASSERT_EQ(::symlink(target.toUtf8().constData(), tree.path(name).toUtf8().constData()), 0);
        const QString trashed = trash.moveToTrash(tree.path(name)).path;
        EXPECT_EQ(trashed, homeFiles() + name);
        // Checked with lstat, so the trashed entry must still be a link, not a copy of its target.
        EXPECT_TRUE(S_ISLNK(statOf(trashed).st_mode)) << name.toStdString();
        EXPECT_EQ(QFile::symLinkTarget(trashed).isEmpty(), false);
        EXPECT_FALSE(tree.exists(name));
    }
    // The targets keep their content after all three links are trashed.
    EXPECT_EQ(tree.read("target.txt"), "kept");
    EXPECT_EQ(readFile(elsewhere.path() + "/far.txt"), "kept");
}

TEST_F(LinuxTrashTest, RestoreNeverReplacesWhatTookTheName)
{
    tree.addFile("doc.txt", "old");
    const QString trashed = trash.moveToTrash(tree.path("doc.txt")).path;
    tree.addFile("doc.txt", "new");
    // Restoring onto the name that "new" took throws SysError. Afterwards both the new file and
    // the trashed item hold their own content.
    EXPECT_THROW(trash.restore(trashed, tree.path("doc.txt")), SysError);
    EXPECT_EQ(tree.read("doc.txt"), "new");
    EXPECT_EQ(readFile(trashed), "old");
}

TEST_F(LinuxTrashTest, MissingItemFailsWithoutTrashingAnything)
{
    EXPECT_THROW(trash.moveToTrash(tree.path("missing")), SysError);
    // Nothing may have been added to the home trash's files folder.
    EXPECT_TRUE(isEmptyFolder(homeFiles()));
}

// An item on the home trash's file system must go to the home trash; when that
// cannot be set up, the item stays and the failure is reported.
TEST(LinuxTrash, AnUnusableHomeTrashIsReportedAndTheItemStays)
{
    // blocker is a plain file, so no data home can be created beneath it.
    TempTree tree {{"doc.txt", "content"}, {"blocker", "a file where a folder is needed"}};
    DataHomeOverride override(tree.path("blocker/share"));
    const QString savedCwd = QDir::currentPath();
    // The current folder is the tree root, so any files or info folder created relative to it
    // would show up in the checks below.
    QDir::setCurrent(tree.root());
    LinuxTrash trash;
    EXPECT_THROW(trash.moveToTrash(tree.path("doc.txt")), SysError);
    // Restored before the checks so later tests run in the original folder.
    QDir::setCurrent(savedCwd);
    EXPECT_EQ(tree.read("doc.txt"), "content");
    EXPECT_FALSE(tree.exists("files"));
    EXPECT_FALSE(tree.exists("info"));
}

// Failures CI cannot stage as root, injected into one step.
struct FailureCase : LabeledRow {
    // A nonzero value makes the fake openat fail every .trashinfo attempt with it.
    int recordError;  // errno of every attempt to create a record, or 0
    int renameError;  // errno of the move into the trash, or 0
    // The code the thrown SysError must carry.
    int expectedCode;
    // Upper bound on .trashinfo open attempts before moveToTrash gives up.
    int mostRecordAttempts;
};

class LinuxTrashFailure : public testing::TestWithParam<FailureCase> { };

TEST_P(LinuxTrashFailure, EndsInAnErrorAfterBoundedTriesAndLeavesTheItem)
{
    const FailureCase &c = GetParam();
    TempTree tree {{"doc.txt", "content"}};
    const QString dataHome = tree.path("share");
    DataHomeOverride override(dataHome);
    int recordAttempts = 0;
    TrashSystem system = TrashSystem::real();
    const auto realOpen = system.openat;
    // Only opens of names ending in .trashinfo are counted and may fail; every other open goes
    // through to the real call.
    system.openat = [&](int folder, const char *name, int flags, mode_t mode) {
        if (!QByteArray(name).endsWith(".trashinfo"))
            return realOpen(folder, name, flags, mode);
        ++recordAttempts;
        if (c.recordError == 0)
            return realOpen(folder, name, flags, mode);
        // Fails the way openat does, returning -1 with errno set.
        errno = c.recordError;
        return -1;
    };
    const auto realRename = system.rename;
    system.rename = [&](int fromFolder, const char *from, int toFolder, const char *to) {
        // Returns the error number itself rather than -1, so this seam's rename is taken to report
        // 0 or an errno value.
        return c.renameError ? c.renameError : realRename(fromFolder, from, toFolder, to);
    };
    LinuxTrash trash(system);

    // Stays 0 if nothing is thrown, which then fails the expectation on the code.
    int code = 0;
    QString text;
    try {
        trash.moveToTrash(tree.path("doc.txt"));
    } catch (const SysError &error) {
        code = error.code;
        text = error.text;
    }
    EXPECT_EQ(code, c.expectedCode) << text.toStdString();
    EXPECT_FALSE(text.isEmpty());
    EXPECT_GE(recordAttempts, 1);
    EXPECT_LE(recordAttempts, c.mostRecordAttempts);
    // In every row the item stays in place and both trash folders are empty. That includes a
    // refused move, where the record already made must be removed.
    EXPECT_EQ(tree.read("doc.txt"), "content");
    EXPECT_TRUE(isEmptyFolder(dataHome + "/Trash/info"));
    EXPECT_TRUE(isEmptyFolder(dataHome + "/Trash/files"));
}

// A taken name may be retried up to 40 times and a too-long name up to 10; the other errors must
// stop after one attempt.
INSTANTIATE_TEST_SUITE_P(
    Steps, LinuxTrashFailure,
    testing::Values(FailureCase {"recordFolderNotWritable", EACCES, 0, EACCES, 1},
                    FailureCase {"recordFolderFull", ENOSPC, 0, ENOSPC, 1},
                    FailureCase {"everyNameTaken", EEXIST, 0, EEXIST, 40},
                    FailureCase {"everyNameTooLong", ENAMETOOLONG, 0, ENAMETOOLONG, 10},
                    FailureCase {"moveRefusedDropsTheRecord", 0, EXDEV, EXDEV, 1}),
    rowName);

// A volume's trash, with a folder on another file system than the home trash
// standing in for the volume's top folder.
struct VolumeCase : LabeledRow {
    // Stages the volume's top folder before the move; a false return skips the case.
    std::function<bool(const QString &top)> prepare;  // false: cannot be staged here
    // The trash folder's path under the top, with "%u" replaced by the uid; empty when the move
    // must be refused.
    const char *trashFolder;  // relative to the top, "%u" for the uid; empty when refused
    int expectedCode;
};

class LinuxVolumeTrash : public testing::TestWithParam<VolumeCase> { };

bool makeFolder(const QString &path, mode_t mode)
{
    // Created with 0700 and then set by chmod, because the mode given to mkdir is reduced by the
    // umask.
    return ::mkdir(path.toUtf8().constData(), 0700) == 0
        && ::chmod(path.toUtf8().constData(), mode) == 0;
}

bool makeLink(const QString &target, const QString &path)
{
    return ::symlink(target.toUtf8().constData(), path.toUtf8().constData()) == 0;
}

bool giveAway(const QString &path)
{
    // Giving a folder to another uid needs privileges. It fails for an ordinary user, so the case
    // is skipped.
    return ::chown(path.toUtf8().constData(), ::getuid() + 1, ::getgid()) == 0;
}

TEST_P(LinuxVolumeTrash, UsesOnlyATrashFolderNoOtherUserCanCapture)
{
    const VolumeCase &c = GetParam();
    TempTree home;
    DataHomeOverride override(home.path("share"));
    const QTemporaryDir volume(QStringLiteral("/dev/shm/marrowlight-volume-XXXXXX"));
    ASSERT_TRUE(volume.isValid());
    // Skipped when /dev/shm shares a device with the home tree, since then no separate volume
    // trash would be chosen.
    if (statOf(volume.path()).st_dev == statOf(home.root()).st_dev)
        GTEST_SKIP() << "/dev/shm is on the same file system as the temporary folder";
    const QString top = volume.path();
    if (!c.prepare(top))
        GTEST_SKIP() << "cannot be staged by this user";
    QDir().mkpath(top + "/docs");
    QFile doc(top + "/docs/a b.txt");
    ASSERT_TRUE(doc.open(QIODevice::WriteOnly) && doc.write("volume") == 6);
    doc.close();

    TrashSystem system = TrashSystem::real();
    // Every path is reported as lying under top, so this folder acts as the volume's top folder.
    system.topFolderOf = [&](const QByteArray &) { return top.toUtf8(); };
    LinuxTrash trash(system);
    int code = 0;
    QString trashed;
    try {
        trashed = trash.moveToTrash(top + "/docs/a b.txt").path;
    } catch (const SysError &error) {
        code = error.code;
    }

    EXPECT_EQ(code, c.expectedCode);
    const QString expected = QString::fromUtf8(c.trashFolder).replace("%u", uidText());
    // In a refused case the item must still be at its place with its content.
    if (expected.isEmpty()) {
        EXPECT_EQ(readFile(top + "/docs/a b.txt"), "volume");
        return;
    }
    EXPECT_EQ(trashed, top + "/" + expected + "/files/a b.txt");
    EXPECT_EQ(readFile(trashed), "volume");
    // On a volume the record's Path is relative to the top folder.
    EXPECT_EQ(pathInRecord(trashed), "docs/a b.txt");  // relative to the top folder
    // The home trash must not receive the item.
    EXPECT_TRUE(isEmptyFolder(home.path("share/Trash/files")));
}

// A sticky shared .Trash gives .Trash/uid. One without the sticky bit, one that is a link, or one
// whose uid folder belongs to another user falls back to .Trash-uid. A .Trash-uid that is a link
// fails with ELOOP, and one owned by another user fails with EPERM.
INSTANTIATE_TEST_SUITE_P(
    Rules, LinuxVolumeTrash,
    testing::Values(
        VolumeCase {"privateTrashIsCreated", [](const QString &) { return true; }, ".Trash-%u", 0},
        VolumeCase {"stickySharedTrash",
                    [](const QString &top) { return makeFolder(top + "/.Trash", 01777); },
                    ".Trash/%u", 0},
        VolumeCase {"sharedTrashWithoutStickyBit",
                    [](const QString &top) { return makeFolder(top + "/.Trash", 0777); },
                    ".Trash-%u", 0},
        VolumeCase {"sharedTrashThatIsALink",
                    [](const QString &top) {
                        return makeFolder(top + "/real", 01777)
                            && makeLink("real", top + "/.Trash");
                    },
                    ".Trash-%u", 0},
        VolumeCase {"sharedTrashFolderOfAnotherUser",
                    [](const QString &top) {
                        const QString own = top + "/.Trash/" + uidText();
                        return makeFolder(top + "/.Trash", 01777) && makeFolder(own, 0700)
                            && giveAway(own);
                    },
                    ".Trash-%u", 0},
        VolumeCase {"privateTrashThatIsALinkIsRefused",
                    [](const QString &top) {
                        return makeFolder(top + "/elsewhere", 0700)
                            && makeLink("elsewhere", top + "/.Trash-" + uidText());
                    },
                    "", ELOOP},
        VolumeCase {"privateTrashOfAnotherUserIsRefused",
                    [](const QString &top) {
                        const QString own = top + "/.Trash-" + uidText();
                        return makeFolder(own, 0700) && giveAway(own);
                    },
                    "", EPERM}),
    rowName);

TEST(LinuxTrash, InfoRecordSitsBesideTheFilesFolder)
{
    // The record path swaps the files folder for its sibling info folder and appends .trashinfo to
    // the name.
    EXPECT_EQ(LinuxTrash::trashInfoPath("/m/.Trash-0/files/a b.txt"),
              "/m/.Trash-0/info/a b.txt.trashinfo");
}

}  // namespace
