/*
 * Tests DefaultFileSystemService through an InjectedFileSystem, whose FaultInjectingFileOps
 * records each file-system call and can fail a chosen step with a chosen errno. The tests cover
 * listing and single-entry lookups, the kind text derived from a name, renames, creation, and
 * refusals. For renames they check collisions, the mapping of errno to RenameError, and case-only
 * changes. CaseFoldingFileOps wraps the real operations so that a case-insensitive volume can be
 * simulated over an ordinary folder. Several tests assert an empty call list, which proves that
 * invalid names and undecodable paths are refused before any step reaches the disk.
 */
#include "services/files/DefaultFileSystemService.h"

#include "model/files/Paths.h"
#include "model/operations/ErrorReason.h"
#include "model/operations/ItemOperationError.h"
#include "support//InjectedFileSystem.h"
#include "support/LabeledRow.h"
#include "support/TempTree.h"
#include "support/TreeSnapshot.h"
#include "support/TwinNames.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each test gets a fresh fs, and ops and service are references into it. Members initialize in
// declaration order, so fs must stay declared before the two references.
class FileSystemServiceTest : public testing::Test {
protected:
    InjectedFileSystem fs;
    FaultInjectingFileOps &ops = fs.ops;
    DefaultFileSystemService &service = fs.service;

    // Keys the results by name so a test can look items up regardless of listing order; a repeated
    // name would keep only the last item.
    std::map<QString, FileItem> listByName(const QString &folder, bool showHidden = true)
    {
        std::map<QString, FileItem> byName;
        for (const FileItem &item : service.listDirectory(folder, showHidden))
            byName[item.name] = item;
        return byName;
    }
};

// The target is stored exactly as given, so a relative target resolves against the link's own
// folder. A failed ASSERT here returns only from this helper, not from the calling test.
void makeLink(const char *target, const QString &at)
{
    ASSERT_EQ(::symlink(target, at.toUtf8().constData()), 0);
}

// ---- Listing ----

TEST_F(FileSystemServiceTest, ListsEntriesWithTheirFacts)
{
    TempTree tree {{"notes.txt", "12345"}, {"photos/", ""}};
    // The first entry is the access time and the second the modification time: 1'700'000'000 s
    // plus 250'000'000 ns gives the 1'700'000'000'250 ms expected below.
    const timespec times[2] = {{0, 0}, {1'700'000'000, 250'000'000}};
    ::utimensat(AT_FDCWD, tree.path("notes.txt").toUtf8().constData(), times, 0);

    const auto items = listByName(tree.root());
    ASSERT_EQ(items.size(), 2u);
    const FileItem &notes = items.at("notes.txt");
    EXPECT_EQ(notes.url, tree.path("notes.txt"));
    EXPECT_FALSE(notes.isDirectory);
    EXPECT_EQ(notes.size, 5);
    EXPECT_EQ(notes.kind, "Plain Text");
    EXPECT_EQ(notes.modificationDate, QDateTime::fromMSecsSinceEpoch(1'700'000'000'250, Qt::UTC));
    const FileItem &photos = items.at("photos");
    EXPECT_TRUE(photos.isDirectory);
    // Folders carry no size at all, as opposed to a size of zero.
    EXPECT_EQ(photos.size, std::nullopt);
    EXPECT_EQ(photos.kind, "Folder");
}

TEST_F(FileSystemServiceTest, LinksToFoldersAreFoldersAndBrokenLinksAreFiles)
{
    TempTree tree {{"real/inside.txt", "x"}};
    makeLink("real", tree.path("toReal"));
    makeLink("nowhere.pdf", tree.path("broken.pdf"));

    const auto items = listByName(tree.root());
    EXPECT_TRUE(items.at("toReal").isDirectory);
    EXPECT_EQ(items.at("toReal").kind, "Folder");
    EXPECT_EQ(items.at("toReal").size, std::nullopt);
    EXPECT_FALSE(items.at("broken.pdf").isDirectory);
    EXPECT_EQ(items.at("broken.pdf").kind, "PDF");
    // "nowhere.pdf" is 11 characters, the size lstat reports for the link itself. The kind still
    // comes from the link's own name.
    EXPECT_EQ(items.at("broken.pdf").size, qint64(strlen("nowhere.pdf")));  // the link's own size
}

TEST_F(FileSystemServiceTest, ListingALinkedFolderListsItsTarget)
{
    TempTree tree {{"real/inside.txt", "x"}};
    makeLink("real", tree.path("toReal"));
    // The listing is opened through the link, but item URLs lie under the resolved folder "real".
    const QList<FileItem> items = service.listDirectory(tree.path("toReal"), false);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first().url, tree.path("real/inside.txt"));
}

TEST_F(FileSystemServiceTest, HiddenEntriesOnlyWhenAskedFor)
{
    TempTree tree {{".env", "x"}, {"visible", "y"}};
    EXPECT_EQ(listByName(tree.root(), false).count(".env"), 0u);
    EXPECT_EQ(listByName(tree.root(), true).count(".env"), 1u);
    // With hidden entries excluded, only "visible" remains.
    EXPECT_EQ(listByName(tree.root(), false).size(), 1u);
}

TEST_F(FileSystemServiceTest, EmptyFolderGivesNoItems)
{
    TempTree tree {{"empty/", ""}};
    EXPECT_TRUE(service.listDirectory(tree.path("empty"), true).isEmpty());
}

TEST_F(FileSystemServiceTest, ListingErrorsArriveUnchanged)
{
    TempTree tree;
    try {
        service.listDirectory(tree.path("missing"), false);
        FAIL() << "listing a missing folder succeeded";
    } catch (const SysError &error) {
        EXPECT_EQ(error.code, ENOENT);
        EXPECT_EQ(error.path, tree.path("missing"));
    }
    // Injects the error on a folder that does exist, so only the injected failure can explain the
    // exception.
    ops.listingError = EACCES;
    try {
        service.listDirectory(tree.root(), false);
        FAIL() << "listing without permission succeeded";
    } catch (const SysError &error) {
        EXPECT_EQ(error.code, EACCES);
    }
}

// Looking at single entries gives each exactly as the whole listing does.
TEST_F(FileSystemServiceTest, NamedEntriesComeAsTheListingGivesThem)
{
    TempTree tree {{"notes.txt", "12345"}, {"photos/", ""}, {".env", "x"}, {"real/in.txt", "x"}};
    makeLink("photos", tree.path("toPhotos"));
    makeLink("nowhere", tree.path("broken"));
    makeLink("real", tree.path("toReal"));
    // Names that match no entry are dropped silently: a missing name, "..", a name with a slash,
    // and the empty name.
    const QStringList names {"toPhotos", "missing", "notes.txt", "broken", ".env",
                             "photos",   "..",      "a/b",       ""};
    const auto listed = listByName(tree.root(), false);
    QList<FileItem> expected;
    for (const QString name : {"toPhotos", "notes.txt", "broken", "photos"})
        expected << listed.at(name);
    // Results follow the order of the names asked for, not listing order. ".env" is left out while
    // hidden entries are excluded.
    EXPECT_EQ(service.listEntries(tree.root(), names, false), expected);
    // In names order, ".env" comes after "broken", so it lands at index 3: toPhotos, notes.txt,
    // broken, .env, photos.
    expected.insert(3, listByName(tree.root(), true).at(".env"));
    EXPECT_EQ(service.listEntries(tree.root(), names, true), expected);

    // Through a link to a folder, paths lie under the real folder.
    const QList<FileItem> inside = service.listEntries(tree.path("toReal"), {"in.txt"}, false);
    ASSERT_EQ(inside.size(), 1);
    EXPECT_EQ(inside.first().url, tree.path("real/in.txt"));

    try {
        service.listEntries(tree.path("missing"), {"x"}, false);
        FAIL() << "looking into a missing folder succeeded";
    } catch (const SysError &error) {
        EXPECT_EQ(error.code, ENOENT);
    }
}

TEST_F(FileSystemServiceTest, UndecodableNamesAreListedAndRefusedClearly)
{
    TempTree tree;
    const QByteArray bad = tree.root().toUtf8() + "/r\xe9sum\xe9.txt";  // Latin-1 bytes
    ::close(::open(bad.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644));

    // The undecodable name is still listed, with each invalid byte shown as U+FFFD, and its kind
    // still comes from its extension.
    const QList<FileItem> items = service.listDirectory(tree.root(), false);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first().name, QStringLiteral("r\uFFFDsum\uFFFD.txt"));
    EXPECT_EQ(items.first().kind, "Plain Text");
    try {
        service.rename(items.first().url, "resume.txt");
        FAIL() << "renaming an undecodable name succeeded";
    } catch (const RenameError &error) {
        EXPECT_EQ(error.kind(), RenameError::Case::other);
        EXPECT_TRUE((error.reason() == ErrorReason::of(EILSEQ))) << error.what();
    }
    try {
        service.moveToTrash({items.first().url});
        FAIL() << "trashing an undecodable name succeeded";
    } catch (const DeleteError &error) {
        EXPECT_EQ(error.kind(), DeleteError::Case::refused);
        EXPECT_TRUE((error.reason() == ErrorReason::of(EILSEQ))) << error.what();
    }
    struct stat s { };
    // Both refusals left the file in place under its original bytes.
    EXPECT_EQ(::lstat(bad.constData(), &s), 0);
    ::unlink(bad.constData());
}

struct KindCase : LabeledRow {
    QString name;
    bool isDirectory;
    QString kind;
};

class KindText : public testing::TestWithParam<KindCase> { };

// Folders always read "Folder". Otherwise the kind comes from the last extension, lower-cased
// before matching. A name without a usable extension (no dot, trailing dot, or a leading dot only)
// reads "File", and an unknown extension comes back upper-cased, as in "cpp" giving "CPP".
TEST_P(KindText, FollowsTheLowerCasedExtension)
{
    EXPECT_EQ(DefaultFileSystemService::kindText(GetParam().name, GetParam().isDirectory),
              GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, KindText,
    testing::Values(
        KindCase {"folderWinsOverExtension", "archive.zip", true, "Folder"},
        KindCase {"swift", "main.swift", false, "Swift"},
        KindCase {"md", "README.md", false, "Markdown"},
        KindCase {"markdown", "a.markdown", false, "Markdown"},
        KindCase {"txt", "a.txt", false, "Plain Text"}, KindCase {"json", "a.json", false, "JSON"},
        KindCase {"yml", "a.yml", false, "YAML"}, KindCase {"yaml", "a.yaml", false, "YAML"},
        KindCase {"upperCaseImage", "photo.JPG", false, "Image"},
        KindCase {"webp", "a.webp", false, "Image"}, KindCase {"heic", "a.heic", false, "Image"},
        KindCase {"pdf", "a.pdf", false, "PDF"},
        KindCase {"lastExtensionOnly", "archive.tar.gz", false, "GZ"},
        KindCase {"noDot", "Makefile", false, "File"},
        KindCase {"trailingDot", "odd.", false, "File"},
        KindCase {"leadingDotOnly", ".bashrc", false, "File"},
        KindCase {"hiddenWithExtension", ".config.json", false, "JSON"},
        KindCase {"other", "a.cpp", false, "CPP"}),
    rowName);

// ---- Rename ----

TEST_F(FileSystemServiceTest, RenameReturnsTheNewPath)
{
    TempTree tree {{"a.txt", "a"}};
    // Returns the full new path, in the same folder as the old one.
    EXPECT_EQ(service.rename(tree.path("a.txt"), "b.txt"), tree.path("b.txt"));
    EXPECT_EQ(tree.read("b.txt"), "a");
    EXPECT_FALSE(tree.exists("a.txt"));
}

TEST_F(FileSystemServiceTest, RenameOntoAnotherItemIsACollisionAndMovesNothing)
{
    TempTree tree {{"a.txt", "a"}, {"b.txt", "b"}, {"folder/x", "x"}};
    const TreeSnapshot before = snapshotTree(tree.root());
    EXPECT_EQ(
        [&] {
            try {
                service.rename(tree.path("a.txt"), "b.txt");
            } catch (const RenameError &error) {
                return error;
            }
            return RenameError::other(LocalizedText::verbatimText("no error"));
        }(),
        RenameError::collision());
    // A folder of the target name is a collision too.
    EXPECT_THROW(service.rename(tree.path("a.txt"), "folder"), RenameError);
    // Neither refused rename changed anything on disk.
    EXPECT_EQ(snapshotTree(tree.root()), before);
}

struct RenameFailureCase : LabeledRow {
    int error;
    RenameError expected;
};

class RenameFailure : public testing::TestWithParam<RenameFailureCase> { };

TEST_P(RenameFailure, MapsTheSystemError)
{
    // Uses its own InjectedFileSystem rather than the fixture's. failStep(1, …) makes the first
    // file-system call fail with the row's errno.
    InjectedFileSystem fs;
    TempTree tree {{"a.txt", "a"}};
    fs.ops.failStep(1, GetParam().error);
    try {
        fs.service.rename(tree.path("a.txt"), "b.txt");
        FAIL() << "rename succeeded";
    } catch (const RenameError &error) {
        EXPECT_EQ(error, GetParam().expected);
    }
    // The failed rename left the source where it was, with its content.
    EXPECT_EQ(tree.read("a.txt"), "a");
}

// Access errors map to permissionDenied, and an existing or non-empty target maps to collision.
// Any other errno becomes other, carrying that errno as its reason.
INSTANTIATE_TEST_SUITE_P(
    Errors, RenameFailure,
    testing::Values(RenameFailureCase {"noAccess", EACCES, RenameError::permissionDenied()},
                    RenameFailureCase {"notPermitted", EPERM, RenameError::permissionDenied()},
                    RenameFailureCase {"exists", EEXIST, RenameError::collision()},
                    RenameFailureCase {"notEmpty", ENOTEMPTY, RenameError::collision()},
                    RenameFailureCase {"readOnlyVolume", EROFS,
                                       RenameError::other(ErrorReason::of(EROFS))},
                    RenameFailureCase {"io", EIO, RenameError::other(ErrorReason::of(EIO))}),
    rowName);

TEST_F(FileSystemServiceTest, RenameTakesOnlyOneName)
{
    TempTree tree {{"a.txt", "a"}, {"sub/", ""}};
    // A NUL would end the name the system sees: "a\0b" would rename to "a".
    for (const QString &name : {QString("sub/a.txt"), QString("../a.txt"), QString(".."),
                                QString("."), QString(), QString(QString("a") + QChar(0) + "b")}) {
        EXPECT_THROW(service.rename(tree.path("a.txt"), name), RenameError) << name.toStdString();
    }
    // Every bad name is refused before any file-system call is made.
    EXPECT_TRUE(ops.calls.isEmpty()) << ops.calls.join("\n").toStdString();
    EXPECT_EQ(tree.read("a.txt"), "a");
}

TEST_F(FileSystemServiceTest, CaseOnlyRenameOnACaseSensitiveVolumeIsOneRename)
{
    TempTree tree {{"Readme.md", "r"}};
    EXPECT_EQ(service.rename(tree.path("Readme.md"), "README.md"), tree.path("README.md"));
    // On a case-sensitive volume a case-only change is a single direct rename.
    EXPECT_EQ(ops.calls.size(), 1);
    EXPECT_EQ(tree.read("README.md"), "r");
}

TEST_F(FileSystemServiceTest, HardLinksWithCaseOnlyNamesAreACollision)
{
    TempTree tree {{"Readme.md", "r"}};
    ASSERT_EQ(::link(tree.path("Readme.md").toUtf8().constData(),
                     tree.path("README.md").toUtf8().constData()),
              0);
    // With a hard link, both spellings are real entries, so the no-replace rename fails with
    // EEXIST and is reported as a collision.
    EXPECT_THROW(service.rename(tree.path("Readme.md"), "README.md"), RenameError);
    EXPECT_EQ(ops.calls.size(), 1);  // no detour through a temporary name
    EXPECT_TRUE(tree.exists("Readme.md"));
}

// A file system that ignores letter case, simulated over a real folder: the
// last path component is lower-cased before it reaches the disk.
class CaseFoldingFileOps final : public FileOps {
public:
    explicit CaseFoldingFileOps(FileOps &real)
        : m_real(real)
    { }
    // Lower-cases only what follows the last slash, e.g. "/t/Readme.md" becomes "/t/readme.md".
    // With no slash, lastIndexOf gives -1, so left(0) is empty and the whole string is
    // lower-cased.
    static QString fold(const QString &path)
    {
        const qsizetype slash = path.lastIndexOf('/');
        return path.left(slash + 1) + path.mid(slash + 1).toLower();
    }
    // When both names fold to the same entry, the rename is refused with EEXIST if that entry
    // exists, mimicking a volume where the new spelling already names the item. If it does not
    // exist, nothing happens.
    void renameNoReplace(const QString &from, const QString &to) override
    {
        if (fold(from) != fold(to))
            m_real.renameNoReplace(fold(from), fold(to));
        else if (m_real.status(fold(to)))
            throw SysError::fromErrno(EEXIST, "rename", to);
    }
    void createExclusive(const QString &path) override { m_real.createExclusive(fold(path)); }
    void makeFolder(const QString &path) override { m_real.makeFolder(fold(path)); }
    void copyTree(const QString &from, const QString &to, const QString &temporary = {}) override
    {
        m_real.copyTree(fold(from), fold(to), temporary);
    }
    void removeTree(const QString &path) override { m_real.removeTree(fold(path)); }
    TrashedItem moveToTrash(const QString &path) override { return m_real.moveToTrash(fold(path)); }
    void restoreFromTrash(const QString &trashed, const QString &original) override
    {
        // Only the original path is folded; the trashed path passes through unchanged.
        m_real.restoreFromTrash(trashed, fold(original));
    }
    // The folder is passed through unfolded, so entries keep the names actually stored on disk.
    QList<DirectoryEntry> listFolder(const QString &folder) override
    {
        return m_real.listFolder(folder);
    }
    std::optional<FileStatus> status(const QString &path) override
    {
        return m_real.status(fold(path));
    }
    QString resolvedPath(const QString &path) override { return m_real.resolvedPath(fold(path)); }

private:
    FileOps &m_real;
};

TEST(CaseInsensitiveVolume, CaseOnlyRenamePassesThroughATemporaryName)
{
    // Builds the injected file system over a CaseFoldingFileOps layer instead of the plain
    // operations.
    InjectedFileSystem fs(std::in_place_type<CaseFoldingFileOps>);
    FaultInjectingFileOps &ops = fs.ops;
    DefaultFileSystemService &service = fs.service;
    TempTree tree {{"readme.md", "r"}};

    EXPECT_EQ(service.rename(tree.path("Readme.md"), "README.md"), tree.path("README.md"));
    ASSERT_EQ(ops.calls.size(), 3) << ops.calls.join("\n").toStdString();
    // The temporary name is the new name followed by an upper-case hexadecimal UUID and ".tmp".
    const QRegularExpression temporary(
        "README\\.md\\.[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.tmp$");
    EXPECT_TRUE(ops.calls.at(1).contains(temporary)) << ops.calls.at(1).toStdString();
    // The layer folds every name, so the file on disk is still "readme.md".
    EXPECT_EQ(tree.read("readme.md"), "r");
}

TEST(CaseInsensitiveVolume, FailedSecondStepPutsTheItemBack)
{
    InjectedFileSystem fs(std::in_place_type<CaseFoldingFileOps>);
    FaultInjectingFileOps &ops = fs.ops;
    DefaultFileSystemService &service = fs.service;
    TempTree tree {{"readme.md", "r"}};
    ops.failStep(3, EACCES);  // 1: direct rename, 2: to the temporary name, 3: to the new name

    try {
        service.rename(tree.path("Readme.md"), "README.md");
        FAIL() << "rename succeeded";
    } catch (const RenameError &error) {
        EXPECT_EQ(error, RenameError::permissionDenied());
    }
    // The three steps plus one more call: the rename from the temporary name back to the original.
    EXPECT_EQ(ops.calls.size(), 4);
    EXPECT_EQ(snapshotTree(tree.root()), (TreeSnapshot {{"readme.md", "file 420 r"}}));
}

// Both names of an item renamed to another spelling come from the watcher;
// the old one still finds the item on such a volume. The entries are those
// the folder lists, each once.
TEST(CaseInsensitiveVolume, NamedEntriesAreTheFoldersOwn)
{
    InjectedFileSystem fs(std::in_place_type<CaseFoldingFileOps>);
    // In a folder of a lower-case name: the layer folds the last component.
    TempTree tree {{"box/readme.md", "r"}, {"box/notes.txt", "n"}};
    // "Readme.md" and "readme.md" fold to the same entry. The result reports it once, under the
    // name the folder stores.
    const QList<FileItem> found
        = fs.service.listEntries(tree.path("box"), {"Readme.md", "readme.md", "notes.txt"}, false);
    QStringList names;
    for (const FileItem &item : found)
        names << item.name;
    EXPECT_EQ(names, (QStringList {"readme.md", "notes.txt"}));
}

// ---- Creation ----

TEST_F(FileSystemServiceTest, CreateFileNeverTruncatesAHiddenNamesake)
{
    // Creation is exclusive, so an existing file, hidden or not, is never truncated.
    TempTree tree {{".env", "TOKEN=1"}};
    try {
        service.createFile(tree.path(".env"));
        FAIL() << "created over an existing file";
    } catch (const SysError &error) {
        EXPECT_EQ(error.code, EEXIST);
    }
    EXPECT_EQ(tree.read(".env"), "TOKEN=1");
    service.createFile(tree.path("new.txt"));
    EXPECT_TRUE(tree.exists("new.txt"));
}

TEST_F(FileSystemServiceTest, CreateFolderFailsWhereAnItemExists)
{
    TempTree tree {{"there/", ""}};
    EXPECT_THROW(service.createFolder(tree.path("there")), SysError);
    // A missing parent is an error; no intermediate folders are created.
    EXPECT_THROW(service.createFolder(tree.path("missing/child")), SysError);
    service.createFolder(tree.path("new"));
    EXPECT_TRUE(QFileInfo(tree.path("new")).isDir());
}

}  // namespace

// ---- Names that read alike ----

namespace {

// The reason an operation gave for refusing, and its message.
struct Refusal {
    LocalizedText reason;
    QString message;
};

// Returns the reason and the user message of a RenameError or ItemOperationError, or nothing when
// the operation succeeds. Any other exception passes through.
std::optional<Refusal> refusalOf(const std::function<void()> &operation)
{
    try {
        operation();
    } catch (const RenameError &error) {
        return Refusal {error.reason(), error.userMessage().describe()};
    } catch (const ItemOperationError &error) {
        return Refusal {error.reason(), error.userMessage().describe()};
    }
    return std::nullopt;
}

TEST_F(FileSystemServiceTest, TwinNamesAreTwoItemsAndTheUndecodableOneIsRefusedBeforeAnyStep)
{
    TempTree tree {{"dest/", ""}};
    // TwinNames makes two items whose names display alike, one of them undecodable.
    const TwinNames twins(tree.root());
    ASSERT_EQ(twins.made, 2);

    QSet<QString> ids;
    for (const FileItem &item : service.listDirectory(tree.root(), false)) {
        if (item.name == "bad\uFFFD")
            ids.insert(item.id());
    }
    EXPECT_EQ(ids, (QSet<QString> {twins.undecodable(), twins.valid()}));
    // Looked at one by one (after a change), each name finds its own item.
    const QList<FileItem> looked
        = service.listEntries(tree.root(), {lastPathComponent(twins.undecodable())}, false);
    ASSERT_EQ(looked.size(), 1);
    EXPECT_EQ(looked.first().id(), twins.undecodable());
    EXPECT_EQ(looked.first().name, "bad\uFFFD");

    const QString bad = twins.undecodable();
    const QString dest = tree.path("dest") + "/bad\uFFFD";
    // Several operations pair the undecodable item with valid ones, such as "dest" or the valid
    // twin. The checks below show that even those valid items were left untouched, so the whole
    // request was refused up front.
    for (const auto &[label, operation] :
         std::vector<std::pair<const char *, std::function<void()>>> {
             {"rename", [&] { service.rename(bad, "good"); }},
             {"trash",
              [&] {
                  service.moveToTrash({tree.path("dest"), bad});
              }},
             {"move",
              [&] {
                  service.move({{tree.path("dest"), tree.path("d2")}, {bad, dest}});
              }},
             {"copy",
              [&] {
                  service.copy({{bad, dest}});
              }},
             {"batchRename",
              [&] {
                  service.batchRename({{twins.valid(), tree.path("v")}, {bad, tree.path("b")}});
              }},
         }) {
        const std::optional<Refusal> refusal = refusalOf(operation);
        ASSERT_TRUE(refusal) << label;
        EXPECT_TRUE((refusal->reason == ErrorReason::of(EILSEQ))) << label;
        EXPECT_FALSE(NativeName::isUndecodable(refusal->message)) << label;  // U+FFFD in it
    }
    EXPECT_TRUE(ops.calls.isEmpty()) << ops.calls.join('\n').toStdString();
    EXPECT_TRUE(twins.untouched());
    EXPECT_TRUE(tree.exists("dest"));

    // The valid twin goes to the Trash like any item; the other stays.
    service.moveToTrash({twins.valid()});
    // The valid twin is gone from its name, while the undecodable one still holds its own bytes.
    EXPECT_EQ(twins.content(TwinNames::validBytes), "missing");
    EXPECT_EQ(twins.content(TwinNames::undecodableBytes), TwinNames::undecodableBytes);
}

}  // namespace
