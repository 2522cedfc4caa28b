#include "platform/desktop/ProcessLauncher.h"
#include "platform/desktop/ApplicationFinder.h"
#include "platform/files/NativeName.h"
#include "support/LabeledRow.h"
#include "support/TempTree.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <utility>
#include <vector>

namespace {

// The real launcher hands each argument over untouched: a stub writes its
// working directory and arguments into a named pipe, which the test reads
// to its end (the read waits for the stub; nothing sleeps).
TEST(ProcessLauncher, ArgumentsAndWorkingDirectoryArriveIntact)
{
    TempTree tree {{"a b'$(x)/", ""}};
    const QString pipe = tree.path("pipe");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = tree.path("a b'$(x)");

    makeProcessLauncher()->startDetached(
        "/bin/sh",
        {"-c", "{ pwd; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } > \"$0\"", pipe, folder,
         "$(touch pwned)", "*"},
        folder);

    QFile reader(pipe);
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(reader.readAll());
    EXPECT_EQ(written, folder + "\n[" + folder + "]\n[$(touch pwned)]\n[*]\n");
    EXPECT_FALSE(QFile::exists(folder + "/pwned"));
}

TEST(ProcessLauncher, ProgramThatCannotStartThrows)
{
    TempTree tree;
    try {
        makeProcessLauncher()->startDetached(tree.path("no-such-program"), {});
        FAIL() << "no error";
    } catch (const ProcessLaunchError &error) {
        EXPECT_EQ(error.program(), tree.path("no-such-program"));
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(tree.path("no-such-program")));
    }
}

// Why a program did not start is a case of our own, read from the disk: Qt
// gives it only in the system's words.
struct CannotStartCase : LabeledRow {
    const char *program;  // "./" relative to the tree, an absolute path, or a bare name
    const char *folder;  // the folder to start in, relative to the tree
    ProcessLaunchError::Case expected;
};

class CannotStart : public testing::TestWithParam<CannotStartCase> { };

TEST_P(CannotStart, SaysWhyInACaseOfItsOwn)
{
    TempTree tree {
        {"plain", "#!/bin/sh\n"}, {"folder/", ""}, {"orphan", "#!/no/such/interpreter\n"}};
    QFile::setPermissions(tree.path("plain"), QFile::ReadOwner | QFile::WriteOwner);
    QFile::setPermissions(tree.path("orphan"), QFile::ReadOwner | QFile::ExeOwner);
    const CannotStartCase &row = GetParam();
    const QString written = QString::fromUtf8(row.program);
    const QString program = written.startsWith("./") ? tree.path(written.mid(2)) : written;
    try {
        makeProcessLauncher()->startDetached(program, {}, tree.path(QString::fromUtf8(row.folder)));
        FAIL() << "it started";
    } catch (const ProcessLaunchError &error) {
        EXPECT_EQ(error.kind(), row.expected) << error.what();
        EXPECT_EQ(error.program(), program);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Causes, CannotStart,
    testing::Values(
        CannotStartCase {"missingPath", "./no-such-program", "folder",
                         ProcessLaunchError::Case::programNotFound},
        CannotStartCase {"missingOnTheSearchPath", "no-such-program-of-marrowlight", "folder",
                         ProcessLaunchError::Case::programNotFound},
        CannotStartCase {"notExecutable", "./plain", "", ProcessLaunchError::Case::notPermitted},
        CannotStartCase {"aFolder", "./folder", "", ProcessLaunchError::Case::notAProgram},
        CannotStartCase {"interpreterMissing", "./orphan", "",
                         ProcessLaunchError::Case::interpreterNotFound},
        CannotStartCase {"missingFolder", "/bin/sh", "gone",
                         ProcessLaunchError::Case::folderNotFound}),
    rowName);

// QProcess would hand on a name that is not valid UTF-8 as another item's.
TEST(ProcessLauncher, UndecodableNamesAreNotHandedOn)
{
    TempTree tree;
    const QString undecodable = tree.path(NativeName::decode("bad\xff"));
    const QString marker = tree.path("started");
    const QString script = "touch \"$0\"";
    for (const auto &[arguments, folder] : std::vector<std::pair<QStringList, QString>> {
             {{"-c", script, marker, undecodable}, QString()},
             {{"-c", script, marker}, undecodable},
         }) {
        try {
            makeProcessLauncher()->startDetached("/bin/sh", arguments, folder);
            ADD_FAILURE() << "it started";
        } catch (const ProcessLaunchError &error) {
            EXPECT_EQ(error.kind(), ProcessLaunchError::Case::undecodableName);
        }
    }
    // Nothing was started: a shell started then would most likely have made
    // its marker by the time the one started below has made its own.
    makeProcessLauncher()->startDetached("/bin/sh", {"-c", script, tree.path("control")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(tree.path("control")); }, 10'000));
    EXPECT_FALSE(QFile::exists(marker));
}

TEST(ApplicationFinder, FindsExecutablesInSearchPathOrderOnly)
{
    TempTree tree {{"one/tool", "#!/bin/sh\n"}, {"two/tool", "#!/bin/sh\n"}, {"two/plain", "x"}};
    QFile::setPermissions(tree.path("one/tool"), QFile::ReadOwner);  // not executable
    QFile::setPermissions(tree.path("two/tool"), QFile::ReadOwner | QFile::ExeOwner);
    const auto finder = makeApplicationFinder({"", tree.path("one"), tree.path("two")});
    EXPECT_EQ(finder->findExecutable("tool"), tree.path("two/tool"));
    EXPECT_EQ(finder->findExecutable("plain"), std::nullopt);
    EXPECT_EQ(finder->findExecutable("../two/tool"), std::nullopt);
    EXPECT_EQ(finder->findExecutable(""), std::nullopt);
}

TEST(ApplicationFinder, SeesThisProcessRunning)
{
    const auto finder = makeApplicationFinder({});
    QFile comm("/proc/self/comm");
    ASSERT_TRUE(comm.open(QIODevice::ReadOnly));
    EXPECT_TRUE(finder->isRunning(QString::fromUtf8(comm.readAll().trimmed())));
    EXPECT_FALSE(finder->isRunning("no-such-program-here"));
}

}  // namespace
