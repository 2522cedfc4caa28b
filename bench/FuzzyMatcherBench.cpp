// The file filter and the palette run the matcher on every keystroke over a
// folder's items; a keystroke should cost well under a frame (16 ms) for
// folders of tens of thousands of items.

#include "BenchmarkMain.h"
#include "SyntheticHome.h"

#include "model/keys/FolderRanker.h"
#include "model/keys/FuzzyMatcher.h"

namespace {

// A third each of Latin names, Latin names with capitals and Japanese names
// (which take the general, grapheme-by-grapheme path).
QList<FileItem> syntheticFolder(qsizetype count)
{
    QList<FileItem> items;
    items.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        QString name;
        switch (i % 3) {
        case 0:
            name = QStringLiteral("report_%1.txt").arg(i);
            break;
        case 1:
            name = QStringLiteral("Photo-%1.JPG").arg(i);
            break;
        default:
            name = QStringLiteral("\u8CC7\u6599_%1.pdf").arg(i);
            break;
        }
        items.append({QStringLiteral("/data/") + name, name, false, 1, std::nullopt, {}});
    }
    return items;
}

// Items of each kind among the first `count`.
qsizetype kindCount(qsizetype count, int kind)
{
    return count / 3 + (count % 3 > kind ? 1 : 0);
}

void filterBench(benchmark::State &state, const char *query, int matchingKind)
{
    const qsizetype count = state.range(0);
    const QList<FileItem> items = syntheticFolder(count);
    const QString q = QString::fromUtf8(query);
    qsizetype hits = 0;
    for (auto _ : state) {
        hits = FuzzyMatcher::filter(items, q).size();
        benchmark::DoNotOptimize(hits);
    }
    if (hits != kindCount(count, matchingKind))
        state.SkipWithError("wrong hit count: the rate below would be meaningless");
    state.SetItemsProcessed(state.iterations() * count);  // names matched per second
}

void BM_FilterLatinQuery(benchmark::State &state)
{
    filterBench(state, "pj", 1);  // "Photo-….JPG" only
}

void BM_FilterJapaneseQuery(benchmark::State &state)
{
    filterBench(state, "\u8CC7\u6599", 2);  // the Japanese names only
}

// The palette's bookmarks: the first 30,000 folders of a synthetic home.
QList<QString> syntheticFolders()
{
    constexpr qsizetype kFolders = 30'000;
    const SyntheticHome home(workload(600'000, 20'000), /*seed=*/7);
    QList<QString> urls;
    for (const RawEntry &entry : home.entries()) {
        if (entry.isDirectory && urls.size() < kFolders)
            urls.append(entry.url);
    }
    return urls;
}

// A six-letter query typed into the palette a letter at a time, then
// erased: one iteration ranks the folders for each of the six queries.
void BM_RankFoldersTyping(benchmark::State &state)
{
    const QList<QString> urls = syntheticFolders();
    FolderRanker ranker;
    ranker.setFolders(urls);
    const QString query = QStringLiteral("report");
    size_t hits = 0;
    for (auto _ : state) {
        for (qsizetype letters = 1; letters <= query.size(); ++letters) {
            hits = ranker.hits(query.left(letters)).size();
            benchmark::DoNotOptimize(hits);
        }
    }
    state.counters["folders"] = double(urls.size());
    state.counters["hits"] = double(hits);
}

}  // namespace

BENCHMARK(BM_RankFoldersTyping)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterLatinQuery)->Arg(1'000)->Arg(30'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FilterJapaneseQuery)->Arg(1'000)->Arg(30'000)->Unit(benchmark::kMicrosecond);
int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
