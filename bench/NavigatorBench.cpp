// One tab's folder view must stay instant on a folder of 100,000 files. This
// program makes such a folder (mixed names, sizes and dates) and times, in one
// run, `ls -la` with each of its sorts beside the navigator's reload, the
// display list for every sort key and direction, a filter keystroke, a cursor
// move and marking everything.
//
// Budgets: a reload within twice `ls -la`; a re-sort, a filter keystroke and a
// cursor move each within one frame (16 ms).

#include "BenchmarkMain.h"
#include "BigFolder.h"
#include "NullDesktop.h"

#include "model/basics/UuidSource.h"
#include "platform/files/LinuxFileOps.h"
#include "platform/files/Trash.h"
#include "services/desktop/Clipboard.h"
#include "services/desktop/FileOpener.h"
#include "services/files/DefaultFileSystemService.h"
#include "services/stores/TagStore.h"
#include "state/app/ViewOptionsStore.h"
#include "state/navigation/Navigator.h"
#include "support/FakePersistenceService.h"
#include "support/ManualScheduler.h"

#include <QCoreApplication>
#include <QLocale>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace {

const int kFileCount = workload(100'000, 2'000);

const BigFolder &bigFolder()
{
    static const BigFolder folder(kFileCount);
    return folder;
}

// A navigator over the real file-system service with a view-options store,
// as in a tab of the program.
struct Fixture {
    std::unique_ptr<Trash> trash = makeSystemTrash();
    LinuxFileOps ops {*trash};
    RandomUuidSource uuids;
    DefaultFileSystemService fileSystem {ops, uuids};
    NullFileOpener opener;
    NullClipboard clipboard;
    QTemporaryDir settingsDir;
    QSettings defaults {settingsDir.filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat};
    ViewOptionsStore viewOptions {defaults};
    Navigator navigator {bigFolder().path(), fileSystem, opener, clipboard, nullptr, nullptr,
                         &viewOptions};

    // Loads the folder and shows it sorted by name; false when the listing
    // does not hold every file.
    bool load()
    {
        navigator.reload();
        return navigator.items().size() == kFileCount
            && navigator.view().displayItems().size() == kFileCount;
    }

    void sortBy(SortKey key, SortDirection direction)
    {
        viewOptions.setOptions({GroupKey::none, key, direction, 1});
    }
};

void runLs(benchmark::State &state, const QStringList &arguments)
{
    bigFolder();
    int exitCode = -1;
    for (auto _ : state) {
        QProcess ls;
        ls.setStandardOutputFile(QProcess::nullDevice());
        ls.setWorkingDirectory(bigFolder().path());
        ls.start(QStringLiteral("ls"), arguments);
        ls.waitForFinished(-1);
        exitCode = ls.exitCode();
    }
    if (exitCode != 0)
        state.SkipWithError("ls failed");
}

void BM_LsLaByName(benchmark::State &state)
{
    runLs(state, {QStringLiteral("-la")});
}

void BM_LsLaBySize(benchmark::State &state)
{
    runLs(state, {QStringLiteral("-la"), QStringLiteral("--sort=size")});
}

void BM_LsLaByTime(benchmark::State &state)
{
    runLs(state, {QStringLiteral("-la"), QStringLiteral("--sort=time")});
}

void BM_LsLaUnsorted(benchmark::State &state)
{
    runLs(state, {QStringLiteral("-la"), QStringLiteral("--sort=none")});
}

// The listing and its application, as after a change in the folder.
void BM_Reload(benchmark::State &state)
{
    Fixture fixture;
    for (auto _ : state)
        fixture.navigator.reload();
    if (fixture.navigator.items().size() != kFileCount)
        state.SkipWithError("the listing lost files: the figure would be meaningless");
}

// What the user waits for on entering the folder: the listing, then the
// list sorted by name, the first time.
void BM_ReloadAndShowByName(benchmark::State &state)
{
    Fixture fixture;
    for (auto _ : state) {
        if (!fixture.load())
            state.SkipWithError("the listing lost files: the figure would be meaningless");
    }
}

// A change of sort key or direction on a loaded folder.
void BM_Resort(benchmark::State &state)
{
    const auto key = static_cast<SortKey>(state.range(0));
    const auto direction = static_cast<SortDirection>(state.range(1));
    Fixture fixture;
    if (!fixture.load())
        state.SkipWithError("the listing lost files");
    // Every sort key once, so each has its ranks from the listing.
    for (const SortKey each : {SortKey::dateModified, SortKey::size, SortKey::kind}) {
        fixture.sortBy(each, SortDirection::ascending);
        fixture.navigator.view().displayItems();
    }
    qsizetype shown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fixture.sortBy(key == SortKey::name ? SortKey::size : SortKey::name, direction);
        fixture.navigator.view().displayItems();
        fixture.sortBy(key, direction);
        state.ResumeTiming();
        shown = fixture.navigator.view().displayItems().size();
    }
    if (shown != kFileCount)
        state.SkipWithError("the display list lost items");
    state.SetLabel(QStringLiteral("%1 %2").arg(rawValue(key), rawValue(direction)).toStdString());
}

// One keystroke in the filter field: each iteration types or deletes one
// letter of "repo".
void BM_FilterKeystroke(benchmark::State &state)
{
    Fixture fixture;
    if (!fixture.load())
        state.SkipWithError("the listing lost files");
    const QStringList typing {QStringLiteral("r"),    QStringLiteral("re"),  QStringLiteral("rep"),
                              QStringLiteral("repo"), QStringLiteral("rep"), QStringLiteral("re")};
    qsizetype step = 0;
    qsizetype shown = 0;
    for (auto _ : state) {
        fixture.navigator.setFilterQuery(typing.at(step++ % typing.size()));
        shown = fixture.navigator.view().displayItems().size();
    }
    if (shown == 0 || shown == kFileCount)
        state.SkipWithError("the filter matched nothing or everything");
}

// Down in the address bar: the cursor to the next visible item.
void BM_CursorMove(benchmark::State &state)
{
    Fixture fixture;
    if (!fixture.load())
        state.SkipWithError("the listing lost files");
    fixture.viewOptions.setOptions(
        {static_cast<GroupKey>(state.range(0)), SortKey::name, SortDirection::ascending, 1});
    // The file table groups the list to show it, before any key is pressed;
    // the steps walk that grouping.
    fixture.navigator.view().visibleGroups();
    fixture.navigator.view().selectOnly(
        fixture.navigator.view().displayItems().at(kFileCount / 2).id());
    for (auto _ : state)
        fixture.navigator.view().selectNextVisible();
    if (!fixture.navigator.view().storedSelectedItemID())
        state.SkipWithError("no cursor");
    state.SetLabel(rawValue(static_cast<GroupKey>(state.range(0))).toStdString());
}

// The list grouped by tag, one item in three tagged, with the tag store's
// lookup as the browser pane hands it over.
struct TagGroupedFixture : Fixture {
    FakePersistenceService persistence;
    ManualScheduler scheduler;
    TagStore tags {persistence, scheduler};
    const QStringList palette {QStringLiteral("red"), QStringLiteral("green")};

    bool loadGroupedByTag()
    {
        if (!load())
            return false;
        viewOptions.setOptions({GroupKey::tag, SortKey::name, SortDirection::ascending, 1});
        QMap<QString, QString> tagged;
        for (qsizetype i = 0; i < navigator.items().size(); i += 3)
            tagged.insert(navigator.items().at(i).id(), palette.at(i % 2));
        tags.setAll(tagged);
        navigator.view().setTagContext(
            {[this] { return ViewSelection::tagLookupOf(tags); }, [this] { return palette; }});
        // The file table groups the list to show it, before any key.
        navigator.view().visibleGroups();
        navigator.view().selectOnly(navigator.view().displayItems().at(kFileCount / 2).id());
        return true;
    }

    void step() { navigator.view().selectNextVisible(); }
};

// Down while nothing changes the tags: the grouping is kept between steps.
void BM_CursorMoveTagGrouped(benchmark::State &state)
{
    TagGroupedFixture fixture;
    if (!fixture.loadGroupedByTag())
        state.SkipWithError("the listing lost files");
    for (auto _ : state)
        fixture.step();
    if (!fixture.navigator.view().storedSelectedItemID())
        state.SkipWithError("no cursor");
}

// The first Down after an item was tagged, which groups the list again.
void BM_CursorMoveAfterTagging(benchmark::State &state)
{
    TagGroupedFixture fixture;
    if (!fixture.loadGroupedByTag())
        state.SkipWithError("the listing lost files");
    const QString item = fixture.navigator.items().at(1).id();
    for (auto _ : state) {
        state.PauseTiming();
        QMap<QString, QString> tagged = fixture.tags.all();
        if (!tagged.remove(item))
            tagged.insert(item, QStringLiteral("green"));
        fixture.tags.setAll(tagged);
        state.ResumeTiming();
        fixture.step();
    }
    if (!fixture.navigator.view().storedSelectedItemID())
        state.SkipWithError("no cursor");
}

// Select all in the table, then the mark key.
void BM_MarkAll(benchmark::State &state)
{
    Fixture fixture;
    if (!fixture.load())
        state.SkipWithError("the listing lost files");
    QSet<QString> all;
    for (const FileItem &item : fixture.navigator.view().displayItems())
        all.insert(item.id());
    for (auto _ : state) {
        state.PauseTiming();
        fixture.navigator.view().select(std::nullopt);
        fixture.navigator.view().clearMarks();
        state.ResumeTiming();
        fixture.navigator.view().setSelection(all);
        fixture.navigator.view().toggleMarksForSelection();
    }
    if (fixture.navigator.view().markedItemIDs().size() != kFileCount)
        state.SkipWithError("not everything was marked");
}

void everySortKeyAndDirection(benchmark::internal::Benchmark *benchmark)
{
    for (int key = 0; key < 4; ++key) {
        for (int direction = 0; direction < 2; ++direction)
            benchmark->Args({key, direction});
    }
}

}  // namespace

BENCHMARK(BM_LsLaByName)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LsLaBySize)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LsLaByTime)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LsLaUnsorted)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Reload)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReloadAndShowByName)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Resort)->Apply(everySortKeyAndDirection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterKeystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CursorMove)
    ->Arg(int(GroupKey::none))
    ->Arg(int(GroupKey::kind))
    ->Arg(int(GroupKey::directory))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CursorMoveTagGrouped)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CursorMoveAfterTagging)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkAll)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    // Names sort as for a user with an English locale (the C locale has no
    // numeric collation).
    qputenv("LANG", "en_US.UTF-8");
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    return runBenchmarks(argc, argv);
}
