// Copies keep what `cp -a` keeps: `cp` itself is the judge, on real files, in
// the same file system and across file systems.

#include "platform/files/LinuxFileOps.h"
#include "platform/files/LinuxTrash.h"

#include "support/AttributeSnapshot.h"
#include "support/OtherFileSystem.h"
#include "support/TempTree.h"
#include "support/TreeSnapshot.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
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

}  // namespace
