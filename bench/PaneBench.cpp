// The browser pane on a folder of 100,000 files, measured to the widget: the
// real ContentView and FileTableView (offscreen) over the real navigator,
// file-system service and stores, beside `ls -la` on the same folder.
//
// Budgets: the load within twice `ls -la`; every interactive step (a filter
// keystroke, a cursor key in every grouping, a re-sort, a regroup, marking
// everything, scrolling to the end) within one frame, 16 ms; while another
// program adds 100 files a second to the folder, every key press within a
// frame and every new file on screen within a second. Twenty quick cursor
// moves over large photographs start exactly one thumbnail read, and the GUI
// thread never stalls longer than a frame while it runs. Renaming a file, the
// folder listed again after it, never stalls the GUI thread 50 ms.
//
// Prints one line per figure, "name<TAB>value", times in milliseconds; the
// filter keystroke also as processor time of the GUI thread. The smoke pass
// (SmokeRun.h) lists 2,000 files.

#include "BenchPane.h"
#include "BigFolder.h"
#include "SmokeRun.h"
#include "ThumbnailSettle.h"
#include "WidgetTiming.h"

#include "platform/watching/DirectoryWatcher.h"
#include "services/desktop/FullDiskAccessCoordinator.h"
#include "services/terminals/TerminalService.h"
#include "services/watching/FolderWatcher.h"
#include "state/app/FileOperations.h"
#include "views/browser/ContentView.h"
#include "views/browser/FileTableModel.h"
#include "views/browser/FileTableView.h"
#include "views/common/AlertPresenter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QScrollBar>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace {

const int kFileCount = workload(100'000, 2'000);

using namespace widgetTiming;

double lsMilliseconds(const QString &folder)
{
    std::vector<double> runs;
    for (int i = 0; i < 3; ++i) {
        QProcess ls;
        ls.setStandardOutputFile(QProcess::nullDevice());
        ls.setWorkingDirectory(folder);
        const auto start = SteadyClock::now();
        ls.start(QStringLiteral("ls"), {QStringLiteral("-la")});
        ls.waitForFinished(-1);
        runs.push_back(msSince(start));
        if (ls.exitCode() != 0)
            qFatal("ls failed");
    }
    return median(runs);
}

// From entering the folder to its rows in the table, three times, listed
// as the pane lists it.
double loadMilliseconds(Pane &pane, const QString &folder, const QString &empty)
{
    std::vector<double> runs;
    for (int i = 0; i < 3; ++i) {
        pane.navigator().navigate(empty);
        pane.navigator().reload();
        QCoreApplication::processEvents();
        runs.push_back(timed([&] {
            pane.navigator().navigate(folder);
            pane.navigator().reloadInBackground();
            if (!QTest::qWaitFor([&] { return pane.rows() == kFileCount; }, 60'000))
                qFatal("the table shows %d rows, not %d", pane.rows(), kFileCount);
        }));
    }
    return median(runs);
}

// The worst of twenty Down presses (and the first after the grouping
// changed) in each grouping; a line per grouping, and the worst of all.
double cursorMilliseconds(Pane &pane)
{
    // One item in three tagged with one of the first two palette colours, as
    // for a user who tags.
    QStringList palette;
    for (const TagPaletteEntry &entry : pane.settings.settings().tagPalette)
        palette << entry.id;
    QMap<QString, QString> tagged;
    const QList<FileItem> &items = pane.navigator().items();
    for (qsizetype i = 0; i < items.size(); i += 3)
        tagged.insert(items.at(i).id(), palette.at(i % 2));
    pane.tags.setAll(tagged);

    double worstOfAll = 0;
    for (const GroupKey group :
         {GroupKey::none, GroupKey::kind, GroupKey::tag, GroupKey::directory}) {
        pane.group(group);
        const QList<FileItem> visible = pane.navigator().view().visibleItems();
        pane.navigator().view().select(visible.at(visible.size() / 2).id());
        QCoreApplication::processEvents();
        std::vector<double> steps;
        for (int i = 0; i < 20; ++i)
            steps.push_back(timed([&] { pane.key(Qt::Key_Down); }));
        const QByteArray name = "cursor_key_ms_" + rawValue(group).toLatin1();
        print(name.constData(), worst(steps));
        worstOfAll = std::max(worstOfAll, worst(steps));
    }
    pane.tags.setAll({});
    pane.group(GroupKey::none);
    return worstOfAll;
}

struct Churn {
    double worstKeyMs = 0;
    double worstNewFileVisibleMs = 0;
    int keys = 0;
    int files = 0;
};

// The highest n of the "churn-n.txt" files in a listing; -1 for none.
int lastChurnFile(const QList<FileItem> &items)
{
    int last = -1;
    for (const FileItem &item : items) {
        if (item.name.startsWith(QLatin1String("churn-")))
            last = std::max(last, item.name.mid(6).section(QLatin1Char('.'), 0, 0).toInt());
    }
    return last;
}

// Another program adds 100 files a second for five seconds while the user
// presses Down and Up every 50 ms; the folder watcher reports the changes to
// the navigator as the program's window does.
Churn churn(Pane &pane, const QString &folder)
{
    std::unique_ptr<DirectoryWatcher> watcher = makeSystemDirectoryWatcher();
    FolderWatcher folderWatcher(*watcher, pane.scheduler);
    folderWatcher.watch(folder, [&](const DirectoryChange &change) {
        pane.navigator().reloadInBackground(change);
    });

    // Each change of the table's rows: when, and (worked out on another
    // thread, so the measuring does not slow the window) the newest file it
    // shows. The connections end with this function: a listing still on its
    // way must not record into the gone list.
    std::vector<std::future<std::pair<SteadyClock::time_point, int>>> shown;
    QObject context;
    const auto rowsChanged = [&] {
        shown.push_back(std::async(std::launch::async,
                                   [at = SteadyClock::now(), items = pane.navigator().items()] {
                                       return std::pair {at, lastChurnFile(items)};
                                   }));
    };
    const QAbstractItemModel *model = &pane.table().fileModel();
    QObject::connect(model, &QAbstractItemModel::modelReset, &context, rowsChanged);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, &context, rowsChanged);

    // The cursor is placed before the clock starts: the first press must
    // not wait for the setting up.
    pane.navigator().view().select(pane.navigator().view().displayList().at(10).id());
    QCoreApplication::processEvents();

    std::mutex mutex;
    std::vector<SteadyClock::time_point> created;
    std::vector<double> keyLatencies;
    const auto end = SteadyClock::now() + std::chrono::seconds(5);
    std::thread writer([&] {
        int n = 0;
        for (auto next = SteadyClock::now(); next < end; next += std::chrono::milliseconds(10)) {
            std::this_thread::sleep_until(next);
            QFile file(folder + QStringLiteral("/churn-%1.txt").arg(n++));
            file.open(QIODevice::WriteOnly);
            const std::lock_guard lock(mutex);
            created.push_back(SteadyClock::now());
        }
    });
    std::thread presser([&] {
        bool down = true;
        for (auto next = SteadyClock::now(); next < end; next += std::chrono::milliseconds(50)) {
            std::this_thread::sleep_until(next);
            const auto pressedAt = SteadyClock::now();
            // Handled when the GUI thread gets to it, as a real press is.
            QMetaObject::invokeMethod(
                &pane.table(),
                [&, pressedAt, down] {
                    pane.key(down ? Qt::Key_Down : Qt::Key_Up);
                    QCoreApplication::processEvents();
                    keyLatencies.push_back(msSince(pressedAt));
                },
                Qt::QueuedConnection);
            down = !down;
        }
    });
    while (SteadyClock::now() < end + std::chrono::seconds(2))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    writer.join();
    presser.join();
    QCoreApplication::processEvents();

    Churn result;
    result.keys = int(keyLatencies.size());
    result.files = int(created.size());
    result.worstKeyMs = worst(keyLatencies);

    std::vector<std::pair<SteadyClock::time_point, int>> rebuilds;
    for (auto &each : shown)
        rebuilds.push_back(each.get());
    // A file is on screen from the first rebuild that shows it, or a later file.
    for (int n = 0; n < int(created.size()); ++n) {
        const auto first = std::find_if(rebuilds.cbegin(), rebuilds.cend(),
                                        [n](const auto &rebuild) { return rebuild.second >= n; });
        const double visible = first == rebuilds.cend()
            ? 1e9
            : std::chrono::duration<double, std::milli>(first->first - created[size_t(n)]).count();
        result.worstNewFileVisibleMs = std::max(result.worstNewFileVisibleMs, visible);
    }
    return result;
}

// Renames a file of the folder shown as the rename sheet does, while a timer
// that runs once on every turn of the event loop measures the longest turn
// the GUI thread spent elsewhere, until the new name is listed.
double renameReloadMaxStall(Pane &pane)
{
    const FileItem &renamed = pane.navigator().view().displayList().at(kFileCount / 2);
    const QString from = renamed.id();
    const QString newName = QStringLiteral("renamed-") + renamed.name;
    const QString to = pane.navigator().currentPath() + QLatin1Char('/') + newName;
    QCoreApplication::processEvents();

    double maxStallMs = 0;
    QElapsedTimer sinceTurn;
    QTimer turns;
    turns.setInterval(0);
    QObject::connect(&turns, &QTimer::timeout, [&] {
        maxStallMs = std::max(maxStallMs, sinceTurn.nsecsElapsed() / 1e6);
        sinceTurn.restart();
    });
    sinceTurn.start();
    turns.start();
    bool done = false;
    pane.state->fileOperations().renameInBackground(from, newName,
                                                    [&done](const OperationOutcome &outcome) {
                                                        if (!outcome.succeeded())
                                                            qFatal("the rename failed");
                                                        done = true;
                                                    });
    if (!QTest::qWaitFor([&] { return done && pane.navigator().positionOf(to); }, 60'000))
        qFatal("the renamed file was never listed");
    turns.stop();
    return maxStallMs;
}

}  // namespace

int main(int argc, char **argv)
{
    // Names sort as for a user with an English locale (the C locale has no
    // numeric collation); the pane draws offscreen unless told otherwise.
    qputenv("LANG", "en_US.UTF-8");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));

    const BigFolder folder(kFileCount);
    const QTemporaryDir empty;
    print("ls_ms", lsMilliseconds(folder.path()));

    Pane pane(empty.path());
    print("load_ms", loadMilliseconds(pane, folder.path(), empty.path()));
    // The rows' first painting is the load's, not the first keystroke's.
    settle();

    std::vector<double> keystrokes;
    std::vector<double> keystrokesProcessor;
    for (const char *query : {"r", "re", "rep", "repo", "rep", "re", "r", ""}) {
        // Until the table has painted the new rows: the window's repaint
        // comes on its own timer, which one turn of the event loop may not
        // reach, and would then be counted in the next keystroke.
        PaintWatch painted(pane.table().viewport());
        painted.armed = true;
        const double processorBefore = threadProcessorMs();
        const auto start = SteadyClock::now();
        pane.navigator().setFilterQuery(QString::fromUtf8(query));
        waitFor([&] { return painted.paintedAt.has_value(); }, "the filtered rows painted");
        keystrokes.push_back(msSince(start));
        keystrokesProcessor.push_back(threadProcessorMs() - processorBefore);
    }
    print("filter_keystroke_ms", worst(keystrokes));
    // The GUI thread's own share (the matching on the pool's threads is
    // in the wall time only).
    print("filter_keystroke_cpu_ms", worst(keystrokesProcessor));

    print("cursor_key_ms", cursorMilliseconds(pane));

    std::vector<double> sorts;
    for (const SortKey key : {SortKey::size, SortKey::dateModified, SortKey::kind, SortKey::name})
        sorts.push_back(timed([&] { pane.viewOptions.selectSort(key); }));
    print("resort_ms", worst(sorts));

    std::vector<double> regroups;
    for (int i = 0; i < 3; ++i) {
        regroups.push_back(timed([&] { pane.group(GroupKey::kind); }));
        pane.group(GroupKey::none);
    }
    print("regroup_ms", median(regroups));

    const double markAll = timed([&] {
        pane.key(Qt::Key_A, Qt::ControlModifier);
        pane.key(Qt::Key_Space);
    });
    if (pane.navigator().view().markedItemIDs().size() != kFileCount)
        qFatal("marked %lld items, not all",
               qlonglong(pane.navigator().view().markedItemIDs().size()));
    print("mark_all_ms", markAll);
    pane.navigator().view().clearMarks();

    pane.table().scrollToTop();
    QCoreApplication::processEvents();
    QScrollBar *scrollBar = pane.table().verticalScrollBar();
    print("scroll_end_ms", timed([&] { scrollBar->setValue(scrollBar->maximum()); }));
    if (!pane.table().indexAt(pane.table().viewport()->rect().bottomLeft() - QPoint(0, 4)).isValid()
        || pane.table().rowAt(pane.table().viewport()->height() - 4) != kFileCount - 1)
        qFatal("the table did not reach the end");

    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    print("peak_rss_mb", double(usage.ru_maxrss) / 1024.0);

    const Churn result = churn(pane, folder.path());
    if (result.keys < 50 || result.files < 400)
        qFatal("the churn ran %d keys over %d files: too few to judge", result.keys, result.files);
    print("churn_worst_key_ms", result.worstKeyMs);
    print("churn_new_file_visible_ms", result.worstNewFileVisibleMs);

    print("rename_reload_max_stall_ms", renameReloadMaxStall(pane));

    const QTemporaryDir photoFolder;
    const QStringList photos = writeLargePhotos(photoFolder.path());
    // A navigator of its own: the pane's table is not what is measured here.
    const std::unique_ptr<Navigator> photoNavigator
        = AppState::makeNavigator(photoFolder.path(), pane.fileSystem, pane.opener, pane.clipboard,
                                  pane.folderSettings, pane.visits, pane.viewOptions);
    photoNavigator->reload();
    const ThumbnailSettleFigures thumbnails = thumbnailSettle(*photoNavigator, photos);
    std::printf("thumbnail_loads\t%d\n", thumbnails.loads);
    print("thumbnail_max_stall_ms", thumbnails.maxStallMs);
    return 0;
}
