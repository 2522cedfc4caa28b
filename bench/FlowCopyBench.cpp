// Copies through the pane's real flow, as a user does: mark, press "c",
// choose the destination. Measures the longest stall of the GUI event loop
// while a 2 GiB file and then a tree of 20,000 small files are copied (the
// file steps run on the AppState's worker; budget under 50 ms), and the
// tree's copy time beside `cp -r` of the same tree (budget within 1.3x).
//
// Prints `name<TAB>value` lines, times in milliseconds:
//   big_copy_max_stall_ms, big_copy_ms, tree_copy_max_stall_ms,
//   tree_copy_ms, cp_tree_ms, tree_copy_ratio_to_cp
//
//   flow_copy_bench                       in the temporary folder
//   flow_copy_bench --dir=DIR --mib=N --files=N
//   flow_copy_bench --settled             every write flushed (sync) before
//                                         each timed copy
//
// The smoke pass (SmokeRun.h) copies 32 MiB and 500 files.

#include "BenchPane.h"
#include "SmokeRun.h"

#include "services/desktop/FinderHandoff.h"
#include "state/app/FileOperations.h"
#include "support/NoFinder.h"
#include "views/browser/FileOperationFlows.h"
#include "views/common/DestinationChooser.h"
#include "views/common/FixedChooser.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr qint64 kMiB = 1 << 20;

void print(const char *name, double value)
{
    std::printf("%s\t%.3f\n", name, value);
    std::fflush(stdout);
}

bool writeBigFile(const QString &path, qint64 bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk(int(4 * kMiB), Qt::Uninitialized);
    for (int i = 0; i < chunk.size(); ++i)
        chunk[i] = char((i * 131) ^ (i >> 9));
    for (qint64 written = 0; written < bytes; written += chunk.size()) {
        if (file.write(chunk) != chunk.size())
            return false;
    }
    return true;
}

// 100 files of 1 KiB per folder.
bool writeTree(const QString &root, int files)
{
    const QByteArray content(1024, 'x');
    for (int i = 0; i < files; ++i) {
        const QString folder = root + QStringLiteral("/d%1").arg(i / 100);
        if (i % 100 == 0 && !QDir().mkpath(folder))
            return false;
        QFile file(folder + QStringLiteral("/f%1.txt").arg(i));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return false;
    }
    return true;
}

// Reads every file below `root`, so that its contents are in the page cache.
// The tree is written long before it is copied, and the 2 GiB copy between
// pushes it out of the cache on a machine short of memory: the flow's copy
// would then read it from the disk and leave it cached for `cp -r`, which
// runs after it. Both copies start from a cached tree instead.
void readTree(const QString &root)
{
    QDirIterator files(root, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly))
            file.readAll();
    }
}

struct Outcome {
    double milliseconds = 0;
    double maxStallMs = 0;
};

// Marks `name` with the keys, presses "c" and runs the event loop until the
// copy has finished, watching how late a 1 ms timer fires.
Outcome copyThroughTheFlow(Pane &pane, FixedChooser &chooser, const QString &name,
                           const QString &destination)
{
    pane.navigator().view().clearMarks();
    pane.navigator().view().select(pane.navigator().currentPath() + QLatin1Char('/') + name);
    pane.key(Qt::Key_Space);
    chooser.folder = destination;

    Outcome outcome;
    QElapsedTimer clock;
    qint64 lastTick = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        outcome.maxStallMs = std::max(outcome.maxStallMs, double(now - lastTick) / 1e6);
        lastTick = now;
    });
    bool started = false;
    const QMetaObject::Connection running
        = QObject::connect(&pane.state->fileOperations(), &FileOperations::fileWorkRunningChanged,
                           [&](bool on) { started |= on; });
    clock.start();
    ticker.start();
    pane.key(Qt::Key_C);
    // Sleeps between events as the program's own loop does (the ticker wakes
    // it every millisecond); the overload with a time limit never waits, and
    // its spinning would take a processor from the copy being measured.
    while (!started || pane.state->fileOperations().isFileWorkRunning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    outcome.milliseconds = double(clock.nsecsElapsed()) / 1e6;
    ticker.stop();
    QObject::disconnect(running);
    return outcome;
}

double cpMilliseconds(const QString &source, const QString &destination)
{
    QElapsedTimer clock;
    clock.start();
    QProcess cp;
    cp.start(QStringLiteral("cp"), {QStringLiteral("-r"), source, destination});
    if (!cp.waitForFinished(-1) || cp.exitCode() != 0)
        return -1;
    return double(clock.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString dir = QDir::tempPath();
    qint64 mib = workload<qint64>(2048, 32);
    int files = workload(20000, 500);
    // A copy that starts while the disk still takes earlier writes waits for
    // them at its first flush; settled, the figures show the copy alone.
    bool settled = false;
    for (const QString &argument : app.arguments().mid(1)) {
        if (argument.startsWith(QLatin1String("--dir=")))
            dir = argument.mid(6);
        else if (argument.startsWith(QLatin1String("--mib=")))
            mib = argument.mid(6).toLongLong();
        else if (argument.startsWith(QLatin1String("--files=")))
            files = argument.mid(8).toInt();
        else if (argument == QLatin1String("--settled"))
            settled = true;
    }
    QTemporaryDir work(dir + QStringLiteral("/flow-copy-bench-XXXXXX"));
    const QString source = work.path() + QStringLiteral("/source");
    if (!work.isValid() || !QDir().mkpath(source) || !QDir().mkpath(work.path() + "/ours")
        || !writeBigFile(source + QStringLiteral("/big.img"), mib * kMiB)
        || !writeTree(source + QStringLiteral("/tree"), files)) {
        std::fprintf(stderr, "cannot make the files in %s\n", qPrintable(dir));
        return 2;
    }

    Pane pane(source);
    FixedChooser chooser;
    NoFinder finder;
    FileOperationFlows flows(
        *pane.pane, {*pane.state, chooser, pane.alerts, finder, pane.language, pane.scheduler});
    pane.navigator().reload();
    const auto settle = [settled] {
        if (settled)
            ::sync();
    };

    settle();
    const Outcome big = copyThroughTheFlow(pane, chooser, QStringLiteral("big.img"),
                                           work.path() + QStringLiteral("/ours"));
    const bool bigCopied = QFileInfo(work.path() + "/ours/big.img").size() == mib * kMiB;
    print("big_copy_max_stall_ms", big.maxStallMs);
    print("big_copy_ms", big.milliseconds);

    readTree(source + QStringLiteral("/tree"));
    settle();
    const Outcome tree = copyThroughTheFlow(pane, chooser, QStringLiteral("tree"),
                                            work.path() + QStringLiteral("/ours"));
    const bool treeCopied = QDir(work.path() + "/ours/tree/d0").count() == 102;
    settle();
    const double cp
        = cpMilliseconds(source + QStringLiteral("/tree"), work.path() + QStringLiteral("/by-cp"));
    print("tree_copy_max_stall_ms", tree.maxStallMs);
    print("tree_copy_ms", tree.milliseconds);
    print("cp_tree_ms", cp);
    print("tree_copy_ratio_to_cp", cp > 0 ? tree.milliseconds / cp : -1);
    return bigCopied && treeCopied && cp > 0 ? 0 : 1;
}
