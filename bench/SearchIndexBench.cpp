// The search index on synthetic home folders of 100,000 to 3,000,000
// entries: building it, its memory, and queries of one, two, three and more
// letters, as a full pass and as one more letter typed. Every answer is
// checked against a plain count; a wrong one gives no figure.
//
// For a real path list, and the figures of the closing notes, see
// index_bench (IndexBench.cpp).

#include "BenchmarkMain.h"
#include "IndexBenchSupport.h"
#include "SyntheticHome.h"

#include <map>
#include <memory>
#include <random>

namespace {

constexpr int kLimit = 100;

const SyntheticHome &home(qint64 count)
{
    static std::map<qint64, std::unique_ptr<SyntheticHome>> homes;
    auto &home = homes[count];
    if (!home)
        home = std::make_unique<SyntheticHome>(count, /*seed=*/7);
    return *home;
}

void ingestAll(SearchIndex &index, const QList<RawEntry> &entries)
{
    for (qsizetype i = 0; i < entries.size(); i += 2000)
        index.ingest(entries.mid(i, 2000));
}

SearchIndex &builtIndex(qint64 count)
{
    static std::map<qint64, std::unique_ptr<SearchIndex>> indexes;
    auto &index = indexes[count];
    if (!index) {
        index = std::make_unique<SearchIndex>();
        ingestAll(*index, home(count).entries());
    }
    return *index;
}

void BM_Ingest(benchmark::State &state)
{
    const QList<RawEntry> &entries = home(state.range(0)).entries();
    double bytesPerEntry = 0;
    for (auto _ : state) {
        const qint64 before = residentBytes();
        SearchIndex index;
        ingestAll(index, entries);
        bytesPerEntry = double(residentBytes() - before) / index.entryCount();
        // Every listed path, and "/", "/home" and "/home/user" above them.
        if (index.entryCount() != entries.size() + 3)
            state.SkipWithError("wrong entry count");
    }
    state.counters["bytes_per_entry"] = bytesPerEntry;
    state.SetItemsProcessed(state.iterations() * state.range(0));  // entries per second
}

enum class Pass { full, typedOn };

// A full pass starts without a memo; one more letter typed starts from the
// search for the query without its last letter.
void runSearch(benchmark::State &state, const QString &query, Pass pass)
{
    SearchIndex &index = builtIndex(state.range(0));
    QList<SearchHit> hits;
    for (auto _ : state) {
        state.PauseTiming();
        index.apply({});
        if (pass == Pass::typedOn)
            index.search(query.chopped(1), kLimit);
        state.ResumeTiming();
        hits = index.search(query, kLimit);
        benchmark::DoNotOptimize(hits);
    }
    if (const QString problem = checkHits(index, query, kLimit, hits); !problem.isEmpty())
        state.SkipWithError(qPrintable("wrong answer: " + problem));
    if (pass == Pass::full)
        state.SetItemsProcessed(state.iterations() * index.entryCount());  // entries per second
}

void homeSizes(benchmark::internal::Benchmark *benchmark)
{
    if (isSmokeRun())
        benchmark->Arg(10'000);
    else
        benchmark->Arg(100'000)->Arg(1'000'000)->Arg(3'000'000);
}

}  // namespace

#define SIZES ->Apply(homeSizes)->Unit(benchmark::kMillisecond)

BENCHMARK(BM_Ingest) SIZES->Iterations(1);
BENCHMARK_CAPTURE(runSearch, oneLetter, QString("e"), Pass::full) SIZES;
BENCHMARK_CAPTURE(runSearch, twoLetters, QString("re"), Pass::full) SIZES;
BENCHMARK_CAPTURE(runSearch, threeLetters, QString("doc"), Pass::full) SIZES;
BENCHMARK_CAPTURE(runSearch, longer, QString("report_"), Pass::full) SIZES;
BENCHMARK_CAPTURE(runSearch, accentsFolded, QString("RESUME"), Pass::full) SIZES;
BENCHMARK_CAPTURE(runSearch, noMatch, QString("zqxj"), Pass::full) SIZES;
BENCHMARK_CAPTURE(runSearch, typedThirdLetter, QString("rep"), Pass::typedOn) SIZES;
BENCHMARK_CAPTURE(runSearch, typedFifthLetter, QString("sessi"), Pass::typedOn) SIZES;

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
