// How long filling the index takes: crawling a tree (beside find(1) on the
// same tree, the speed to match), writing the crawl to the database and
// loading it back into a fresh index, which is what a warm start does.
//
//   crawler_bench                 a generated tree of about 200,000 entries
//   crawler_bench --root=/usr     a real tree instead (warm it with one run)

#include "search/Crawler.h"
#include "search/SearchIndex.h"
#include "search/SearchIndexDatabase.h"

#include "support/BlockingStreamReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

QString rootOption;  // --root=DIR

// 20 folders of 50 folders of 199 files: 200,020 entries below the root.
constexpr int topFolders = 20;
constexpr int subFolders = 50;
constexpr int filesPerFolder = 199;
constexpr qint64 generatedEntries
    = topFolders + qint64(topFolders) * subFolders * (1 + filesPerFolder);

struct BenchTree {
    QTemporaryDir holder;
    QString root;
    qint64 expectedEntries = -1;  // unknown for a real tree
};

const BenchTree &benchTree()
{
    static BenchTree *tree = [] {
        auto *t = new BenchTree;
        if (!rootOption.isEmpty()) {
            t->root = rootOption;
            return t;
        }
        t->root = t->holder.path() + "/tree";
        for (int top = 0; top < topFolders; ++top) {
            for (int sub = 0; sub < subFolders; ++sub) {
                const QByteArray folder
                    = QFile::encodeName(QString("%1/dir-%2/sub-%3").arg(t->root).arg(top).arg(sub));
                QDir().mkpath(QFile::decodeName(folder));
                for (int file = 0; file < filesPerFolder; ++file) {
                    const QByteArray path = folder + "/file-" + QByteArray::number(file) + ".txt";
                    const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
                    if (fd >= 0)
                        ::close(fd);
                }
            }
        }
        t->expectedEntries = generatedEntries;
        return t;
    }();
    return *tree;
}

// Crawls `root`, handing each batch to `consume` on this thread as the
// store's consumer would; returns the number of batches.
template<typename Consume>
qint64 crawlEverything(const QString &root, int workers, Consume consume)
{
    auto stream = CrawlStream::create(4);
    Crawler::Options options;
    options.workers = workers;
    Crawler crawler(root, {}, options);
    std::thread producer([&] { crawler.run(*stream); });
    qint64 batches = 0;
    while (std::optional<RawEntryBatch> batch = takeBlocking(*stream)) {
        consume(std::move(*batch));
        ++batches;
    }
    producer.join();
    return batches;
}

const QList<RawEntry> &crawledEntries()
{
    static const QList<RawEntry> entries = [] {
        std::vector<RawEntryBatch> batches;
        crawlEverything(benchTree().root, 0,
                        [&](RawEntryBatch batch) { batches.push_back(std::move(batch)); });
        QList<RawEntry> all;
        for (RawEntryBatch &batch : batches)
            std::move(batch.begin(), batch.end(), std::back_inserter(all));
        return all;
    }();
    return entries;
}

bool countIsWrong(benchmark::State &state, qint64 count)
{
    const qint64 expected = benchTree().expectedEntries;
    if (expected >= 0 && count != expected) {
        state.SkipWithError("wrong entry count: the figure below would be meaningless");
        return true;
    }
    return false;
}

void BM_Crawl(benchmark::State &state)
{
    const QString root = benchTree().root;
    qint64 count = 0;
    qint64 batches = 0;
    for (auto _ : state) {
        count = 0;
        batches = crawlEverything(root, int(state.range(0)),
                                  [&](const RawEntryBatch &batch) { count += batch.size(); });
        benchmark::DoNotOptimize(count);
    }
    if (countIsWrong(state, count))
        return;
    state.SetItemsProcessed(state.iterations() * count);  // entries per second
    state.counters["entries"] = double(count);
    state.counters["batches"] = double(batches);
}

// The same tree through find(1) (and fd, when installed), piped into wc -l:
// what the crawl should at least keep up with. The tree's path reaches the
// shell as a positional parameter, never as part of the script.
void runBaseline(benchmark::State &state, const QString &program, const QString &command,
                 qint64 linesBeyondEntries)
{
    if (QStandardPaths::findExecutable(program).isEmpty()) {
        state.SkipWithError("not installed");
        return;
    }
    qint64 count = 0;
    for (auto _ : state) {
        QProcess process;
        process.start("sh", {"-c", command + " | wc -l", "sh", benchTree().root});
        process.waitForFinished(-1);
        count = process.readAllStandardOutput().trimmed().toLongLong() - linesBeyondEntries;
    }
    if (countIsWrong(state, count))
        return;
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["entries"] = double(count);
}

void BM_Find(benchmark::State &state)
{
    runBaseline(state, "find", "find \"$1\"", /*the root itself*/ 1);
}

void BM_FdFind(benchmark::State &state)
{
    runBaseline(state, "fdfind", "fdfind -HI --one-file-system . \"$1\"", 0);
}

void writeDatabase(const QString &file, const QList<RawEntry> &entries)
{
    SearchIndexDatabase db(file);
    constexpr qsizetype batchSize = 2000;
    for (qsizetype start = 0; start < entries.size(); start += batchSize)
        db.upsertEntries(entries.mid(start, batchSize));
}

void BM_DatabaseWrite(benchmark::State &state)
{
    const QList<RawEntry> &entries = crawledEntries();
    QTemporaryDir folder;
    qint64 bytes = 0;
    int run = 0;
    for (auto _ : state) {
        const QString file = folder.path() + QString("/run-%1.sqlite").arg(run++);
        writeDatabase(file, entries);
        state.PauseTiming();
        bytes = QFileInfo(file).size();  // the log is folded in when the connection closes
        QFile::remove(file);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * entries.size());  // rows written per second
    state.counters["db_bytes_per_entry"] = double(bytes) / double(entries.size());
}

// Reads every row in pages of 5000, handing each to `take`; returns the row count.
template<typename Take>
qint64 readAllPages(SearchIndexDatabase &db, Take take)
{
    qint64 rows = 0;
    std::optional<QString> after;
    for (;;) {
        const QList<SearchIndexDatabase::Row> page = db.loadPage(after, 5000);
        if (page.isEmpty())
            return rows;
        for (const SearchIndexDatabase::Row &row : page)
            take(row);
        rows += page.size();
        after = page.last().path;
    }
}

// Reading the rows alone (DatabaseRead), and into a fresh index as a warm
// start does (WarmLoad).
template<typename Run>
void runOnWrittenDatabase(benchmark::State &state, Run run)
{
    const QList<RawEntry> &entries = crawledEntries();
    QTemporaryDir folder;
    const QString file = folder.path() + "/warm.sqlite";
    writeDatabase(file, entries);
    SearchIndexDatabase db(file);
    qint64 rows = 0;
    for (auto _ : state)
        rows = run(db);
    if (rows != entries.size()) {
        state.SkipWithError("rows lost between writing and loading");
        return;
    }
    state.SetItemsProcessed(state.iterations() * rows);  // rows per second
}

void BM_DatabaseRead(benchmark::State &state)
{
    runOnWrittenDatabase(state, [](SearchIndexDatabase &db) {
        qint64 bytes = 0;
        const qint64 rows = readAllPages(db, [&](const SearchIndexDatabase::Row &row) {
            bytes += row.path.size() + row.name.size();
        });
        benchmark::DoNotOptimize(bytes);
        return rows;
    });
}

void BM_WarmLoad(benchmark::State &state)
{
    runOnWrittenDatabase(state, [](SearchIndexDatabase &db) {
        SearchIndex index;
        const qint64 rows = readAllPages(db, [&](const SearchIndexDatabase::Row &row) {
            index.insert(row.path, row.name, row.isDirectory);
        });
        benchmark::DoNotOptimize(index.entryCount());
        return rows;
    });
}

}  // namespace

BENCHMARK(BM_Crawl)->Arg(0)->Arg(1)->Arg(2)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Find)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FdFind)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DatabaseWrite)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DatabaseRead)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WarmLoad)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Takes --root=DIR out before the benchmark library reads the rest.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument.startsWith("--root="))
            rootOption = QFile::decodeName(argument.mid(7));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
