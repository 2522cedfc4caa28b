// The file search sheet as the user meets it: the real FileSearchPopoverView
// (offscreen) over a FileSearchStore built by the program's wiring, its
// index holding a synthetic home folder of 2,000,000 entries, the program's
// timers and clock. Six-letter queries are typed a letter at a time as key
// events, at a typist's pace; each keystroke is timed from the key event to
// the first paint of the list showing that query's hits, the store's pause
// before it searches included. Then the time to paint 100 rows, and the
// command palette over 30,000 items: a key event to its rows painted.
//
// Budgets: the keystroke median within 15 ms beyond the store's debounce,
// the worst within 50 ms beyond it; the palette within a frame, 16 ms.
//
// Prints one line per figure, "name<TAB>value", times in milliseconds.
// With --palette-only only the palette's figures: the 2,000,000-entry index
// takes most of a run, which slows down work on the palette alone. The smoke
// pass (SmokeRun.h) indexes 20,000 entries and lists 1,000 palette items.

#include "BrowserBenchState.h"
#include "SmokeRun.h"
#include "SyntheticHome.h"
#include "WidgetTiming.h"

#include "platform/watching/VolumeEvents.h"
#include "search/index/IndexEdit.h"
#include "search/store/FileSearchStore.h"
#include "search/store/FileSearchStoreWiring.h"
#include "search/store/SearchFlow.h"
#include "search/store/SearchIndexHandle.h"
#include "services/watching/FreshnessWatching.h"
#include "state/app/SettingsTabStore.h"
#include "views/common/Beeper.h"
#include "views/popovers/CommandPaletteView.h"
#include "views/popovers/FileSearchPopoverView.h"
#include "views/popovers/PopoverList.h"

#include "support/OneRootScope.h"

#include <QApplication>
#include <QCoroTask>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <ctime>
#include <optional>

namespace {

using namespace widgetTiming;
using namespace std::chrono_literals;

const qint64 kEntries = workload<qint64>(2'000'000, 20'000);
const int kPaletteItems = workload(30'000, 1'000);
// Six-letter queries, each a word of the synthetic names.
const QStringList kQueries {"report", "backup", "client", "resume", "layout", "shared"};
// A quick typist: the next letter follows 150 ms after the one before.
constexpr auto kTypingGap = 150ms;
constexpr int kPaintRuns = 20;

class SilentBeeper final : public Beeper {
public:
    void beep() override { }
};

// Lets the event loop run until `until`, as it runs between two key presses.
void runUntil(SteadyClock::time_point until)
{
    if (until <= SteadyClock::now())
        return;  // A timer started with a negative interval would never end.
    QTimer end;
    end.setSingleShot(true);
    end.setTimerType(Qt::PreciseTimer);
    end.start(std::chrono::ceil<std::chrono::milliseconds>(until - SteadyClock::now()));
    waitFor([&] { return !end.isActive(); }, "the pause between two keys");
}

// The file search as the program builds it, its index filled with the
// synthetic home folder before it starts, so that start-up's crawl of an
// empty root finds nothing more and declares the index ready.
struct SearchSheet {
    BrowserBenchState &browser;
    QTemporaryDir data;
    QTemporaryDir emptyRoot;
    OneRootScope scope {emptyRoot.path()};
    VolumeEvents volumes;
    FileSearchStoreWiring wiring {data.filePath(QStringLiteral("search-index.sqlite"))};
    std::unique_ptr<FileSearchStore> store;
    SilentBeeper beeper;
    SettingsTabStore settingsTabs {browser.defaults};
    std::unique_ptr<FileSearchPopoverView> view;

    SearchSheet(BrowserBenchState &browser, const QList<RawEntry> &entries)
        : browser(browser)
    {
        store = wiring.makeStore(scope, volumes, nullptr, browser.scheduler, browser.clock);
        constexpr qsizetype batch = 2000;  // the crawl's batch size
        for (qsizetype at = 0; at < entries.size(); at += batch)
            QCoro::waitFor(store->index().change({IndexEdit::Ingest {entries.mid(at, batch)}}));
        QCoro::waitFor(store->start());
        if (store->buildState() != FileSearchStore::BuildState::ready())
            qFatal("the index is not ready after start-up");

        store->setShowPopover(true);
        view = std::make_unique<FileSearchPopoverView>(
            *store, browser.language,
            FileSearchPopoverView::Services {
                browser.clock, browser.opener, beeper, settingsTabs, {}});
        view->show();
        view->activateWindow();
        if (!QTest::qWaitForWindowActive(view.get()))
            qFatal("the search sheet did not become active");
        waitFor([this] { return view->queryField()->hasFocus(); }, "the query field's focus");
    }

    ~SearchSheet()
    {
        view.reset();
        // The flows end after the store, through answers handed back here.
        const std::weak_ptr<SearchIndexHandle::IndexActor> index = store->index().index();
        store.reset();
        waitFor([&index] { return index.expired(); }, "the search flows to end");
    }

    PopoverList &list() const { return *view->list(); }
    bool idle() const { return store->search().inFlight() == 0; }
    bool shows(const QString &query) const
    {
        return store->query() == query && !store->results().isEmpty()
            && list().rows().count() == store->results().size() && list().isVisible();
    }

    // Empties the field with Escape and lets every pass of the last query
    // end, so that the next query starts from a blank sheet.
    void clear()
    {
        QTest::keyClick(view->queryField(), Qt::Key_Escape);
        waitFor([this] { return store->query().isEmpty() && store->results().isEmpty(); },
                "the cleared results");
        runUntil(SteadyClock::now() + SearchFlow::settleDelay + kTypingGap);
        waitFor([this] { return idle(); }, "the passes to end");
    }
};

// Each letter of each query typed as a key event; from the event to the
// first paint of the list showing that query's hits. A pass whose hits equal
// those shown leaves the rows as they are: they show its answer once it is
// stored.
std::vector<double> typeQueries(SearchSheet &sheet)
{
    PaintWatch watch(sheet.list().viewport());
    std::vector<double> keystrokes;
    for (const QString &query : kQueries) {
        for (qsizetype letters = 1; letters <= query.size(); ++letters) {
            const QString typed = query.left(letters);
            watch.armed = false;
            watch.paintedAt.reset();
            // Armed once the view has taken this query's results, so a paint
            // of the rows of the query before does not count.
            const QMetaObject::Connection arming
                = QObject::connect(sheet.store.get(), &FileSearchStore::resultsChanged,
                                   sheet.view.get(), [&] { watch.armed = sheet.shows(typed); });
            const auto pressed = SteadyClock::now();
            QTest::keyClick(sheet.view->queryField(), typed.back().toLatin1());
            const std::chrono::nanoseconds keystroke = sheet.store->lastKeystrokeStamp();
            const auto answered = [&] { return sheet.store->resultsKeystrokeStamp() == keystroke; };
            waitFor([&] { return watch.paintedAt || (answered() && !watch.armed); },
                    "the rows to show");
            QObject::disconnect(arming);
            if (!sheet.shows(typed))
                qFatal("the sheet does not show the hits of \"%s\"", qPrintable(typed));
            const SteadyClock::time_point shown = watch.paintedAt
                ? *watch.paintedAt
                : SteadyClock::time_point(
                    std::chrono::duration_cast<SteadyClock::duration>(sheet.store->resultsStamp()));
            keystrokes.push_back(
                std::chrono::duration<double, std::milli>(shown - pressed).count());
            runUntil(pressed + kTypingGap);
        }
        sheet.clear();
    }
    return keystrokes;
}

// Paints 100 rows of hits through the list's own delegate, as the list does
// when it scrolls them into view; the median of some runs.
double paintHundredRows(SearchSheet &sheet)
{
    QTest::keyClicks(sheet.view->queryField(), kQueries.first());
    waitFor([&] { return sheet.idle() && sheet.list().rows().count() == SearchFlow::searchLimit; },
            "the second pass's 100 hits");
    PopoverList &list = sheet.list();
    const qreal ratio = list.devicePixelRatioF();
    const int width = list.viewport()->width();
    QImage image(QSize(width, PopoverList::rowHeight * SearchFlow::searchLimit) * ratio,
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    QStyleOptionViewItem option;
    option.initFrom(list.viewport());
    std::vector<double> runs;
    for (int run = 0; run < kPaintRuns; ++run) {
        image.fill(Qt::transparent);
        const auto start = SteadyClock::now();
        QPainter painter(&image);
        for (int row = 0; row < SearchFlow::searchLimit; ++row) {
            option.rect = QRect(0, row * PopoverList::rowHeight, width, PopoverList::rowHeight);
            list.itemDelegate()->paint(&painter, option, list.rows().index(row));
        }
        painter.end();
        runs.push_back(msSince(start));
    }
    sheet.clear();
    return median(runs);
}

// The palette over 30,000 items (the catalogue's commands, the visited
// folders and bookmarks making up the rest); each letter of each query as a
// key event, to its rows painted. The worst keystroke, as the clock on the
// wall and as the processor time the GUI thread spent on it (the two part
// on a busy machine, where the thread waits for a processor).
struct PaletteFigures {
    double keystrokeMs;
    double processorMs;
};

PaletteFigures paletteKeystroke(BrowserBenchState &browser, const QList<RawEntry> &entries)
{
    QList<Bookmark> bookmarks;
    for (qsizetype at = 0; bookmarks.size() < kPaletteItems && at < entries.size(); ++at) {
        if (entries.at(at).isDirectory)
            bookmarks.append({browser.uuids.make(), entries.at(at).url, browser.clock.now()});
    }
    browser.bookmarks.replaceAll(bookmarks);
    // Written now, as they were long before a user opens the palette: the
    // store's pending save would otherwise encode 30,000 bookmarks in the
    // middle of some keystroke.
    browser.bookmarks.saveNow();
    browser.palette->present();
    if (browser.palette->itemCount() < kPaletteItems)
        qFatal("the palette lists %lld items", qlonglong(browser.palette->itemCount()));

    CommandPaletteView palette(*browser.palette, {}, browser.language);
    palette.show();
    palette.activateWindow();
    if (!QTest::qWaitForWindowActive(&palette))
        qFatal("the palette did not become active");
    waitFor([&] { return palette.queryField()->hasFocus(); }, "the palette's focus");

    std::vector<double> keystrokes;
    std::vector<double> processorTimes;
    for (const QString &query : kQueries) {
        for (const QChar letter : query) {
            const double processorBefore = threadProcessorMs();
            keystrokes.push_back(
                timed([&] { QTest::keyClick(palette.queryField(), letter.toLatin1()); }));
            processorTimes.push_back(threadProcessorMs() - processorBefore);
        }
        if (browser.palette->itemCount() == 0)
            qFatal("the palette found nothing for \"%s\"", qPrintable(query));
        palette.queryField()->clear();
        browser.palette->setQuery(QString());
        QCoreApplication::processEvents();
    }
    return {worst(keystrokes), worst(processorTimes)};
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool paletteOnly = QCoreApplication::arguments().contains("--palette-only");

    const SyntheticHome home(kEntries, /*seed=*/7);
    const QTemporaryDir folder;
    BrowserBenchState browser(folder.path());
    if (!paletteOnly) {
        SearchSheet sheet(browser, home.entries());
        printCount("entries", home.entries().size());
        print("debounce_ms", double(SearchFlow::debounce.count()));
        const std::vector<double> keystrokes = typeQueries(sheet);
        print("keystroke_median_ms", median(keystrokes));
        print("keystroke_worst_ms", worst(keystrokes));
        print("paint_rows_ms", paintHundredRows(sheet));
    }
    const PaletteFigures palette = paletteKeystroke(browser, home.entries());
    print("palette_keystroke_ms", palette.keystrokeMs);
    print("palette_keystroke_cpu_ms", palette.processorMs);
    return 0;
}
