// The copier falls back from a refused reflink to copy_file_range, and from a
// refused copy_file_range to reads and writes, keeping the bytes and the
// length; a refusal that holds for the whole device is asked once per tree.

#include "platform/files/Descriptor.h"
#include "platform/files/FileData.h"

#include "support/LabeledRow.h"
#include "support/TempTree.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What the fake calls did; the calls are plain function pointers.
struct CallLog {
    int clones = 0;
    int rangeCopies = 0;
};
CallLog calls;

int refuseClone(int, int)
{
    ++calls.clones;
    errno = EOPNOTSUPP;
    return -1;
}

// Refused for this file alone: not remembered for the device.
int denyClone(int, int)
{
    ++calls.clones;
    errno = EPERM;
    return -1;
}

ssize_t refuseRange(int, off_t *, int, off_t *, size_t)
{
    ++calls.rangeCopies;
    errno = EXDEV;
    return -1;
}

ssize_t systemRange(int from, off_t *fromOffset, int to, off_t *toOffset, size_t length)
{
    ++calls.rangeCopies;
    return FileDataCopier::systemCalls().copyRange(from, fromOffset, to, toOffset, length);
}

// Copies 1000 bytes at the first call, then is refused: the reads and
// writes must go on where it stopped.
ssize_t refuseRangeAfterAPart(int from, off_t *fromOffset, int to, off_t *toOffset, size_t length)
{
    if (calls.rangeCopies++ == 0)
        return FileDataCopier::systemCalls().copyRange(from, fromOffset, to, toOffset,
                                                       std::min<size_t>(length, 1000));
    errno = EXDEV;
    return -1;
}

struct RefusalCase : LabeledRow {
    FileDataCopier::Calls calls;
    int clones;  // for the three files of one device below
    std::optional<int> rangeCopies;  // likewise, where the fake counts every one
};

// Bytes that differ from offset to offset, so a shifted copy shows.
QByteArray patterned(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 131) ^ (i >> 9));
    return bytes;
}

class FileDataCopierRefusals : public testing::TestWithParam<RefusalCase> {
protected:
    void SetUp() override { calls = {}; }

    // Copies `name` to `name.copy` with `copier`.
    void copy(FileDataCopier &copier, const QString &name) const
    {
        const Descriptor from(::open(tree.path(name).toUtf8().constData(), O_RDONLY | O_CLOEXEC));
        ASSERT_TRUE(from.isOpen());
        struct stat status { };
        ASSERT_EQ(::fstat(from.get(), &status), 0);
        const Descriptor to(::open(tree.path(name + ".copy").toUtf8().constData(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        ASSERT_TRUE(to.isOpen());
        copier.copy(from.get(), to.get(), status, tree.path(name).toUtf8());
    }

    TempTree tree;
};

TEST_P(FileDataCopierRefusals, KeepsEveryByteAndAsksOncePerDevice)
{
    // Empty, small, and larger than one read buffer with an odd tail.
    const QList<qsizetype> sizes {0, 1024, (3 << 20) + 17};
    FileDataCopier copier(GetParam().calls);
    for (qsizetype size : sizes) {
        const QString name = QStringLiteral("f%1").arg(size);
        tree.addFile(name, patterned(size));
        copy(copier, name);
        EXPECT_EQ(tree.read(name + ".copy"), tree.read(name)) << size;
    }
    // The empty file asks nothing.
    EXPECT_EQ(calls.clones, GetParam().clones);
    if (GetParam().rangeCopies) {
        EXPECT_EQ(calls.rangeCopies, *GetParam().rangeCopies);
    }
}

TEST_P(FileDataCopierRefusals, KeepsATrailingHoleAsAHole)
{
    const QString name = QStringLiteral("sparse");
    tree.addFile(name, patterned(8192));
    ASSERT_TRUE(QFile::resize(tree.path(name), 16 << 20));
    FileDataCopier copier(GetParam().calls);
    copy(copier, name);

    struct stat copied { };
    ASSERT_EQ(::stat(tree.path(name + ".copy").toUtf8().constData(), &copied), 0);
    EXPECT_EQ(copied.st_size, 16 << 20);
    EXPECT_LT(copied.st_blocks * 512, 1 << 20);
    EXPECT_EQ(tree.read(name + ".copy"), tree.read(name));
}

INSTANTIATE_TEST_SUITE_P(
    Calls, FileDataCopierRefusals,
    testing::Values(RefusalCase {{"reflinkRefusedRangeCopies"}, {refuseClone, systemRange}, 1, {}},
                    RefusalCase {{"bothRefusedReadsAndWrites"}, {refuseClone, refuseRange}, 1, 1},
                    RefusalCase {
                        {"rangeRefusedPartWay"}, {refuseClone, refuseRangeAfterAPart}, 1, 2},
                    RefusalCase {{"reflinkDeniedPerFile"}, {denyClone, systemRange}, 2, {}}),
    rowName);

}  // namespace
