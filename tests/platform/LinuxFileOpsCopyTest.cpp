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
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <tuple>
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

// Runs on this thread as an ordinary user: root (who may write anything)
// hands the tree to `nobody` and takes that file-system identity meanwhile.
class AsOrdinaryUser {
public:
    explicit AsOrdinaryUser(const QString &root)
    {
        if (::geteuid() != 0)
            return;
        QProcess::execute(QStringLiteral("chown"),
                          {QStringLiteral("-R"), QStringLiteral("65534:65534"), root});
        ::setfsgid(65534);
        ::setfsuid(65534);
        m_switched = true;
    }
    ~AsOrdinaryUser()
    {
        if (m_switched) {
            ::setfsuid(0);
            ::setfsgid(0);
        }
    }
    AsOrdinaryUser(const AsOrdinaryUser &) = delete;
    AsOrdinaryUser &operator=(const AsOrdinaryUser &) = delete;

private:
    bool m_switched = false;
};

// A read-only file refuses new user attributes even to its owner: the copy
// gets them while it is still writable, then its mode.
TEST(LinuxFileOpsCopyReadOnly, KeepsTheAttributesOfReadOnlyItemsForTheirOwner)
{
    TempTree tree {{"src/inner/file", "inside"}, {"single", "alone"}};
    for (const char *name : {"src/inner/file", "single", "src/inner"}) {
        if (::setxattr(tree.path(name).toUtf8().constData(), "user.kept", "yes", 3, 0) != 0)
            GTEST_SKIP() << "the temporary folder keeps no extended attributes";
    }
    ::chmod(tree.path("src/inner/file").toUtf8().constData(), 0444);
    ::chmod(tree.path("single").toUtf8().constData(), 0400);
    ::chmod(tree.path("src/inner").toUtf8().constData(), 0555);
    LinuxTrash trash;
    LinuxFileOps ops {trash};
    {
        const AsOrdinaryUser user(tree.root());
        ops.copyTree(tree.path("src"), tree.path("dst"));
        ops.copyTree(tree.path("single"), tree.path("single copy"));
    }
    for (const auto &[name, mode] :
         {std::pair {"dst/inner/file", 0444}, {"single copy", 0400}, {"dst/inner", 0555}}) {
        EXPECT_EQ(statOf(tree.path(name)).st_mode & 07777, mode_t(mode)) << name;
        char value[8] {};
        EXPECT_EQ(::getxattr(tree.path(name).toUtf8().constData(), "user.kept", value, 8), 3)
            << name;
    }
    EXPECT_EQ(tree.read("dst/inner/file"), "inside");
    ::chmod(tree.path("src/inner").toUtf8().constData(), 0755);  // so the tree can be removed
    ::chmod(tree.path("dst/inner").toUtf8().constData(), 0755);
}

// The bytes of a POSIX access ACL: owner rw, user 65534 r, group r, mask rw,
// others nothing (the mode bits 0660 follow from it).
QByteArray accessList()
{
    QByteArray bytes;
    const auto put = [&bytes](quint32 value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.append(char((value >> (8 * i)) & 0xff));
    };
    put(2, 4);  // version
    const quint32 none = 0xffffffff;
    for (const auto &[tag, permissions, id] : {std::tuple {0x01U, 6U, none},
                                               {0x02U, 4U, 65534U},
                                               {0x04U, 4U, none},
                                               {0x10U, 6U, none},
                                               {0x20U, 0U, none}}) {
        put(tag, 2);
        put(permissions, 2);
        put(id, 4);
    }
    return bytes;
}

// An ACL sets the group bits when it is set; the mode set after it leaves
// list and mode as the source has them.
TEST(LinuxFileOpsCopyAccessList, KeepsTheListAndTheModeItImplies)
{
    TempTree tree {{"src/file", "listed"}};
    const QByteArray file = tree.path("src/file").toUtf8();
    const QByteArray list = accessList();
    if (::setxattr(file.constData(), "system.posix_acl_access", list.constData(),
                   size_t(list.size()), 0)
        != 0)
        GTEST_SKIP() << "the temporary folder keeps no access lists";
    LinuxTrash trash;
    LinuxFileOps ops {trash};
    ops.copyTree(tree.path("src"), tree.path("dst"));

    const QByteArray copy = tree.path("dst/file").toUtf8();
    QByteArray copied(256, '\0');
    const ssize_t size = ::getxattr(copy.constData(), "system.posix_acl_access", copied.data(),
                                    size_t(copied.size()));
    EXPECT_EQ(copied.left(size > 0 ? size : 0), list);
    EXPECT_EQ(statOf(tree.path("dst/file")).st_mode & 07777,
              statOf(tree.path("src/file")).st_mode & 07777);
    EXPECT_EQ(statOf(tree.path("dst/file")).st_mode & 07777, mode_t(0660));
}

}  // namespace
