#include "platform/files/LinuxTrash.h"
#include "platform/files/SysError.h"

#include "support/LabeledRow.h"
#include "support/TempTree.h"
#include "support/TreeSnapshot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Points XDG_DATA_HOME at `dataHome` for one test.
class DataHomeOverride {
public:
    explicit DataHomeOverride(const QString &dataHome)
        : m_saved(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("XDG_DATA_HOME", dataHome.toUtf8());
    }
    ~DataHomeOverride() { qputenv("XDG_DATA_HOME", m_saved); }

private:
    QByteArray m_saved;
};

TEST(LinuxTrash, SetsUpTheHomeTrashAndPutsItemsBack)
{
    TempTree tree {{"doc.txt", "content"}, {"folder/inner.txt", "inner"}};
    // The data folder does not exist yet: the trash must be created, private.
    const QString dataHome = tree.path("home/.local/share");
    DataHomeOverride override(dataHome);
    LinuxTrash trash;

    const QString trashedFile = trash.moveToTrash(tree.path("doc.txt"));
    const QString trashedFolder = trash.moveToTrash(tree.path("folder"));
    EXPECT_EQ(trashedFile, dataHome + "/Trash/files/doc.txt");
    EXPECT_EQ(trashedFolder, dataHome + "/Trash/files/folder");
    EXPECT_FALSE(tree.exists("doc.txt"));
    EXPECT_TRUE(QFile::exists(dataHome + "/Trash/info/doc.txt.trashinfo"));
    for (const char *folder : {"/Trash", "/Trash/files", "/Trash/info"}) {
        struct stat s { };
        ASSERT_EQ(::stat((dataHome + folder).toUtf8().constData(), &s), 0) << folder;
        EXPECT_EQ(s.st_mode & 0777, 0700u) << folder;
    }

    trash.restore(trashedFile, tree.path("doc.txt"));
    trash.restore(trashedFolder, tree.path("folder"));
    EXPECT_EQ(tree.read("doc.txt"), "content");
    EXPECT_EQ(tree.read("folder/inner.txt"), "inner");
    EXPECT_TRUE(QDir(dataHome + "/Trash/files")
                    .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    EXPECT_TRUE(QDir(dataHome + "/Trash/info")
                    .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

TEST(LinuxTrash, TrashesALinkNotItsTarget)
{
    TempTree tree {{"target.txt", "kept"}};
    DataHomeOverride override(tree.path("share"));
    ::symlink("target.txt", tree.path("link").toUtf8().constData());
    LinuxTrash trash;
    trash.moveToTrash(tree.path("link"));
    EXPECT_FALSE(tree.exists("link"));
    EXPECT_EQ(tree.read("target.txt"), "kept");
}

TEST(LinuxTrash, RestoreNeverReplacesWhatTookTheName)
{
    TempTree tree {{"doc.txt", "old"}};
    DataHomeOverride override(tree.path("share"));
    LinuxTrash trash;
    const QString trashed = trash.moveToTrash(tree.path("doc.txt"));
    tree.addFile("doc.txt", "new");
    EXPECT_THROW(trash.restore(trashed, tree.path("doc.txt")), SysError);
    EXPECT_EQ(tree.read("doc.txt"), "new");
    QFile inTrash(trashed);
    ASSERT_TRUE(inTrash.open(QIODevice::ReadOnly));
    EXPECT_EQ(inTrash.readAll(), "old");
}

TEST(LinuxTrash, MissingItemFailsWithoutTrashingAnything)
{
    TempTree tree;
    DataHomeOverride override(tree.path("share"));
    LinuxTrash trash;
    EXPECT_THROW(trash.moveToTrash(tree.path("missing")), SysError);
}

// When the home trash cannot be set up, Qt 6.4 "trashes" into ./files and
// reports success; the item must come back and the failure be reported.
TEST(LinuxTrash, AResultOutsideATrashIsUndoneAndReported)
{
    TempTree tree {{"doc.txt", "content"}, {"blocker", "a file where a folder is needed"}};
    DataHomeOverride override(tree.path("blocker/share"));
    const QString savedCwd = QDir::currentPath();
    QDir::setCurrent(tree.root());
    LinuxTrash trash;
    bool threw = false;
    try {
        trash.moveToTrash(tree.path("doc.txt"));
    } catch (const SysError &) {
        threw = true;
    }
    QDir::setCurrent(savedCwd);
    EXPECT_TRUE(threw);
    EXPECT_EQ(tree.read("doc.txt"), "content");
    EXPECT_FALSE(tree.exists("files/doc.txt"));
    EXPECT_FALSE(tree.exists("info/doc.txt.trashinfo"));
}

struct TrashPlaceCase : LabeledRow {
    QString path;
    bool inside;
};

class LinuxTrashPlace : public testing::TestWithParam<TrashPlaceCase> { };

TEST_P(LinuxTrashPlace, AcceptsOnlyTheFilesFolderOfATrash)
{
    EXPECT_EQ(LinuxTrash::isInsideTrash(GetParam().path, "/home/u/.local/share", 1000),
              GetParam().inside);
}

INSTANTIATE_TEST_SUITE_P(
    Places, LinuxTrashPlace,
    testing::Values(TrashPlaceCase {"homeTrash", "/home/u/.local/share/Trash/files/a", true},
                    TrashPlaceCase {"volumeTrashDash", "/media/x/.Trash-1000/files/a", true},
                    TrashPlaceCase {"volumeTrashFolder", "/media/x/.Trash/1000/files/a", true},
                    TrashPlaceCase {"workingFolderTrap", "/home/u/project/files/a", false},
                    TrashPlaceCase {"otherUsersTrash", "/media/x/.Trash-1001/files/a", false},
                    TrashPlaceCase {"infoFolder", "/home/u/.local/share/Trash/info/a", false},
                    TrashPlaceCase {"deeperInside", "/home/u/.local/share/Trash/files/a/b", false},
                    TrashPlaceCase {"filesFolderItself", "/home/u/.local/share/Trash/files",
                                    false}),
    rowName);

TEST(LinuxTrash, InfoRecordSitsBesideTheFilesFolder)
{
    EXPECT_EQ(LinuxTrash::trashInfoPath("/m/.Trash-0/files/a b.txt"),
              "/m/.Trash-0/info/a b.txt.trashinfo");
}

}  // namespace
