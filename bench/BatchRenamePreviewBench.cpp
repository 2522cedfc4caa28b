// The batch-rename sheet recomputes its preview on every keystroke, so one
// preview of a large folder must stay well inside a frame.

#include "BenchmarkMain.h"

#include "model/files/Paths.h"
#include "model/operations/BatchRenameRule.h"

namespace {

// Builds `count` items named IMG_0.JPG up to IMG_{count-1}.JPG under /photos, all with the same
// fixed fields; a count of 3 gives IMG_0.JPG, IMG_1.JPG and IMG_2.JPG.
QList<FileItem> photos(qsizetype count)
{
    QList<FileItem> items;
    items.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const QString name = QString("IMG_%1.JPG").arg(i);
        items.append(FileItem {appendingPathComponent("/photos", name), name, false, 0,
                               std::nullopt, "JPEG"});
    }
    return items;
}

QSet<QString> namesOf(const QList<FileItem> &items)
{
    QSet<QString> names;
    for (const FileItem &item : items)
        names.insert(item.name);
    return names;
}

void runPreview(benchmark::State &state, const BatchRenameRule &rule)
{
    const QList<FileItem> items = photos(state.range(0));
    const QSet<QString> existing = namesOf(items);
    qsizetype okRows = 0;
    // Only `rule.preview` and the count run inside the timed loop; the items and the name set are
    // built once before it.
    for (auto _ : state) {
        const QList<BatchRenamePreviewRow> rows = rule.preview(items, existing);
        okRows = std::count_if(rows.begin(), rows.end(), [](const BatchRenamePreviewRow &row) {
            return row.validity == BatchRenamePreviewRow::Validity::ok;
        });
        benchmark::DoNotOptimize(okRows);
    }
    // Checks only the last iteration's count, which must equal the item count, such as 1,000 of
    // 1,000.
    if (okRows != items.size())
        state.SkipWithError("some rows were not ok: the figure below would be meaningless");
    // Iterations times rows: 50 iterations at 1,000 rows report 50,000 rows.
    state.SetItemsProcessed(state.iterations() * state.range(0));  // rows per second
}

void BM_PreviewRegex(benchmark::State &state)
{
    // Every generated name matches this pattern, its digits captured as $1.
    runPreview(state, BatchRenameRule::regex("^IMG_(\\d+)\\.JPG$", "photo-$1.jpg"));
}

void BM_PreviewSequential(benchmark::State &state)
{
    runPreview(state, BatchRenameRule::sequential("photo-", 1, 6));
}

}  // namespace

// Each benchmark runs at 1,000 and at 10,000 items, timed in milliseconds.
BENCHMARK(BM_PreviewRegex)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewSequential)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
