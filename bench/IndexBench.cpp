// index_bench: the search index on a real list of paths, or on a crawled
// tree together with the database that keeps it between launches.
//
//   index_bench --paths FILE [--queries FILE] [--repeat N]
//   index_bench [--root DIR | --generated] [--db FILE] [--queries FILE] [--repeat N]
//   index_bench --watch DIR
//
// Without --paths, --root or --watch it runs as with --generated.
// --paths     one absolute path per line, a trailing "/" marking a folder;
//             ingested in batches of 2000, as a crawl hands them over.
// --root      crawls DIR with the crawler and ingests the batches as the
//             file search store does. The tree is crawled once untimed to
//             warm the caches, then five times, each run beside
//             `fdfind -HI --one-file-system . DIR` and `find DIR -xdev` (the
//             speed to match; fdfind comes with Debian's fd-find package and
//             its lines are left out when it is missing). When plocate is
//             installed, its updatedb then builds a plocate database over the
//             same tree, and every query also runs as `plocate -i -l 100`.
// --generated the same on a generated tree of 200,020 entries in a temporary
//             folder, whose entry count every tool must then report exactly
//             (10,001 entries in the smoke pass, SmokeRun.h).
// --db        with a crawl: writes the crawled entries to a new database FILE
//             in the crawl's batches of 2000 (three times), then loads it
//             into a fresh index as a warm start does (nine times): pages of
//             5000 rows from both ends of the table on two connections, and,
//             once a load has stored where the middle is, from both ends of
//             either half on four. FILE must not exist; it is removed at the
//             end.
// --watch     follows storms of changes below DIR with the file search
//             store (see IndexBenchWatch.h) and prints their figures alone.
// --queries   one query per line (default: a built-in set). Each runs --repeat
//             times (default 20, 2 in the smoke pass) as a full pass with limit 100, and as typed
//             letter by letter, timing the last letter (the previous letters'
//             matches are remembered, so it examines only those).
//
// Prints tab-separated lines, times as the median of the runs:
//   --paths: insert_ms X / bytes_per_entry X (resident memory growth over the
//   entry count)
//   a crawl: crawl_ms X / fdfind_ms X / fdfind_entries N / find_ms X /
//   find_entries N, and with --db: db_write_ms X / db_bytes_per_entry X (the
//   file's size over the row count) / warm_load_ms X
//   and with plocate: plocate_updatedb_ms X
//   then: entries N / names N / query TEXT hits median_us typing_median_us
//   plocate_us (the median time of a plocate process answering the query,
//   start-up included as it is used; "-" without plocate or a tree)
// Every answer is checked first (search hits against a plain count, the
// loaded index against the crawled one); a wrong one ends the run with exit
// status 1 and no figure for it.

#include "IndexBenchSupport.h"
#include "IndexBenchWatch.h"
#include "SmokeRun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

constexpr int kLimit = 100;
constexpr qsizetype kBatch = 2000;
// Timed runs of a crawl (and of each tool beside it); a warm load is short
// and runs more times, which steadies its median on a shared machine;
// writing the database takes longer and runs fewer times.
constexpr int kRuns = 5;
constexpr int kWarmLoadRuns = 9;
constexpr int kDatabaseWriteRuns = 3;

const QString kUsage = "usage: index_bench --paths FILE | [--root DIR | --generated] [--db FILE] "
                       "[--queries FILE] [--repeat N] | --watch DIR";

struct Options {
    QString pathsFile;
    QString root;
    bool generated = false;
    QString watchedFolder;
    QString databaseFile;
    QString queriesFile;
    int repeat = workload(20, 2);
};

const QStringList kDefaultQueries {"a",        "re",    "doc",      "read",
                                   "main.c",   "index", "index.js", "test_",
                                   "makefile", "zzqx",  ".git",     "node_modules"};

void print(const QString &line)
{
    std::fputs(qPrintable(line + "\n"), stdout);
    std::fflush(stdout);
}

[[noreturn]] void fail(const QString &message)
{
    std::fputs(qPrintable("index_bench: " + message + "\n"), stderr);
    std::exit(1);
}

double milliseconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

void printFigure(const QString &label, double value)
{
    print(QString("%1\t%2").arg(label).arg(value, 0, 'f', 1));
}

// Ingests the file's paths; returns the milliseconds spent in the index.
double ingestFile(SearchIndex &index, const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        fail("cannot read " + file + ": " + in.errorString());
    QList<RawEntry> batch;
    batch.reserve(kBatch);
    QElapsedTimer timer;
    qint64 nanoseconds = 0;
    const auto flush = [&] {
        timer.start();
        index.ingest(batch);
        nanoseconds += timer.nsecsElapsed();
        batch.clear();
    };
    while (!in.atEnd()) {
        QString path = QString::fromUtf8(in.readLine());
        while (path.endsWith('\n') || path.endsWith('\r'))
            path.chop(1);
        if (path.isEmpty())
            continue;
        const bool isDirectory = path.size() > 1 && path.endsWith('/');
        if (isDirectory)
            path.chop(1);
        batch.append({path, path.section('/', -1), isDirectory});
        if (batch.size() == kBatch)
            flush();
    }
    flush();
    return double(nanoseconds) / 1e6;
}

QStringList readQueries(const QString &file)
{
    if (file.isEmpty())
        return kDefaultQueries;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        fail("cannot read " + file + ": " + in.errorString());
    QStringList queries;
    for (const QString &line : QString::fromUtf8(in.readAll()).split('\n')) {
        if (!line.isEmpty())
            queries.append(line);
    }
    return queries;
}

double microseconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e3;
}

// plocate over the tree the index crawled: each query's time is read beside
// the one-process answer of the locate tool most Linux desktops have.
class PlocateBeside {
public:
    // Builds the database in `folder` with plocate's updatedb, pruning
    // nothing (its configuration prunes /tmp, where a generated tree lives);
    // nothing when plocate is not installed or the build fails.
    static std::optional<PlocateBeside> build(const QString &root, const QString &folder)
    {
        const QStringList systemFolders {"/usr/sbin", "/sbin", "/usr/bin", "/bin"};
        QString updatedb = QStandardPaths::findExecutable("updatedb");
        if (updatedb.isEmpty())
            updatedb = QStandardPaths::findExecutable("updatedb", systemFolders);
        const QString plocate = QStandardPaths::findExecutable("plocate");
        if (updatedb.isEmpty() || plocate.isEmpty())
            return std::nullopt;
        PlocateBeside beside;
        beside.m_program = plocate;
        beside.m_database = folder + "/plocate.db";
        QElapsedTimer timer;
        timer.start();
        QProcess build;
        build.start(updatedb,
                    {"--database-root", root, "--output", beside.m_database, "--require-visibility",
                     "no", "--prunepaths", "", "--prunefs", "", "--prunenames", "",
                     "--prune-bind-mounts", "no"});
        if (!build.waitForFinished(-1) || build.exitStatus() != QProcess::NormalExit
            || build.exitCode() != 0)
            return std::nullopt;
        beside.buildMs = milliseconds(timer);
        return beside;
    }

    // The median microseconds of `repeat` plocate processes answering the
    // query, case-insensitively, with at most `limit` paths.
    std::optional<double> answerMicroseconds(const QString &query, int limit, int repeat) const
    {
        std::vector<double> runs;
        for (int r = 0; r < repeat; ++r) {
            QProcess locate;
            QElapsedTimer timer;
            timer.start();
            locate.start(m_program,
                         {"-d", m_database, "-i", "-l", QString::number(limit), "--", query});
            if (!locate.waitForFinished(-1) || locate.exitStatus() != QProcess::NormalExit)
                return std::nullopt;
            runs.push_back(microseconds(timer));
        }
        return median(runs);
    }

    double buildMs = 0;

private:
    QString m_program;
    QString m_database;
};

void runQuery(SearchIndex &index, const QString &query, int repeat, const PlocateBeside *plocate)
{
    std::vector<double> full;
    std::vector<double> typed;
    QList<SearchHit> hits;
    for (int r = 0; r < repeat; ++r) {
        index.apply({});  // forget the last query: a full pass
        QElapsedTimer timer;
        timer.start();
        hits = index.search(query, kLimit);
        full.push_back(microseconds(timer));
    }
    if (const QString problem = checkHits(index, query, kLimit, hits); !problem.isEmpty())
        fail("query \"" + query + "\": " + problem);
    for (int r = 0; r < repeat && query.size() > 1; ++r) {
        index.apply({});
        for (qsizetype n = 1; n < query.size(); ++n)
            index.search(query.left(n), kLimit);
        QElapsedTimer timer;
        timer.start();
        const QList<SearchHit> last = index.search(query, kLimit);
        typed.push_back(microseconds(timer));
        if (last != hits)
            fail("query \"" + query + "\": typed letter by letter, the hits differ");
    }
    const std::optional<double> plocateUs
        = plocate ? plocate->answerMicroseconds(query, kLimit, repeat) : std::nullopt;
    print(QString("query\t%1\t%2\t%3\t%4\t%5")
              .arg(query)
              .arg(hits.size())
              .arg(median(full), 0, 'f', 1)
              .arg(typed.empty() ? QString("-") : QString::number(median(typed), 'f', 1))
              .arg(plocateUs ? QString::number(*plocateUs, 'f', 1) : QString("-")));
}

// The --paths mode: the index from a list of paths.
void benchPathList(const Options &options, SearchIndex &index)
{
    const qint64 before = residentBytes();
    const double insertMs = ingestFile(index, options.pathsFile);
    const qint64 grown = residentBytes() - before;
    printFigure("insert_ms", insertMs);
    printFigure("bytes_per_entry", index.entryCount() ? double(grown) / index.entryCount() : 0.0);
}

struct Crawl {
    std::unique_ptr<SearchIndex> index;
    QList<RawEntry> entries;
    double ms = 0;
};

// One crawl of `root` into a fresh index, timed until the index holds the
// last batch.
Crawl crawlIntoIndex(const QString &root)
{
    Crawl crawl;
    crawl.index = std::make_unique<SearchIndex>();
    std::vector<RawEntryBatch> batches;
    QElapsedTimer timer;
    timer.start();
    crawlEverything(root, 0, [&](RawEntryBatch batch) {
        ingestAsTheStore(*crawl.index, batch);
        batches.push_back(std::move(batch));
    });
    crawl.ms = milliseconds(timer);
    crawl.entries = concatenated(std::move(batches));
    return crawl;
}

// A tool beside the crawl: its time, and the entries it listed (its lines
// less `linesBeyondEntries`).
struct Baseline {
    const char *label;
    QString program;
    QString command;
    qint64 linesBeyondEntries = 0;
    std::vector<double> runMs;
    std::optional<qint64> entries;

    void run(const QString &root)
    {
        QElapsedTimer timer;
        timer.start();
        const std::optional<qint64> lines = countOutputLines(program, command, root);
        if (!lines)
            return;
        runMs.push_back(milliseconds(timer));
        entries = *lines - linesBeyondEntries;
    }
};

void removeDatabase(const QString &file)
{
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(file + suffix);
}

// Writes the crawl to a new database file, then loads it into fresh indexes.
void benchDatabase(const QString &file, const Crawl &crawl)
{
    std::vector<double> writeMs;
    for (int run = 0; run < kDatabaseWriteRuns; ++run) {
        removeDatabase(file);
        QElapsedTimer timer;
        timer.start();
        writeDatabase(file, crawl.entries);
        writeMs.push_back(milliseconds(timer));
    }
    // The connection has closed, which folds the write-ahead log into the file.
    const double bytesPerEntry
        = crawl.entries.isEmpty() ? 0.0 : double(QFileInfo(file).size()) / crawl.entries.size();

    std::vector<double> loadMs;
    for (int run = 0; run < kWarmLoadRuns; ++run) {
        SearchIndexDatabase db(file);
        SearchIndex loaded;
        // Counted before, as the store counts the rows at start-up to decide.
        const qint64 stored = db.countEntries();
        QElapsedTimer timer;
        timer.start();
        const qint64 rows = warmLoad(db, loaded, stored);
        loadMs.push_back(milliseconds(timer));
        if (rows != crawl.entries.size())
            fail(QString("%1 rows loaded, %2 written").arg(rows).arg(crawl.entries.size()));
        if (loaded.entryCount() != crawl.index->entryCount()
            || loaded.names().count() != crawl.index->names().count())
            fail("the loaded index differs from the crawled one");
    }
    removeDatabase(file);
    printFigure("db_write_ms", median(writeMs));
    printFigure("db_bytes_per_entry", bytesPerEntry);
    printFigure("warm_load_ms", median(loadMs));
}

// The --root and --generated modes: crawls beside fdfind and find, then the
// database when asked; leaves the last crawl's index in `index`, and a
// plocate database of the tree in `plocateFolder` in `plocate` when plocate
// is installed.
void benchCrawl(const Options &options, SearchIndex &index, const QString &plocateFolder,
                std::optional<PlocateBeside> &plocate)
{
    QTemporaryDir holder;
    QString root = options.root;
    std::optional<qint64> expected;
    if (options.generated) {
        if (!holder.isValid())
            fail("cannot make a temporary folder");
        root = holder.path() + "/tree";
        expected = makeGeneratedTree(root, workload(20, 1));
    }
    if (!QFileInfo(root).isDir())
        fail(root + " is not a folder");
    if (!options.databaseFile.isEmpty() && QFileInfo::exists(options.databaseFile))
        fail(options.databaseFile + " exists; give the path of a new file");

    Baseline fdfind {"fdfind", "fdfind", "fdfind -HI --one-file-system . \"$1\"", 0, {}, {}};
    Baseline find {"find", "find", "find \"$1\" -xdev", /*the root itself*/ 1, {}, {}};
    crawlIntoIndex(root);  // warms the caches
    std::vector<double> crawlMs;
    Crawl crawl;
    for (int run = 0; run < kRuns; ++run) {
        crawl = crawlIntoIndex(root);
        crawlMs.push_back(crawl.ms);
        fdfind.run(root);
        find.run(root);
    }
    const qint64 crawled = crawl.entries.size();
    if (expected && crawled != *expected)
        fail(QString("the crawl found %1 entries of %2").arg(crawled).arg(*expected));
    printFigure("crawl_ms", median(crawlMs));
    for (const Baseline *tool : {&fdfind, &find}) {
        if (tool->runMs.empty())
            continue;
        if (expected && tool->entries != expected)
            fail(QString("%1 listed %2 entries of %3")
                     .arg(tool->label)
                     .arg(*tool->entries)
                     .arg(*expected));
        printFigure(QString(tool->label) + "_ms", median(tool->runMs));
        print(QString("%1_entries\t%2").arg(tool->label).arg(*tool->entries));
    }
    if (!options.databaseFile.isEmpty())
        benchDatabase(options.databaseFile, crawl);
    plocate = PlocateBeside::build(root, plocateFolder);
    if (plocate)
        printFigure("plocate_updatedb_ms", plocate->buildMs);
    index = std::move(*crawl.index);
}

Options parseOptions(const QStringList &args)
{
    Options options;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == "--generated") {
            options.generated = true;
            continue;
        }
        if (i + 1 >= args.size())
            fail(kUsage);
        const QString &value = args[++i];
        if (args[i - 1] == "--paths")
            options.pathsFile = value;
        else if (args[i - 1] == "--root")
            options.root = value;
        else if (args[i - 1] == "--watch")
            options.watchedFolder = value;
        else if (args[i - 1] == "--db")
            options.databaseFile = value;
        else if (args[i - 1] == "--queries")
            options.queriesFile = value;
        else if (args[i - 1] == "--repeat")
            options.repeat = std::max(1, value.toInt());
        else
            fail(kUsage);
    }
    if (options.pathsFile.isEmpty() && options.root.isEmpty() && options.watchedFolder.isEmpty())
        options.generated = true;
    const int modes = int(!options.pathsFile.isEmpty()) + int(!options.root.isEmpty())
        + int(options.generated) + int(!options.watchedFolder.isEmpty());
    const bool crawls = !options.root.isEmpty() || options.generated;
    const bool searches = options.watchedFolder.isEmpty();
    if (modes != 1 || (!options.databaseFile.isEmpty() && !crawls)
        || (!searches && (!options.queriesFile.isEmpty() || args.contains("--repeat"))))
        fail(kUsage);
    return options;
}

// The --watch mode: the store following a storm of changes below the folder.
void benchWatch(const QString &folder)
{
    if (!QFileInfo(folder).isDir())
        fail(folder + " is not a folder");
    const watchbench::StormShape shape;
    print(QString("files\t%1").arg(shape.files()));
    print(QString("folders\t%1").arg(shape.folders()));
    print(QString("cores\t%1").arg(QThread::idealThreadCount()));
    const auto outcome = watchbench::runWatchStorm(folder, shape);
    if (const QString *problem = std::get_if<QString>(&outcome))
        fail(*problem);
    const auto &figures = std::get<watchbench::Figures>(outcome);
    print(QString("storm_changes\t%1").arg(figures.changes));
    printFigure("storm_s", figures.stormSeconds);
    printFigure("busy_s", figures.busySeconds);
    print(QString("flood_writers\t%1").arg(figures.floodWriters));
    printFigure("flood_s", figures.floodSeconds);
    printFigure("flood_span_s", figures.floodSpanSeconds);
    printFigure("flood_busy_s", figures.floodBusySeconds);
    print(QString("flood_reported\t%1").arg(figures.floodReported));
    printFigure("events_per_s", figures.eventsPerSecond);
    printFigure("event_to_hit_ms", figures.eventToHitMs);
    print(QString("samples\t%1").arg(figures.samples));
    print(QString("samples_unseen\t%1").arg(figures.unseenSamples));
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const Options options = parseOptions(app.arguments());
    if (!options.watchedFolder.isEmpty()) {
        benchWatch(options.watchedFolder);
        return 0;
    }
    const QStringList queries = readQueries(options.queriesFile);
    SearchIndex index;
    QTemporaryDir plocateFolder;
    std::optional<PlocateBeside> plocate;
    if (!options.pathsFile.isEmpty())
        benchPathList(options, index);
    else if (plocateFolder.isValid())
        benchCrawl(options, index, plocateFolder.path(), plocate);
    else
        fail("cannot make a temporary folder");
    print(QString("entries\t%1").arg(index.entryCount()));
    print(QString("names\t%1").arg(index.names().count()));
    for (const QString &query : queries)
        runQuery(index, query, options.repeat, plocate ? &*plocate : nullptr);
    return 0;
}
