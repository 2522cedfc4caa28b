/*
 * Checks the probe that decides whether the home folder and its Desktop, Documents and Downloads
 * folders can be listed. The probe asks a supplied function about each folder and grants access
 * only if home is readable and no document folder is refused. Missing document folders do not
 * block access. Separate tests check the order of the folder list and the real on-disk check that
 * tells a listable folder from a missing one.
 */
#include "platform/desktop/PrivacyProbe.h"

#include "support/LabeledRow.h"
#include "support/TempTree.h"

#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

namespace {

struct ProbeCase : LabeledRow {
    QMap<QString, FolderAccess> answers;  // by folder name; "" is home, others readable
    bool granted;
};

class PrivacyProbe : public testing::TestWithParam<ProbeCase> { };

// Refusals cannot be staged on a tree (the tests may run as root), so the
// folders' answers are the test's.
TEST_P(PrivacyProbe, GrantsWhenHomeAndItsDocumentFoldersCanBeListed)
{
    const ProbeCase &c = GetParam();
    QStringList asked;
    // The callback records each path it is asked about and looks up its answer by the last path
    // segment. Home maps to the empty key.
    const bool granted = privacyProbe("/home/u", [&](const QString &path) {
        asked << path;
        const QString name = path == "/home/u" ? QString() : path.section('/', -1);
        // Folders without an answer in the row default to readable.
        return c.answers.value(name, FolderAccess::readable);
    });
    EXPECT_EQ(granted, c.granted);
    // Home must always be the first folder asked.
    EXPECT_EQ(asked.first(), "/home/u");
}

// Missing and refused mean different things: a missing home is denied, while three missing
// document folders are still granted.
INSTANTIATE_TEST_SUITE_P(
    Table, PrivacyProbe,
    testing::Values(ProbeCase {"everythingReadable", {}, true},
                    ProbeCase {"homeRefused", {{"", FolderAccess::refused}}, false},
                    ProbeCase {"homeMissing", {{"", FolderAccess::missing}}, false},
                    ProbeCase {"desktopRefused", {{"Desktop", FolderAccess::refused}}, false},
                    ProbeCase {"documentsRefused", {{"Documents", FolderAccess::refused}}, false},
                    ProbeCase {"downloadsRefused", {{"Downloads", FolderAccess::refused}}, false},
                    ProbeCase {"noDocumentFoldersAtAll",
                               {{"Desktop", FolderAccess::missing},
                                {"Documents", FolderAccess::missing},
                                {"Downloads", FolderAccess::missing}},
                               true}),
    rowName);

TEST(PrivacyProbeFolders, AreHomeThenItsDocumentFolders)
{
    EXPECT_EQ(
        privacyProbeFolders("/home/u"),
        (QStringList {"/home/u", "/home/u/Desktop", "/home/u/Documents", "/home/u/Downloads"}));
}

TEST(FolderAccess, TellsAListableFolderFromAMissingOne)
{
    TempTree tree {{"empty/", ""}, {"full/a.txt", "x"}, {"file.txt", "x"}};
    // A symbolic link to a folder counts as readable, like the folder itself.
    QFile::link(tree.path("full"), tree.path("link"));
    EXPECT_EQ(folderAccess(tree.path("empty")), FolderAccess::readable);
    EXPECT_EQ(folderAccess(tree.path("full")), FolderAccess::readable);
    EXPECT_EQ(folderAccess(tree.path("link")), FolderAccess::readable);
    EXPECT_EQ(folderAccess(tree.path("nothing")), FolderAccess::missing);
    // A regular file is reported as missing, not readable.
    EXPECT_EQ(folderAccess(tree.path("file.txt")), FolderAccess::missing);
}

TEST(PrivacyProbe, RealHomeWithoutDocumentFoldersIsGranted)
{
    // Only Documents exists here, so the other document folders are missing. The probe still
    // grants access, while a home path that does not exist is denied.
    TempTree home {{"Documents/a.txt", "x"}};
    EXPECT_TRUE(privacyProbe(home.root()));
    EXPECT_FALSE(privacyProbe(home.path("gone")));
}

}  // namespace
