// How fast a copy of a large sparse file is beside `cp -a`, and whether its
// holes stay holes. Prints `name<TAB>value` lines; the ratio's budget is 2
// (under twice cp's time), and the copy's disk use must not exceed cp's.
//
//   copy_bench                      2 GiB in the temporary folder, and to /dev/shm
//   copy_bench --dir=DIR --mib=N    another folder or size
//
// The smoke pass (SmokeRun.h) copies 256 MiB.

#include "platform/files/LinuxFileOps.h"
#include "platform/files/LinuxTrash.h"

#include "SmokeRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kRuns = 3;
constexpr qint64 kMiB = 1 << 20;

struct stat statOf(const QString &path)
{
    struct stat s { };
    ::stat(path.toUtf8().constData(), &s);
    return s;
}

// A file of `size` bytes holding 64 KiB of data every 128 MiB, holes between.
bool makeSparseFile(const QString &path, qint64 size)
{
    const int fd = ::open(path.toUtf8().constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0)
        return false;
    const QByteArray chunk(64 * 1024, 'd');
    bool written = true;
    for (qint64 offset = 0; offset < size && written; offset += 128 * kMiB)
        written = ::pwrite(fd, chunk.constData(), chunk.size(), offset) == chunk.size();
    written = written && ::ftruncate(fd, size) == 0;
    return ::close(fd) == 0 && written;
}

bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

// The fastest of a few runs, in seconds; negative when a run failed.
template<typename Copy>
double fastest(const QString &target, Copy copy)
{
    double best = -1;
    for (int i = 0; i < kRuns; ++i) {
        QFile::remove(target);
        QElapsedTimer timer;
        timer.start();
        if (!copy())
            return -1;
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        best = best < 0 ? seconds : std::min(best, seconds);
    }
    return best;
}

void print(const QString &name, double value)
{
    std::printf("%s\t%.6g\n", name.toUtf8().constData(), value);
}

// Copies `source` into `folder` with cp and with ours; false when the copy
// is wrong (different bytes, or more disk blocks than cp's).
bool compare(const QString &label, const QString &source, const QString &folder)
{
    LinuxTrash trash;
    LinuxFileOps ops(trash);
    const QString byCp = folder + "/by-cp.img";
    const QString ours = folder + "/ours.img";
    const double cpSeconds = fastest(byCp, [&] { return run("cp", {"-a", source, byCp}); });
    const double ourSeconds = fastest(ours, [&] {
        try {
            ops.copyTree(source, ours);
            return true;
        } catch (const std::exception &error) {
            std::fprintf(stderr, "%s\n", error.what());
            return false;
        }
    });
    const bool same = run("cmp", {"-s", source, ours});
    const qint64 cpBytes = qint64(statOf(byCp).st_blocks) * 512;
    const qint64 ourBytes = qint64(statOf(ours).st_blocks) * 512;
    print(label + "_cp_seconds", cpSeconds);
    print(label + "_copy_seconds", ourSeconds);
    print(label + "_ratio_to_cp", cpSeconds > 0 ? ourSeconds / cpSeconds : -1);
    print(label + "_cp_disk_bytes", double(cpBytes));
    print(label + "_copy_disk_bytes", double(ourBytes));
    print(label + "_same_bytes", same ? 1 : 0);
    QFile::remove(byCp);
    QFile::remove(ours);
    return same && ourSeconds >= 0 && ourBytes <= cpBytes;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString dir = QDir::tempPath();
    qint64 mib = workload<qint64>(2048, 256);
    for (const QString &argument : app.arguments().mid(1)) {
        if (argument.startsWith("--dir="))
            dir = argument.mid(6);
        else if (argument.startsWith("--mib="))
            mib = argument.mid(6).toLongLong();
    }
    QTemporaryDir work(dir + "/copy-bench-XXXXXX");
    if (!work.isValid() || !makeSparseFile(work.path() + "/sparse.img", mib * kMiB)) {
        std::fprintf(stderr, "cannot make the sparse file in %s\n", qPrintable(dir));
        return 2;
    }
    const QString source = work.path() + "/sparse.img";
    print("source_bytes", double(mib * kMiB));
    print("source_disk_bytes", double(qint64(statOf(source).st_blocks) * 512));
    bool ok = compare("same_fs", source, work.path());
    QTemporaryDir shm("/dev/shm/copy-bench-XXXXXX");
    if (shm.isValid() && statOf(shm.path()).st_dev != statOf(work.path()).st_dev)
        ok = compare("to_dev_shm", source, shm.path()) && ok;
    return ok ? 0 : 1;
}
