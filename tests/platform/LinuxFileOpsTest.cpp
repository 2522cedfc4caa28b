/*
 * Tests LinuxFileOps and its helpers on real temporary trees: renames that never replace,
 * exclusive creation, folder making, tree copy and removal, folder listing, and names that are not
 * valid UTF-8. Each test builds a TempTree, runs one operation, and judges it by the errno a
 * thrown SysError carries (read through errorOf) or by snapshots of the tree taken before and
 * after. The fixture gives each test its own LinuxTrash and a LinuxFileOps built on it.
 * Parameterised suites check that names round-trip byte for byte and which paths count as an
 * existing item.
 */
#include "platform/files/LinuxFileOps.h"
#include "model/files/Paths.h"
#include "platform/files/LinuxTrash.h"
#include "platform/files/NoReplaceRename.h"
#include "platform/files/SysError.h"

#include "support/DeepTree.h"
#include "support/LabeledRow.h"
#include "support/OtherFileSystem.h"
#include "support/TempTree.h"
#include "support/TreeSnapshot.h"
#include "support/TwinNames.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

class LinuxFileOpsTest : public testing::Test {
protected:
    // Declared before ops, so it is constructed first and is ready when ops is built from it.
    LinuxTrash trash;
    LinuxFileOps ops {trash};
};

// Returns the errno of a SysError thrown by the call, or 0 when the call returns normally; other
// exceptions pass through. An unexpected success therefore shows up as 0 against the expected
// code, not as a crash.
int errorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const SysError &error) {
        return error.code;
    }
    return 0;
}

// Gives the path as UTF-8 bytes, for the raw system calls the tests make themselves.
QByteArray native(const QString &path)
{
    return path.toUtf8();
}

// Uses lstat, so a link describes itself, not its target; if the call fails, the zeroed struct
// comes back, so later checks see mode and times of 0.
struct stat statOf(const QString &path)
{
    struct stat s { };
    ::lstat(native(path).constData(), &s);
    return s;
}

// Both files must keep their contents after the refused rename. The second rename goes to a free
// name and must move the file.
TEST_F(LinuxFileOpsTest, RenameNeverReplacesAnExistingItem)
{
    TempTree tree {{"a.txt", "a"}, {"b.txt", "b"}};
    EXPECT_EQ(errorOf([&] { ops.renameNoReplace(tree.path("a.txt"), tree.path("b.txt")); }),
              EEXIST);
    EXPECT_EQ(tree.read("a.txt"), "a");
    EXPECT_EQ(tree.read("b.txt"), "b");

    ops.renameNoReplace(tree.path("a.txt"), tree.path("c.txt"));
    EXPECT_FALSE(tree.exists("a.txt"));
    EXPECT_EQ(tree.read("c.txt"), "a");
}

// The source must stay where it was; the caller is left to copy instead.
TEST_F(LinuxFileOpsTest, RenameAcrossFileSystemsReportsExdev)
{
    TempTree tree {{"a.txt", "a"}};
    const auto other = otherFileSystemFolder();
    if (!other)
        GTEST_SKIP() << "no second file system at /dev/shm";
    EXPECT_EQ(errorOf([&] { ops.renameNoReplace(tree.path("a.txt"), other->path() + "/a.txt"); }),
              EXDEV);
    EXPECT_TRUE(tree.exists("a.txt"));
}

// Fails every call with EINVAL, as a file system that does not know the no-replace flag would, so
// renameWithoutReplacing has to check the target some other way.
int refuseNoReplaceFlag(int, const char *, int, const char *, unsigned int)
{
    errno = EINVAL;
    return -1;
}

// This helper reports its result as a return value (0 or an errno) rather than by throwing.
TEST(NoReplaceRenameFallback, ChecksTheTargetWhereTheFlagIsRefused)
{
    TempTree tree {{"a.txt", "a"}, {"b.txt", "b"}};
    EXPECT_EQ(renameWithoutReplacing(native(tree.path("a.txt")), native(tree.path("b.txt")),
                                     refuseNoReplaceFlag),
              EEXIST);
    EXPECT_EQ(tree.read("b.txt"), "b");

    EXPECT_EQ(renameWithoutReplacing(native(tree.path("a.txt")), native(tree.path("c.txt")),
                                     refuseNoReplaceFlag),
              0);
    EXPECT_EQ(tree.read("c.txt"), "a");
    EXPECT_FALSE(tree.exists("a.txt"));
}

// An existing dot-file with content is refused with EEXIST and left unchanged; a new file is
// created empty.
TEST_F(LinuxFileOpsTest, CreateExclusiveNeverTruncatesAHiddenFile)
{
    TempTree tree {{".env", "SECRET=1"}};
    EXPECT_EQ(errorOf([&] { ops.createExclusive(tree.path(".env")); }), EEXIST);
    EXPECT_EQ(tree.read(".env"), "SECRET=1");

    ops.createExclusive(tree.path("new.txt"));
    EXPECT_TRUE(tree.exists("new.txt"));
    EXPECT_EQ(tree.read("new.txt"), "");
}

// No missing parents are made: a child of a missing folder fails with ENOENT.
TEST_F(LinuxFileOpsTest, MakeFolderFailsOnAnExistingItemOrMissingParent)
{
    TempTree tree {{"there/", ""}};
    EXPECT_EQ(errorOf([&] { ops.makeFolder(tree.path("there")); }), EEXIST);
    EXPECT_EQ(errorOf([&] { ops.makeFolder(tree.path("missing/child")); }), ENOENT);
    ops.makeFolder(tree.path("new"));
    EXPECT_TRUE(QFileInfo(tree.path("new")).isDir());
}

// Covers a regular file with its own mode, a folder, an empty folder, a relative link that points
// outside the tree, and a FIFO.
TEST_F(LinuxFileOpsTest, CopyTreeKeepsContentModesTimesAndLinks)
{
    TempTree tree {{"src/a.txt", "alpha"},
                   {"src/sub/b.bin", "beta"},
                   {"src/empty/", ""},
                   {"outside.txt", "elsewhere"}};
    ::chmod(native(tree.path("src/a.txt")).constData(), 0640);
    ::chmod(native(tree.path("src/sub")).constData(), 0750);
    ::symlink("../outside.txt", native(tree.path("src/link")).constData());
    ::mkfifo(native(tree.path("src/pipe")).constData(), 0600);
    // Access time, then modification time. Only the modification time is checked, down to
    // nanoseconds, so a copy that rounds it to whole seconds fails.
    const timespec old[2] = {{1'000'000, 0}, {1'500'000'000, 123'456'789}};
    ::utimensat(AT_FDCWD, native(tree.path("src/a.txt")).constData(), old, 0);
    ::utimensat(AT_FDCWD, native(tree.path("src/sub")).constData(), old, 0);

    // The copy is made after the times are set, so its own writes into dst/sub must not leave that
    // folder's time changed.
    ops.copyTree(tree.path("src"), tree.path("dst"));

    TreeSnapshot source = snapshotTree(tree.path("src"));
    EXPECT_EQ(snapshotTree(tree.path("dst")), source);
    EXPECT_EQ(source.at("link"), "link -> ../outside.txt");  // the link, not its target
    for (const char *name : {"a.txt", "sub"}) {
        const struct stat copied = statOf(tree.path(QStringLiteral("dst/") + QLatin1String(name)));
        EXPECT_EQ(copied.st_mtim.tv_sec, 1'500'000'000) << name;
        EXPECT_EQ(copied.st_mtim.tv_nsec, 123'456'789) << name;
    }
    // The FIFO is made anew as a FIFO; its contents are never read.
    EXPECT_TRUE(S_ISFIFO(statOf(tree.path("dst/pipe")).st_mode));
    // Nothing left beside the copy.
    EXPECT_EQ(QDir(tree.root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList {"dst", "outside.txt", "src"}));
}

// The target is an existing file. The error must come before anything is written, so the whole
// tree snapshot stays the same.
TEST_F(LinuxFileOpsTest, CopyTreeOntoAnExistingItemChangesNothing)
{
    TempTree tree {{"src/a.txt", "alpha"}, {"dst", "keep"}};
    const TreeSnapshot before = snapshotTree(tree.root());
    EXPECT_EQ(errorOf([&] { ops.copyTree(tree.path("src"), tree.path("dst")); }), EEXIST);
    EXPECT_EQ(snapshotTree(tree.root()), before);
}

// A failure after part of the tree is copied must remove that part again.
TEST_F(LinuxFileOpsTest, CopyTreeThatFailsPartWayLeavesNothingBehind)
{
    TempTree tree {{"src/a.txt", "alpha"}};
    // A socket cannot be copied; it makes the copy fail after a.txt was copied.
    const QByteArray socketPath = native(tree.path("src/z.sock"));
    // bind creates the socket's entry in the folder. Closing the descriptor leaves that entry in
    // place.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // The address struct is zeroed, so copying at most one byte less than sun_path keeps the path
    // terminated.
    std::strncpy(address.sun_path, socketPath.constData(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ::close(fd);

    const TreeSnapshot before = snapshotTree(tree.root());
    // The snapshot shows that dst, and the a.txt already copied into it, are gone.
    EXPECT_EQ(errorOf([&] { ops.copyTree(tree.path("src"), tree.path("dst")); }), EOPNOTSUPP);
    EXPECT_EQ(snapshotTree(tree.root()), before);
}

TEST_F(LinuxFileOpsTest, CopyTreeAcrossFileSystems)
{
    TempTree tree {{"src/a.txt", "alpha"}, {"src/sub/b.txt", "beta"}};
    const auto other = otherFileSystemFolder();
    if (!other)
        GTEST_SKIP() << "no second file system at /dev/shm";
    ops.copyTree(tree.path("src"), other->path() + "/src");
    EXPECT_EQ(snapshotTree(other->path() + "/src"), snapshotTree(tree.path("src")));
}

// DeepTree reaches deeper than one path string can name, so both copy and removal must work below
// that limit.
TEST_F(LinuxFileOpsTest, CopyAndRemoveReachBelowThePathLimit)
{
    const DeepTree tree;
    const QString copy = tree.root() + "/copy";
    ops.copyTree(tree.top(), copy);
    EXPECT_EQ(findBelow(copy), findBelow(tree.top()));
    // expected() also counts the two entries of the first level, which findBelow(top) does not
    // list.
    EXPECT_EQ(findBelow(copy).size() + 2, tree.expected().size());  // the first level's two

    ops.removeTree(copy);
    ops.removeTree(tree.top());
    // After both removals, only the entries of expected() with no '/' in them, meaning the
    // first-level file, should remain.
    QSet<QString> firstLevelFile = tree.expected();
    firstLevelFile.removeIf([](const QString &path) { return path.contains('/'); });
    EXPECT_EQ(findBelow(tree.root()), firstLevelFile);
}

// The link inside doomed leads to kept; removing doomed must remove only the link itself.
TEST_F(LinuxFileOpsTest, RemoveTreeDoesNotFollowLinks)
{
    TempTree tree {{"doomed/a.txt", "a"}, {"doomed/sub/b.txt", "b"}, {"kept/c.txt", "c"}};
    ::symlink(native(tree.path("kept")).constData(), native(tree.path("doomed/link")).constData());
    ops.removeTree(tree.path("doomed"));
    EXPECT_FALSE(tree.exists("doomed"));
    EXPECT_EQ(tree.read("kept/c.txt"), "c");
    // Removing what is already gone reports ENOENT rather than passing silently.
    EXPECT_EQ(errorOf([&] { ops.removeTree(tree.path("doomed")); }), ENOENT);
}

// A link's own type is symlink; leadsToDirectory says where it leads, and is false for a link
// whose target is missing.
TEST_F(LinuxFileOpsTest, ListFolderReadsTypesAndLinkTargets)
{
    TempTree tree {{"file.txt", "12345"}, {"folder/", ""}};
    ::symlink("folder", native(tree.path("toFolder")).constData());
    ::symlink("missing", native(tree.path("broken")).constData());

    std::map<QString, DirectoryEntry> byName;
    for (const DirectoryEntry &entry : ops.listFolder(tree.root()))
        byName[entry.name] = entry;
    ASSERT_EQ(byName.size(), 4u);
    EXPECT_EQ(byName["file.txt"].status.type, FileType::regular);
    EXPECT_EQ(byName["file.txt"].status.size, 5);
    EXPECT_EQ(byName["folder"].status.type, FileType::directory);
    EXPECT_EQ(byName["toFolder"].status.type, FileType::symlink);
    EXPECT_TRUE(byName["toFolder"].leadsToDirectory);
    EXPECT_EQ(byName["broken"].status.type, FileType::symlink);
    EXPECT_FALSE(byName["broken"].leadsToDirectory);
}

// Each file's size is derived from its name, so a status paired with the wrong entry is caught.
TEST_F(LinuxFileOpsTest, ALargeFolderIsListedWholeWithEachEntrysOwnStatus)
{
    // Enough entries to be looked at on several threads.
    TempTree tree;
    const QByteArray root = native(tree.root());
    constexpr int kCount = 20'000;
    for (int i = 0; i < kCount; ++i) {
        const QByteArray path = root + "/f" + QByteArray::number(i);
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, i % 97), 0);
        ::close(fd);
    }
    ::symlink(".", QByteArray(root + "/here").constData());

    const QList<DirectoryEntry> entries = ops.listFolder(tree.root());
    ASSERT_EQ(entries.size(), kCount + 1);
    QSet<QString> seen;
    for (const DirectoryEntry &entry : entries) {
        seen.insert(entry.name);
        if (entry.name == QLatin1String("here")) {
            EXPECT_TRUE(entry.leadsToDirectory);
            continue;
        }
        // For example, "f150" gives 150 and 150 % 97 = 53, which must equal that file's size.
        ASSERT_EQ(entry.status.size, entry.name.mid(1).toInt() % 97) << entry.name.toStdString();
    }
    EXPECT_EQ(seen.size(), kCount + 1);
}

TEST_F(LinuxFileOpsTest, ListingAMissingFolderThrows)
{
    TempTree tree;
    EXPECT_EQ(errorOf([&] { ops.listFolder(tree.path("missing")); }), ENOENT);
}

// Each byte that cannot be decoded is shown as U+FFFD. Operations addressed by that shown name are
// refused with EILSEQ, and the file on disk stays.
TEST_F(LinuxFileOpsTest, NamesThatAreNotUtf8AreListedButCannotBeChanged)
{
    TempTree tree;
    const QByteArray bad = native(tree.root()) + "/bad\xff\xfe.txt";
    const int fd = ::open(bad.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);

    const QList<DirectoryEntry> entries = ops.listFolder(tree.root());
    ASSERT_EQ(entries.size(), 1);
    const QString shown = entries.first().name;
    EXPECT_EQ(shown, QStringLiteral("bad\uFFFD\uFFFD.txt"));

    try {
        ops.renameNoReplace(tree.path(shown), tree.path("good.txt"));
        FAIL() << "renaming an undecodable name succeeded";
    } catch (const SysError &error) {
        EXPECT_EQ(error.code, EILSEQ);
        EXPECT_TRUE(error.text.contains("not valid UTF-8")) << error.what();
    }
    EXPECT_EQ(errorOf([&] { ops.moveToTrash(tree.path(shown)); }), EILSEQ);
    EXPECT_EQ(errorOf([&] { ops.copyTree(tree.path(shown), tree.path("copy")); }), EILSEQ);
    struct stat s { };
    EXPECT_EQ(::lstat(bad.constData(), &s), 0);  // still there, untouched
    // A name that is simply missing still says so.
    EXPECT_EQ(errorOf([&] { ops.renameNoReplace(tree.path("gone\uFFFD"), tree.path("x")); }),
              ENOENT);
    ::unlink(bad.constData());  // QTemporaryDir cannot address it either.
}

// TwinNames makes two files whose names decode to the same shown text: one undecodable and one
// valid.
TEST_F(LinuxFileOpsTest, TwinNamesAreTwoEntriesAndOnlyTheValidOneCanBeChanged)
{
    TempTree tree {{"sub/", ""}};
    const TwinNames twins(tree.root());
    ASSERT_EQ(twins.made, 2);

    QMap<QString, DirectoryEntry> byExactName;
    for (const DirectoryEntry &entry : ops.listFolder(tree.root()))
        byExactName.insert(entry.exactName, entry);
    // exactName tells the twins apart where name cannot. The three entries are the two twins and
    // sub.
    ASSERT_EQ(byExactName.size(), 3);
    const DirectoryEntry undecodable = byExactName.value(lastPathComponent(twins.undecodable()));
    const DirectoryEntry valid = byExactName.value(lastPathComponent(twins.valid()));
    EXPECT_EQ(undecodable.name, "bad\uFFFD");  // both show alike ...
    EXPECT_EQ(valid.name, "bad\uFFFD");
    EXPECT_FALSE(undecodable.status.sameItemAs(valid.status));  // ... but are two files
    // Looking at an entry by its exact name finds that entry, not its twin.
    const std::optional<FileStatus> looked = ops.status(twins.undecodable());
    ASSERT_TRUE(looked);
    EXPECT_TRUE(looked->sameItemAs(undecodable.status));
    EXPECT_TRUE(itemExists(twins.undecodable()));

    // Every change of the undecodable one is refused before it reaches the
    // file system: none may land on its twin.
    const QString bad = twins.undecodable();
    // The undecodable name placed inside sub, used to check that a copy is not created under it.
    const QString inside = tree.path("sub") + QLatin1Char('/') + lastPathComponent(bad);
    for (const auto &[label, call] : std::vector<std::pair<const char *, std::function<void()>>> {
             {"rename", [&] { ops.renameNoReplace(bad, tree.path("good")); }},
             {"renameOnto", [&] { ops.renameNoReplace(tree.path("sub"), bad + "x"); }},
             {"trash", [&] { ops.moveToTrash(bad); }},
             {"remove", [&] { ops.removeTree(bad); }},
             {"copy", [&] { ops.copyTree(bad, tree.path("copy")); }},
             {"copyOnto", [&] { ops.copyTree(twins.valid(), inside); }},
             {"create", [&] { ops.createExclusive(bad + "new"); }},
             {"mkdir", [&] { ops.makeFolder(bad + "dir"); }},
             {"list", [&] { ops.listFolder(bad); }},
         }) {
        // Each of these calls must be refused with EILSEQ before it touches anything; the checks
        // after the loop confirm that neither twin changed and that sub is still empty.
        EXPECT_EQ(errorOf(call), EILSEQ) << label;
    }
    EXPECT_TRUE(twins.untouched());
    EXPECT_EQ(ops.listFolder(tree.root()).size(), 3);
    EXPECT_TRUE(ops.listFolder(tree.path("sub")).isEmpty());

    // The valid twin is an ordinary file.
    ops.renameNoReplace(twins.valid(), tree.path("renamed"));
    EXPECT_EQ(tree.read("renamed"), TwinNames::validBytes);
    EXPECT_EQ(twins.content(TwinNames::undecodableBytes), TwinNames::undecodableBytes);
}

// One name to round-trip, labelled for the test's name.
struct NameCase : LabeledRow {
    QString name;
};

class LinuxFileOpsNames : public testing::TestWithParam<NameCase> { };

// The name must reach the file system byte for byte and come back the same.
TEST_P(LinuxFileOpsNames, RoundTripThroughRenameAndListing)
{
    LinuxTrash trash;
    LinuxFileOps ops(trash);
    TempTree tree {{"plain.txt", "x"}};
    const QString name = GetParam().name;
    ops.renameNoReplace(tree.path("plain.txt"), tree.root() + "/" + name);
    const QList<DirectoryEntry> entries = ops.listFolder(tree.root());
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.first().name.toUtf8(), name.toUtf8());
    ops.renameNoReplace(tree.root() + "/" + name, tree.path("back.txt"));
    EXPECT_EQ(tree.read("back.txt"), "x");
}

INSTANTIATE_TEST_SUITE_P(Names, LinuxFileOpsNames,
                         testing::Values(NameCase {"spaces", "a name with  spaces "},
                                         NameCase {"quotes", "it's \"quoted\" `x` $(y)"},
                                         NameCase {"newline", "line\nbreak"},
                                         NameCase {"composed", QStringLiteral("caf\u00e9")},
                                         NameCase {"decomposed", QStringLiteral("cafe\u0301")},
                                         NameCase {"japanese",
                                                   QStringLiteral("日本語のファイル.txt")}),
                         rowName);

// No Unicode normalisation is applied: é as one code point and e followed by a combining accent
// are two separate files.
TEST_F(LinuxFileOpsTest, ComposedAndDecomposedNamesAreTwoItems)
{
    TempTree tree;
    ops.createExclusive(tree.root() + QStringLiteral("/caf\u00e9"));
    ops.createExclusive(tree.root() + QStringLiteral("/cafe\u0301"));
    EXPECT_EQ(ops.listFolder(tree.root()).size(), 2);
}

// Whether something is at a path: an item counts where its folder lists it,
// so a link counts as itself, never as what it leads to. Whether a link
// leads nowhere follows the chain to its end.
struct PresenceCase : LabeledRow {
    // The item asked about. expected is what itemExists must say, and dangling is what
    // isDanglingLink must say.
    const char *path;  // relative to the tree
    bool expected;
    bool dangling = false;
};

class ItemPresence : public testing::TestWithParam<PresenceCase> { };

TEST_P(ItemPresence, CountsWhatTheFolderLists)
{
    TempTree tree {{"file", "x"}, {"folder/", ""}};
    ASSERT_TRUE(QFile::link(tree.path("missing"), tree.path("dangling")));
    ASSERT_TRUE(QFile::link(tree.path("folder"), tree.path("toFolder")));
    ASSERT_TRUE(QFile::link(tree.path("file"), tree.path("toFile")));
    ASSERT_TRUE(QFile::link(tree.path("dangling"), tree.path("toDangling")));
    // The link's target lies below a regular file, so following it fails and the link counts as
    // dangling.
    ASSERT_TRUE(QFile::link(tree.path("file/inside"), tree.path("throughAFile")));
    // Two links that point at each other. Following them never ends, which also counts as
    // dangling.
    ASSERT_TRUE(QFile::link(tree.path("loopB"), tree.path("loopA")));
    ASSERT_TRUE(QFile::link(tree.path("loopA"), tree.path("loopB")));
    EXPECT_EQ(itemExists(tree.path(GetParam().path)), GetParam().expected);
    EXPECT_EQ(isDanglingLink(tree.path(GetParam().path)), GetParam().dangling);
}

// Each row gives a label, a path, whether an item exists there, and whether it is a dangling link.
// Paths that run through a file or through a dangling link name no item.
INSTANTIATE_TEST_SUITE_P(
    Items, ItemPresence,
    testing::Values(PresenceCase {"file", "file", true}, PresenceCase {"folder", "folder", true},
                    PresenceCase {"danglingLink", "dangling", true, true},
                    PresenceCase {"linkToFolder", "toFolder", true},
                    PresenceCase {"linkToFile", "toFile", true},
                    PresenceCase {"linkToADanglingLink", "toDangling", true, true},
                    PresenceCase {"linkThroughAFile", "throughAFile", true, true},
                    PresenceCase {"linkLoop", "loopA", true, true},
                    PresenceCase {"missing", "missing", false},
                    PresenceCase {"belowAFile", "file/inside", false},
                    PresenceCase {"belowADanglingLink", "dangling/x", false}),
    rowName);

}  // namespace
