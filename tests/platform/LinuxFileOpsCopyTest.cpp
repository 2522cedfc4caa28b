// Copies keep what `cp -a` keeps: `cp` itself is the judge, on real files, in
// the same file system and across file systems.

#include "platform/files/LinuxFileOps.h"
#include "platform/files/LinuxTrash.h"

#include "support/AttributeSnapshot.h"
#include "support/LabeledRow.h"
#include "support/OtherFileSystem.h"
#include "support/TempTree.h"
#include "support/TreeSnapshot.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

struct stat statOf(const QString &path)
{
    struct stat s { };
    ::lstat(path.toUtf8().constData(), &s);
    return s;
}

QByteArray digestOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

void runCp(const QString &from, const QString &to)
{
    QProcess cp;
    cp.start(QStringLiteral("cp"), {QStringLiteral("-a"), from, to});
    ASSERT_TRUE(cp.waitForFinished(60'000));
    ASSERT_EQ(cp.exitCode(), 0) << cp.readAllStandardError().toStdString();
}

// The copy goes beside the source, or to another file system.
class LinuxFileOpsCopy : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        if (GetParam()) {
            other = otherFileSystemFolder();
            if (!other)
                GTEST_SKIP() << "no second file system at /dev/shm";
        }
    }

    QString destination(const QString &name) const
    {
        return (other ? other->path() : tree.path("out")) + QLatin1Char('/') + name;
    }

    TempTree tree {{"out/", ""}};
    std::unique_ptr<QTemporaryDir> other;
    LinuxTrash trash;
    LinuxFileOps ops {trash};
};

TEST_P(LinuxFileOpsCopy, SparseFileKeepsItsHolesAsCpDoes)
{
    // 64 MiB: a block of data at the start, 64 KiB in the middle, a hole at the end.
    const QString sparse = tree.path("sparse.img");
    {
        const int fd = ::open(sparse.toUtf8().constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0);
        const QByteArray start(4096, 'a');
        const QByteArray middle(65536, 'm');
        ASSERT_EQ(::pwrite(fd, start.constData(), start.size(), 0), start.size());
        ASSERT_EQ(::pwrite(fd, middle.constData(), middle.size(), 32 << 20), middle.size());
        ASSERT_EQ(::ftruncate(fd, 64 << 20), 0);
        ::close(fd);
    }
    ops.copyTree(sparse, destination("ours.img"));
    runCp(sparse, destination("cp.img"));

    const struct stat ours = statOf(destination("ours.img"));
    const struct stat byCp = statOf(destination("cp.img"));
    EXPECT_EQ(ours.st_size, qint64(64) << 20);
    EXPECT_EQ(digestOf(destination("ours.img")), digestOf(sparse));
    // The blocks on disk (what `du` counts) are as few as cp's, far below the length.
    EXPECT_LE(ours.st_blocks, byCp.st_blocks);
    EXPECT_LT(ours.st_blocks * 512, 1 << 20);
}

TEST_P(LinuxFileOpsCopy, KeepsOwnersTimesAndExtendedAttributesAsCpDoes)
{
    const QString keep = tree.path("keep");
    ASSERT_TRUE(makeAttributeRichTree(keep)) << "the temporary folder keeps no extended attributes";
    ops.copyTree(keep, destination("ours"));
    runCp(keep, destination("byCp"));

    if (GetParam() && snapshotAttributes(destination("byCp")) != snapshotAttributes(keep))
        GTEST_SKIP() << "cp -a itself cannot keep everything on /dev/shm here";
    EXPECT_EQ(snapshotTree(destination("ours")), snapshotTree(keep));
    EXPECT_EQ(snapshotAttributes(destination("ours")), snapshotAttributes(destination("byCp")));
    EXPECT_EQ(snapshotAttributes(destination("ours")), snapshotAttributes(keep));
}

INSTANTIATE_TEST_SUITE_P(Destinations, LinuxFileOpsCopy, testing::Bool(), [](const auto &info) {
    return std::string(info.param ? "otherFileSystem" : "sameFileSystem");
});

struct ModeCase : LabeledRow {
    mode_t mode;
    mode_t umask;
};

class LinuxFileOpsCopyModes : public testing::TestWithParam<ModeCase> {
protected:
    void SetUp() override { m_umask = ::umask(GetParam().umask); }
    void TearDown() override { ::umask(m_umask); }

    TempTree tree {{"src/inner/file", "inside"}, {"single", "alone"}};
    LinuxTrash trash;
    LinuxFileOps ops {trash};

private:
    mode_t m_umask = 0;
};

// A file inside a copied folder starts with its own permissions (nothing else
// can reach it there), a file copied alone starts private; both end with the
// source's mode, attributes and times whatever the umask.
TEST_P(LinuxFileOpsCopyModes, KeepsModeAttributesAndTimesInsideAFolderAndAlone)
{
    const timespec past[2] = {{1'000'000'000, 5}, {1'200'000'000, 987'654'321}};
    for (const char *name : {"src/inner/file", "single"}) {
        const QByteArray path = tree.path(name).toUtf8();
        ASSERT_EQ(::chmod(path.constData(), GetParam().mode), 0);
        ASSERT_EQ(::utimensat(AT_FDCWD, path.constData(), past, 0), 0);
        if (::setxattr(path.constData(), "user.kept", "yes", 3, 0) != 0)
            GTEST_SKIP() << "the temporary folder keeps no extended attributes";
    }
    ops.copyTree(tree.path("src"), tree.path("dst"));
    ops.copyTree(tree.path("single"), tree.path("single copy"));

    for (const char *name : {"dst/inner/file", "single copy"}) {
        const struct stat copied = statOf(tree.path(name));
        EXPECT_EQ(copied.st_mode & 07777, GetParam().mode) << name;
        EXPECT_EQ(copied.st_mtim.tv_sec, 1'200'000'000) << name;
        EXPECT_EQ(copied.st_mtim.tv_nsec, 987'654'321) << name;
        char value[8] {};
        EXPECT_EQ(::getxattr(tree.path(name).toUtf8().constData(), "user.kept", value, 8), 3)
            << name;
        EXPECT_STREQ(value, "yes") << name;
    }
    EXPECT_EQ(tree.read("dst/inner/file"), "inside");
    EXPECT_EQ(tree.read("single copy"), "alone");
}

INSTANTIATE_TEST_SUITE_P(Modes, LinuxFileOpsCopyModes,
                         testing::Values(ModeCase {{"readOnly"}, 0444, 022},
                                         ModeCase {{"executable"}, 0755, 022},
                                         ModeCase {{"groupWritableUnderUmask"}, 0664, 022},
                                         ModeCase {{"private"}, 0600, 022},
                                         ModeCase {{"setUserId"}, 04755, 022},
                                         ModeCase {{"strictUmask"}, 0644, 077}),
                         rowName);

}  // namespace
