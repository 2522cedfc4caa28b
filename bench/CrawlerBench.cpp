// How long filling the index takes: crawling a tree (beside find(1) on the
// same tree, the speed to match), writing the crawl to the database and
// loading it back into a fresh index, which is what a warm start does.
//
//   crawler_bench                 a generated tree of about 200,000 entries
//                                 (10,001 in the smoke pass)
//   crawler_bench --root=/usr     a real tree instead (warm it with one run)
//
// fd (Debian's fd-find) is timed beside find when it is installed.

#include "BenchmarkMain.h"
#include "IndexBenchSupport.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

QString rootOption;  // --root=DIR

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
        t->expectedEntries = makeGeneratedTree(t->root, workload(20, 1));
        return t;
    }();
    return *tree;
}

const QList<RawEntry> &crawledEntries()
{
    static const QList<RawEntry> entries = [] {
        std::vector<RawEntryBatch> batches;
        crawlEverything(benchTree().root, 0,
                        [&](RawEntryBatch batch) { batches.push_back(std::move(batch)); });
        return concatenated(std::move(batches));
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
    qint64 count = 0;
    for (auto _ : state) {
        const std::optional<qint64> lines = countOutputLines(program, command, benchTree().root);
        if (!lines) {
            state.SkipWithError("not installed, or it failed");
            return;
        }
        count = *lines - linesBeyondEntries;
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
        const qint64 rows = readAllPages(db, [&](const SearchIndexDatabase::RowPage &page) {
            for (qsizetype i = 0; i < page.size(); ++i)
                bytes += page.path(i).size() + page.name(i).size();
        });
        benchmark::DoNotOptimize(bytes);
        return rows;
    });
}

void BM_WarmLoad(benchmark::State &state)
{
    runOnWrittenDatabase(state, [](SearchIndexDatabase &db) {
        SearchIndex index;
        const qint64 rows = warmLoad(db, index, db.countEntries());
        benchmark::DoNotOptimize(index.entryCount());
        return rows;
    });
}

}  // namespace

BENCHMARK(BM_Crawl)->Arg(0)->Arg(1)->Arg(2)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Find)->UseRealTime()->Unit(benchmark::kMillisecond);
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
    // Left out where it is missing: not a failure of the crawl's benchmark.
    if (QStandardPaths::findExecutable("fdfind").isEmpty())
        std::fputs("crawler_bench: fdfind (Debian's fd-find) is not installed; no figure of it\n",
                   stderr);
    else
        benchmark::RegisterBenchmark("BM_FdFind", BM_FdFind)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    return runBenchmarks(argc, argv);
}
