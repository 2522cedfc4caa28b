// The file search sheet over a real store that crawls a temporary tree,
// follows it with the real watcher and searches it as the user types; time
// moves only when the test says so.

#include "PopoverFixture.h"

#include "platform/watching/VolumeEvents.h"
#include "search/store/FileSearchStore.h"
#include "search/store/FileSearchStoreWiring.h"
#include "search/store/IndexScopeSource.h"
#include "search/store/SearchFlow.h"
#include "search/store/SearchHitOpening.h"
#include "services/logging/Log.h"
#include "services/watching/FreshnessWatching.h"
#include "state/app/SettingsTabStore.h"
#include "support/OneRootScope.h"
#include "support/RecordingSystemLog.h"
#include "support/StoreTeardown.h"
#include "support/TestTime.h"
#include "views/popovers/FileSearchPopoverView.h"

#include <QCoroTask>
#include <QDir>
#include <QRegularExpression>
#include <QToolButton>

namespace {

using namespace std::chrono_literals;

// Opens a confirmed hit in the browser state, as the window does.
class StateHitOpening final : public SearchHitOpening {
public:
    // Keeps a reference to the fixture's pointer. `opening` is built while the pointer is still
    // null and follows it once open() sets `window`.
    explicit StateHitOpening(AppState *&state)
        : m_state(state)
    { }
    // Forwards the hit to the state and returns its answer as the coroutine's result.
    QCoro::Task<bool> openSearchHit(SearchHit hit) override
    {
        co_return m_state->openSearchHit(hit);
    }

private:
    AppState *&m_state;
};

class FileSearchPopover : public PopoverTest {
protected:
    // One test clock, passed twice at makeStore, so the store's timing moves only on advance().
    TestTime time;
    OneRootScope scope {tree.root()};  // the temporary tree is the whole index
    VolumeEvents volumes;
    // Null until open() or the building test sets it from the state.
    AppState *window = nullptr;
    StateHitOpening opening {window};
    // The index lives as a file in the fixture's data folder.
    FileSearchStoreWiring wiring {dataFolder.path("search-index.sqlite")};
    std::unique_ptr<FileSearchStore> store;
    SettingsTabStore settingsTabs {defaults};
    // Counts calls of the view's settings callback.
    int settingsOpened = 0;
    std::unique_ptr<FileSearchPopoverView> view;

    // Passes still running are waited out before teardown. The view is destroyed before the store
    // it was built over, and the helper reports false if any of the store's flows never ended.
    ~FileSearchPopover() override
    {
        // Passes still on the index read the clock from its worker.
        if (store)
            waitUntil([this] { return store->search().inFlight() == 0; });
        view.reset();
        EXPECT_TRUE(destroyStoreAndLetFlowsEnd(store))
            << "a flow of the destroyed store never ended";
    }

    // The tree holds these files (a name ending in "/" makes a folder); the
    // store indexes it, then the sheet opens.
    void open(const std::vector<TempTree::Entry> &entries)
    {
        // The index is fully built (start awaited) before the flag goes up. The building test
        // notes that with the sheet up, the crawl would pause for typing on the test clock.
        tree.add(entries);
        makeState({""});
        // Set before the store is made, so a confirmed hit opens in this state.
        window = state.get();
        store = wiring.makeStore(scope, volumes, &opening, time, time);
        QCoro::waitFor(store->start());
        store->setShowPopover(true);
        showView();
    }

    void showView()
    {
        // The clock, opener, beeper and settings tabs are the fixture's own. The callback only
        // counts, so the settings tests can see it ran once.
        view = std::make_unique<FileSearchPopoverView>(
            *store, language,
            FileSearchPopoverView::Services {time, opener, beeper, settingsTabs,
                                             [this] { ++settingsOpened; }});
        showAndFocus(*view, view->queryField());
    }

    template<typename Done>
    static bool waitUntil(Done done)
    {
        // A generous real-time limit in milliseconds; the index work is not driven by the test
        // clock.
        return QTest::qWaitFor(done, 20'000);
    }

    // Types `text` into the field and lets the quick pass run.
    void search(const QString &text)
    {
        type(text);
        settle();
    }
    // Lets the pending pauses run out and the passes come back.
    void settle()
    {
        // The clock is advanced in two steps with a wait after each. A pass that starts only once
        // the first has returned also has its pause run out before the test reads the rows.
        time.advance(SearchFlow::debounce + SearchFlow::settleDelay);
        ASSERT_TRUE(waitUntil([this] { return store->search().inFlight() == 0; }));
        time.advance(SearchFlow::settleDelay);
        ASSERT_TRUE(waitUntil([this] { return store->search().inFlight() == 0; }));
    }

    QStringList rows() const { return rowTitles(*view->list()); }
    QString highlighted() const { return highlightedTitle(*view->list()); }
};

TEST_F(FileSearchPopover, ArrowsWrapOverTheHits)
{
    open({{"report-a.txt", ""}, {"report-b.txt", ""}, {"report-c.txt", ""}});
    search("report");
    ASSERT_EQ(rows().size(), 3);
    EXPECT_EQ(highlighted(), rows().first());  // new results select the first
    press(Qt::Key_Up);
    EXPECT_EQ(highlighted(), rows().last());
    press(Qt::Key_Down);
    EXPECT_EQ(highlighted(), rows().first());
    // Three hits, 40 pixels each, over a fixed 135.
    EXPECT_EQ(view->height(), 135 + 3 * 40);
}

TEST_F(FileSearchPopover, ASheetOpenedOverEarlierHitsSelectsNothingUntilAKey)
{
    open({{"report-a.txt", ""}, {"report-b.txt", ""}});
    search("report");
    view.reset();
    showView();
    // Reopened over the same store, the sheet shows the old query and rows but selects nothing.
    // Return therefore opens no tab, and Up from no selection goes to the last row.
    EXPECT_EQ(view->queryField()->text(), "report");
    EXPECT_EQ(rows().size(), 2);
    EXPECT_EQ(view->selectedID(), std::nullopt);
    press(Qt::Key_Return);
    EXPECT_EQ(state->tabCount(), 1);
    press(Qt::Key_Up);
    EXPECT_EQ(highlighted(), rows().last());
}

TEST_F(FileSearchPopover, ReturnOpensTheHitInANewTabAndCloses)
{
    open({{"docs/plan-x.md", "x"}});
    search("plan-x");
    ASSERT_EQ(rows(), QStringList {"plan-x.md"});
    press(Qt::Key_Return);
    // Opening is a coroutine, so the test waits until the flag drops. The new tab shows the
    // containing folder with the file selected.
    ASSERT_TRUE(waitUntil([this] { return !store->showPopover(); }));
    EXPECT_EQ(state->tabCount(), 2);
    EXPECT_EQ(active().currentPath(), tree.path("docs"));
    EXPECT_EQ(active().view().storedSelectedItemID(), tree.path("docs/plan-x.md"));
}

TEST_F(FileSearchPopover, CtrlReturnOpensTheHitInItsApplicationAndCloses)
{
    open({{"docs/plan-x.md", "x"}});
    search("plan-x");
    press(Qt::Key_Return, Qt::ControlModifier);
    // The opener records the file's path, and no tab is added.
    EXPECT_EQ(opener.opened, QStringList {tree.path("docs/plan-x.md")});
    EXPECT_FALSE(store->showPopover());
    EXPECT_EQ(state->tabCount(), 1);
}

TEST_F(FileSearchPopover, ReturnOnAHitThatHasGoneBeepsAndDropsIt)
{
    open({{"gone-1.txt", ""}, {"gone-2.txt", ""}});
    search("gone-");
    ASSERT_EQ(rows().size(), 2);
    const QString first = rows().first();
    // The file is removed after the search, so the hit is still listed when Return is pressed.
    QFile::remove(tree.path(first));
    press(Qt::Key_Return);
    // The check runs asynchronously, so the test waits for the single beep. The sheet stays open,
    // the stale row is dropped, and the remaining row is selected.
    ASSERT_TRUE(waitUntil([this] { return beeper.beeps == 1; }));
    EXPECT_TRUE(store->showPopover());
    EXPECT_EQ(rows().size(), 1);
    EXPECT_NE(rows().first(), first);
    EXPECT_EQ(highlighted(), rows().first());
}

TEST_F(FileSearchPopover, AClickSelectsWithoutOpening)
{
    open({{"pick-a.txt", ""}, {"pick-b.txt", ""}});
    search("pick-");
    QTest::mouseClick(view->list()->viewport(), Qt::LeftButton, {},
                      view->list()->visualRect(view->list()->rows().index(1)).center());
    EXPECT_EQ(highlighted(), rows().at(1));
    EXPECT_TRUE(store->showPopover());
    EXPECT_EQ(state->tabCount(), 1);
}

TEST_F(FileSearchPopover, EscapeEmptiesTheFieldThenCloses)
{
    open({{"a.txt", ""}});
    search("a.t");
    press(Qt::Key_Escape);
    EXPECT_EQ(view->queryField()->text(), "");
    // Escape clears the store's query as well as the field.
    EXPECT_EQ(store->query(), "");
    EXPECT_TRUE(store->showPopover());
    press(Qt::Key_Escape);
    EXPECT_FALSE(store->showPopover());
}

TEST_F(FileSearchPopover, CtrlCommaOpensTheSearchSettings)
{
    open({{"a.txt", ""}});
    type(",");
    EXPECT_EQ(view->queryField()->text(), ",");  // a plain comma is typing
    EXPECT_EQ(settingsOpened, 0);
    press(Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_EQ(settingsTabs.selectedTab(), FileSearchPopoverView::searchSettingsTab);
    EXPECT_FALSE(store->showPopover());
    EXPECT_EQ(settingsOpened, 1);
}

TEST_F(FileSearchPopover, TheGearOpensTheSearchSettings)
{
    open({{"a.txt", ""}});
    EXPECT_EQ(view->settingsButton()->toolTip(), "search.hint.settings");
    view->settingsButton()->click();
    EXPECT_EQ(settingsTabs.selectedTab(), FileSearchPopoverView::searchSettingsTab);
    EXPECT_FALSE(store->showPopover());
    EXPECT_EQ(settingsOpened, 1);
}

TEST_F(FileSearchPopover, NoMatchAndEmptyStates)
{
    open({{"a.txt", ""}});
    EXPECT_EQ(hintTexts(*view->frame().hintBar),
              (QStringList {"↑↓ search.hint.move", "Enter search.hint.open",
                            "Ctrl+Enter search.hint.openApp", "Ctrl+, search.hint.settings",
                            "Esc search.hint.close"}));
    // The empty query and "no match" both give 331, so the sheet keeps its height when the hits
    // vanish.
    EXPECT_EQ(view->height(), 331);
    EXPECT_FALSE(view->stateLine()->isVisible());  // empty query, index ready
    search("#none#");
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_TRUE(view->stateLine()->isVisible());
    EXPECT_EQ(view->stateLine()->text(), "search.noMatch");
    EXPECT_FALSE(view->showsBuildingIndicator());
    EXPECT_EQ(view->height(), 331);
}

TEST_F(FileSearchPopover, TheBuildingLineShowsWhileTheIndexIsBuilt)
{
    tree.add({{"a.txt", ""}});
    makeState({""});
    window = state.get();
    store = wiring.makeStore(scope, volumes, &opening, time, time);
    // The flag stays down: with the sheet up, the crawl would pause for
    // typing on the test's clock.
    showView();
    QStringList seen;
    QObject::connect(store.get(), &FileSearchStore::buildStateChanged,
                     [&](const FileSearchStore::BuildState &state) {
                         // Each building state is logged as the line's text when the indicator
                         // shows, or "-" when it does not.
                         if (state.kind == FileSearchStore::BuildState::Kind::building)
                             seen << (view->showsBuildingIndicator() ? view->stateLine()->text()
                                                                     : QStringLiteral("-"));
                     });
    QCoro::waitFor(store->start());
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.first(), "search.building");
    // The first building state already showed the line, and once start() completes the indicator
    // is off.
    EXPECT_FALSE(view->showsBuildingIndicator());
}

struct HeightCase : LabeledRow {
    int hits;
    int height;
};

class FileSearchPopoverHeight
    : public FileSearchPopover
    , public testing::WithParamInterface<HeightCase> { };

TEST_P(FileSearchPopoverHeight, FollowsTheHitCount)
{
    std::vector<TempTree::Entry> files;
    // The byte arrays live in `names` for the whole test, so the pointers the entries take from
    // constData stay valid while open() uses them.
    std::vector<QByteArray> names;
    for (int i = 0; i < GetParam().hits; ++i)
        names.push_back(QStringLiteral("many-%1.txt").arg(i, 3, 10, QLatin1Char('0')).toUtf8());
    for (const QByteArray &name : names)
        files.push_back({name.constData(), ""});
    open(files);
    search("many-");
    EXPECT_EQ(view->height(), GetParam().height);
}

// Worked numbers: 175 = 135 + 40 for one hit, 615 = 135 + 12 × 40 for twelve. A hundred hits also
// give 615, so the sheet grows to twelve rows and then stops.
INSTANTIATE_TEST_SUITE_P(Hits, FileSearchPopoverHeight,
                         testing::Values(HeightCase {{"one"}, 1, 175},
                                         HeightCase {{"twelve"}, 12, 615},
                                         HeightCase {{"hundred"}, 100, 615}),
                         rowName);

TEST_F(FileSearchPopover, TheSelectionFollowsItsPathAcrossARefresh)
{
    open({{"keep-b.txt", ""}, {"keep-c.txt", ""}});
    search("keep-");
    // Up wraps to the last hit, which is not at index 0.
    press(Qt::Key_Up);
    const QString selected = highlighted();
    // A file the watcher reports makes the store search again, unasked.
    tree.add({{"keep-a.txt", ""}});
    ASSERT_TRUE(waitUntil([this] {
        // Each poll moves the clock past the watcher's refresh pause until the new file is listed.
        // The selection must then name the same path even if its row moved.
        time.advance(SearchFlow::freshnessRefreshDebounce);
        return rows().size() == 3;
    }));
    EXPECT_EQ(highlighted(), selected);
}

TEST_F(FileSearchPopover, TheLatencyLineIsADebugLine)
{
    RecordingSystemLog quiet;
    std::optional<LogDestinationOverride> destination;
    // While this destination drops debug lines, no line of the search may mention the query text.
    destination.emplace(quiet, DebugLines::dropped);
    open({{"trace-a.txt", ""}, {"trace-b.txt", ""}});
    search("trace-a");
    for (const SystemLogEntry &entry : quiet.entries())
        EXPECT_FALSE(entry.text.contains("trace")) << entry.text.toStdString();

    RecordingSystemLog debug;
    // emplace destroys the first override before installing one that writes debug lines.
    destination.emplace(debug, DebugLines::written);
    // The backspace makes the query "trace-", which matches both files, so the line reports
    // displayed=2. It must end with an end-to-end time given to three decimals.
    press(Qt::Key_Backspace);
    settle();
    const QStringList lines = debug.messages("Search").filter(QRegularExpression("^displayed="));
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.first().startsWith("displayed=2 q=\"trace-\" state=rows prop="))
        << lines.first().toStdString();
    EXPECT_TRUE(lines.first().contains(QRegularExpression("e2e=\\d+\\.\\d{3}ms$")))
        << lines.first().toStdString();
}

}  // namespace
