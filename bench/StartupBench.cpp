// Start-up of the whole program over a home whose search database holds a
// large index (2,000,000 entries, 20,000 in the smoke pass of SmokeRun.h,
// unless the first argument says otherwise):
// how soon the window shows the home folder's rows, how long the warm load
// of the index takes with nobody typing and while a query is typed and
// answered throughout, how long a keystroke in the file search waits for its
// answer while that load runs, the longest the event loop went without
// turning meanwhile, how long the quit flush takes, and the resident memory
// once the index is loaded.
//
// The program starts three times in this process over the same home: first
// as the launch after the crawl that wrote the database (warm_load_first_ms,
// shell_rows_ms, rss_mb), then as every later launch (which knows where the
// middle of the stored rows is): nobody typing (warm_load_ms,
// gui_stall_worst_ms, quit_flush_ms), then typing throughout
// (warm_load_typing_ms, typing_during_load_worst_ms).
// The event loop waits for events between looks, as the program's does.
//
// Prints name<TAB>value lines: entries, shell_rows_ms, warm_load_first_ms,
// warm_load_ms, warm_load_typing_ms, typing_during_load_worst_ms,
// gui_stall_worst_ms, quit_flush_ms, rss_mb.

#include "IndexBenchSupport.h"
#include "SmokeRun.h"
#include "WidgetTiming.h"
#include "app/AppServices.h"
#include "app/MainWindow.h"
#include "app/QuitCoordinator.h"
#include "app/StartedApp.h"
#include "search/store/FileSearchStore.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <cstdio>

namespace {

// Synthetic entries under the home folder: folders of 100 files each, the
// names varied enough that a query matches a small share of them.
void fillDatabase(const QString &home, qint64 count)
{
    const QString file = home + "/.config/marrowlight/search-index.sqlite";
    QDir().mkpath(QFileInfo(file).path());
    SearchIndexDatabase db(file);
    db.storeScopeVersion();
    QList<RawEntry> batch;
    constexpr qsizetype batchSize = 20'000;
    for (qint64 i = 0; i < count; ++i) {
        const QString folder
            = QString("%1/corpus/set%2/box%3").arg(home).arg(i / 10'000).arg(i / 100);
        if (i % 100 == 0)
            batch.append({folder, folder.section('/', -1), true});
        const QString name = QString("item-%1-%2.txt").arg(i % 7919).arg(i);
        batch.append({folder + "/" + name, name, false});
        if (batch.size() >= batchSize) {
            db.upsertEntries(batch);
            batch.clear();
        }
    }
    db.upsertEntries(batch);
    db.setComplete(true);
}

bool showsRows(const QWidget &window)
{
    for (const QTableView *table : window.findChildren<QTableView *>()) {
        if (table->isVisible() && table->model() && table->model()->rowCount() > 0)
            return true;
    }
    return false;
}

void print(const char *name, double value)
{
    std::printf("%s\t%.1f\n", name, value);
}

struct Run {
    double shellRowsMs = 0;
    double warmLoadMs = 0;
    double worstAnswerMs = 0;
    double worstGuiStallMs = 0;
    double quitFlushMs = 0;
    double rssMb = 0;
};

enum class Typing { none, throughout };

// One launch of the program, timed from before its services exist until its
// index is ready; then its quit flush.
Run launch(Typing typing)
{
    using std::chrono::minutes;
    using widgetTiming::waitFor;
    Run run;
    QElapsedTimer sinceStart;
    sinceStart.start();
    AppServices services;
    StartedApp &started = services.start();
    MainWindow window(services, started);
    window.show();
    started.startFileSearch();
    waitFor([&] { return showsRows(window); }, "the home folder's rows");
    run.shellRowsMs = double(sinceStart.nsecsElapsed()) / 1e6;

    // One keystroke at a time while the load runs; each waits for the
    // results that answer it.
    // The event loop's longest stretch without turning, from here until
    // the index is ready: a 1 ms timer that fires late by that much.
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    auto lastBeat = std::chrono::steady_clock::now();
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const auto now = std::chrono::steady_clock::now();
        run.worstGuiStallMs = std::max(
            run.worstGuiStallMs, std::chrono::duration<double, std::milli>(now - lastBeat).count());
        lastBeat = now;
    });
    heartbeat.start(1);

    FileSearchStore &search = started.fileSearch();
    const auto ready
        = [&] { return search.buildState().kind == FileSearchStore::BuildState::Kind::ready; };
    const QString typed = "item-42";
    for (int i = 0; typing == Typing::throughout && !ready() && i < 1000; ++i) {
        QElapsedTimer answer;
        answer.start();
        search.setQuery(typed.left(i % typed.size() + 1));
        const auto keystroke = search.lastKeystrokeStamp();
        waitFor([&] { return search.resultsKeystrokeStamp() == keystroke; }, "an answer");
        run.worstAnswerMs = std::max(run.worstAnswerMs, double(answer.nsecsElapsed()) / 1e6);
    }
    waitFor(ready, "the warm load", minutes(10));
    run.warmLoadMs = double(sinceStart.nsecsElapsed()) / 1e6;
    heartbeat.stop();
    run.rssMb = double(residentBytes()) / (1024.0 * 1024.0);

    QElapsedTimer flush;
    flush.start();
    services.quit().requestFlush();
    waitFor([&] { return !services.quit().isFlushing(); }, "the quit flush");
    run.quitFlushMs = double(flush.nsecsElapsed()) / 1e6;
    return run;
}

}  // namespace

int main(int argc, char **argv)
{
    const qint64 entries
        = argc > 1 ? QByteArray(argv[1]).toLongLong() : workload<qint64>(2'000'000, 20'000);
    QTemporaryDir home;
    if (!home.isValid() || entries <= 0)
        return 2;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home.path() + "/.cache").toLocal8Bit());
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    for (const char *folder : {"Documents", "Music", "Pictures", "projects"})
        QDir(home.path()).mkpath(folder);
    fillDatabase(home.path(), entries);

    QApplication application(argc, argv);
    const Run first = launch(Typing::none);
    const Run idle = launch(Typing::none);
    const Run typing = launch(Typing::throughout);

    std::printf("entries\t%lld\n", static_cast<long long>(entries));
    print("shell_rows_ms", first.shellRowsMs);
    print("warm_load_first_ms", first.warmLoadMs);
    print("warm_load_ms", idle.warmLoadMs);
    print("warm_load_typing_ms", typing.warmLoadMs);
    print("typing_during_load_worst_ms", typing.worstAnswerMs);
    print("gui_stall_worst_ms", idle.worstGuiStallMs);
    print("quit_flush_ms", idle.quitFlushMs);
    print("rss_mb", first.rssMb);
    return 0;
}
