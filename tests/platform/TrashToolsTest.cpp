// The desktop's own Trash tools (Debian's trash-cli) judge what our Trash
// writes: they must list every item with its exact original path and put
// back the same bytes.

#include "platform/files/LinuxTrash.h"

#include "support/DataHomeOverride.h"
#include "support/LabeledRow.h"
#include "support/TempTree.h"
#include "support/TreeSnapshot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Selects what the item is: a plain file, a folder with nested contents and a relative link, a
// link whose target does not exist, or a link pointing at a file on /dev/shm.
enum class Kind { file, folder, danglingLink, linkToOtherFileSystem };

// One table row; the label inherited from LabeledRow names the generated test through rowName.
struct ToolCase : LabeledRow {
    QString name;
    Kind kind = Kind::file;
    bool onOtherVolume = false;  // on /dev/shm, so in the trash at its top
};

// The tool's standard output and its exit code. The code is -1 when the process did not exit
// normally, for example after a crash.
struct ToolRun {
    QByteArray output;
    int exitCode = -1;
};

ToolRun runTool(const QString &program, const QStringList &arguments, const QByteArray &input = {})
{
    QProcess process;
    process.start(program, arguments);
    process.write(input);
    // Closing stdin after the given answer means a tool that reads more input gets end of file
    // instead of waiting.
    process.closeWriteChannel();
    // The wait ends after 60 seconds, and whatever the tool printed by then is returned.
    process.waitForFinished(60'000);
    return {process.readAllStandardOutput(),
            process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1};
}

// A folder for the test's items: in the temporary folder (the home trash's
// file system) or on /dev/shm (another one).
std::unique_ptr<QTemporaryDir> itemFolder(bool onOtherVolume, const QString &home)
{
    // QTemporaryDir replaces the XXXXXX with random characters, so parallel runs get separate
    // folders.
    const QString pattern = onOtherVolume ? QStringLiteral("/dev/shm/marrowlight-tools-XXXXXX")
                                          : home + QStringLiteral("/items-XXXXXX");
    auto folder = std::make_unique<QTemporaryDir>(pattern);
    // Null when the folder could not be created, which callers assert against.
    return folder->isValid() ? std::move(folder) : nullptr;
}

dev_t deviceOf(const QString &path)
{
    // The struct is zeroed first, so a failed stat reports device 0.
    struct stat s { };
    ::stat(path.toUtf8().constData(), &s);
    return s.st_dev;
}

class TrashTools : public testing::TestWithParam<ToolCase> {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("trash-list")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("trash-restore")).isEmpty())
            GTEST_SKIP() << "trash-cli is not installed (scripts/install-deps.sh installs it)";
    }

    TempTree home;
    // Declared after `home`, so `home` already exists when its "share" path is taken. The home
    // trash therefore lands in home/share/Trash.
    DataHomeOverride dataHome {home.path("share")};
};

TEST_P(TrashTools, ListTheOriginalPathAndRestoreTheSameBytes)
{
    const ToolCase &c = GetParam();
    const auto folder = itemFolder(c.onOtherVolume, home.root());
    ASSERT_TRUE(folder);
    // If /dev/shm shares the temporary folder's device, the item would go to the home trash, and
    // the volume checks would test nothing.
    if (c.onOtherVolume && deviceOf(folder->path()) == deviceOf(home.root()))
        GTEST_SKIP() << "/dev/shm is on the same file system as the temporary folder";
    const QString root = folder->path();
    const QString item = root + QLatin1Char('/') + c.name;
    // Holds the link target's folder until the end of the test, past the restore and the snapshot
    // comparison.
    std::unique_ptr<QTemporaryDir> elsewhere;
    switch (c.kind) {
    case Kind::file: {
        QFile file(item);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The explicit length 8 keeps the embedded NUL byte and everything after it in the file.
        file.write("bytes\0\n\xff", 8);
        break;
    }
    case Kind::folder:
        ASSERT_TRUE(QDir().mkpath(item + "/inner/deeper"));
        // The copy's result is not checked: if it fails, both snapshots simply lack the file.
        QFile::copy(QStringLiteral("/etc/hostname"), item + "/inner/copy");
        // A relative link inside the folder, which must come back as the same link and not as a
        // copy of its target.
        ASSERT_EQ(::symlink("inner", (item + "/link").toUtf8().constData()), 0);
        break;
    case Kind::danglingLink:
        ASSERT_EQ(::symlink("nothing here", item.toUtf8().constData()), 0);
        break;
    case Kind::linkToOtherFileSystem:
        elsewhere = itemFolder(/*onOtherVolume=*/true, home.root());
        ASSERT_TRUE(elsewhere);
        ASSERT_TRUE(QFile(elsewhere->path() + "/target").open(QIODevice::WriteOnly));
        // The link itself stays on the home file system, so it goes to the home trash even though
        // its target is elsewhere.
        ASSERT_EQ(::symlink((elsewhere->path() + "/target").toUtf8().constData(),
                            item.toUtf8().constData()),
                  0);
        break;
    }
    // Taken before trashing and compared with the tree after trash-restore puts the item back.
    const TreeSnapshot before = snapshotTree(root);

    LinuxTrash trash;
    const QString trashed = trash.moveToTrash(item).path;
    // A dangling link does not "exist" to QFileInfo, so isSymLink also has to be false.
    EXPECT_FALSE(QFileInfo::exists(item) || QFileInfo(item).isSymLink());
    if (c.onOtherVolume)
        EXPECT_TRUE(trashed.startsWith("/dev/shm/.Trash-")) << trashed.toStdString();
    else
        EXPECT_TRUE(trashed.startsWith(home.path("share/Trash/files/"))) << trashed.toStdString();

    const QString dated = QStringLiteral("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d ")
        + QRegularExpression::escape(item) + QStringLiteral("\\n");
    const ToolRun list = runTool(QStringLiteral("trash-list"), {});
    // Anchoring at the start of the output or after a newline stops the path from matching as the
    // tail of a longer line.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("(^|\\n)") + dated)
                    .match(QString::fromUtf8(list.output))
                    .hasMatch())
        << "trash-list printed:\n"
        << list.output.toStdString();

    // Given the exact path, trash-restore offers only that item (once per
    // mount of its volume: a file system mounted twice lists it twice).
    const ToolRun restore = runTool(QStringLiteral("trash-restore"), {item}, "0\n");
    // The tool is given "0" on stdin, the first and only offered item.
    EXPECT_EQ(restore.exitCode, 0) << restore.output.toStdString();
    QString offered = QString::fromUtf8(restore.output);
    // MultilineOption lets ^ match at every line start, so each offered line for this item is
    // removed, for example "   0 <date> <path>".
    offered.remove(QRegularExpression(QStringLiteral("^ +\\d+ ") + dated,
                                      QRegularExpression::MultilineOption));
    // Any extra offered line, such as another item or a mangled path, is left in front of the
    // prompt and fails this check.
    EXPECT_TRUE(offered.startsWith(QStringLiteral("What file to restore [0..")))
        << restore.output.toStdString();
    // The restored tree must equal the snapshot, contents and links alike.
    EXPECT_EQ(snapshotTree(root), before);
    // Restoring also removes the item's .trashinfo record.
    EXPECT_FALSE(QFileInfo::exists(LinuxTrash::trashInfoPath(trashed)));
}

INSTANTIATE_TEST_SUITE_P(
    Names, TrashTools,
    testing::Values(
        ToolCase {"space", QStringLiteral("with space.txt")},
        ToolCase {"percent", QStringLiteral("100% done.txt")},
        ToolCase {"newline", QStringLiteral("new\nline.txt")},
        ToolCase {"longest", QString(251, QLatin1Char('n')) + QStringLiteral(".txt")},
        ToolCase {"japanese", QStringLiteral("\u65e5\u672c\u8a9e\u306e\u8cc7\u6599.txt")},
        ToolCase {"hidden", QStringLiteral(".hidden")},
        ToolCase {"folder", QStringLiteral("a folder"), Kind::folder},
        ToolCase {"danglingLink", QStringLiteral("dangling"), Kind::danglingLink},
        ToolCase {"linkToOtherFileSystem", QStringLiteral("far"), Kind::linkToOtherFileSystem},
        ToolCase {"onAnotherVolume", QStringLiteral("on volume 100%.txt"), Kind::file, true},
        ToolCase {"folderOnAnotherVolume", QStringLiteral("volume folder"), Kind::folder, true}),
    rowName);

}  // namespace
