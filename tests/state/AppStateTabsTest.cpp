/*
 * Tests how AppState manages its tabs: adding, closing, pinning, selecting and reordering them,
 * the panel flags, the session snapshot and opening search hits. The Tabs fixture makes folders a,
 * b and c, with two files in a. threeTabs opens one tab per folder and counts the tabsChanged and
 * activeTabIndexChanged signals. It also records which tab was active when tabsChanged fired, so a
 * case can show that the active tab was already up to date by then. Tab ids come from a sequential
 * source, so tabId(n) names the n-th tab made.
 */
#include "AppStateFixture.h"
#include "support/LabeledRow.h"

namespace {

QUuid tabId(int n)
{
    // Only the last byte carries n; the checks below rely on this matching the id the fixture's
    // sequential source gives the n-th tab.
    return QUuid(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, uchar(n));
}

class Tabs : public AppStateTest {
protected:
    Tabs()
    {
        tree.addFolder("a");
        tree.addFolder("b");
        tree.addFolder("c");
        tree.addFile("a/one.txt");
        tree.addFile("a/two.txt");
    }

    // Tabs at a, b and c (ids 1, 2, 3), the given one active, with signal
    // counters attached.
    void threeTabs(qsizetype active)
    {
        makeState({"a", "b", "c"}, active);
        // Whoever follows the tab list reads the active tab at once (the
        // shell shows its pane, the folder watch follows its folder).
        QObject::connect(state.get(), &AppState::tabsChanged, [this] {
            ++tabChanges;
            // A null QUuid stands for the case of no active tab at the moment the signal fires.
            activeSeenByTabsChanged = state->activeTab() ? state->activeTab()->id() : QUuid();
        });
        QObject::connect(state.get(), &AppState::activeTabIndexChanged,
                         [this] { ++activeChanges; });
    }

    QList<QUuid> ids() const
    {
        QList<QUuid> list;
        for (qsizetype i = 0; i < state->tabCount(); ++i)
            list << state->tab(i).id();
        return list;
    }

    int tabChanges = 0;
    int activeChanges = 0;
    QUuid activeSeenByTabsChanged;
};

TEST_F(Tabs, AddTabOpensTheGivenFolderElseTheActiveOneAndRecordsTheVisit)
{
    threeTabs(0);
    markInActive({"a/one.txt"});
    // With no folder given, the new tab opens at the active tab's folder, is appended at the end
    // and becomes active. The marks in the tab that was left are cleared.
    state->addTab();
    EXPECT_EQ(state->tabCount(), 4);
    EXPECT_EQ(state->activeTabIndex(), 3);
    EXPECT_EQ(state->activeTab()->id(), tabId(4));
    EXPECT_FALSE(state->activeTab()->isPinned());
    EXPECT_EQ(active().currentPath(), tree.path("a"));
    EXPECT_EQ(active().history(), QStringList {tree.path("a")});
    // Listed by whoever shows it, not here.
    EXPECT_TRUE(active().items().isEmpty());
    EXPECT_TRUE(navigatorOf(0).view().markedItemIDs().isEmpty());

    state->addTab(tree.path("c"));
    EXPECT_EQ(active().currentPath(), tree.path("c"));
    // Visits are listed newest first: c from the second addTab, then a from the first.
    EXPECT_EQ(visits.entries(), (QList<VisitHistoryEntry> {{tree.path("c")}, {tree.path("a")}}));
    EXPECT_EQ(tabChanges, 2);
}

TEST_F(Tabs, AddTabWithoutAnActiveTabOpensHome)
{
    // Index 5 is outside the single tab, so there is no active tab and addTab falls back to the
    // tree's root as home.
    makeState({"a"}, /*active=*/5);
    state->addTab();
    EXPECT_EQ(state->activeTabIndex(), 1);
    EXPECT_EQ(active().currentPath(), tree.root());
}

TEST_F(Tabs, AddTabRecordsTheVisitInTheStoreTheStateWasGiven)
{
    makeState({"a"}, 0, otherStores.stores());
    state->addTab(tree.path("b"));
    EXPECT_EQ(active().currentPath(), tree.path("b"));
    // The visit goes into the stores the state was handed, not into the fixture's own store.
    EXPECT_TRUE(visits.entries().isEmpty());
    EXPECT_EQ(otherStores.visits.entries(), QList<VisitHistoryEntry> {{tree.path("b")}});
}

struct CloseCase : LabeledRow {
    qsizetype active;
    qsizetype closed;
    QList<int> remaining;  // tab ids
    // activeAfter is an index; the row names show that the active tab moves to the next one, or to
    // the new last one, when it is closed itself.
    qsizetype activeAfter;
};

class CloseTab
    : public Tabs
    , public testing::WithParamInterface<CloseCase> { };

TEST_P(CloseTab, KeepsTheRightTabActive)
{
    const CloseCase &c = GetParam();
    threeTabs(c.active);
    state->closeTab(c.closed);
    QList<QUuid> expected;
    for (int id : c.remaining)
        expected << tabId(id);
    EXPECT_EQ(ids(), expected);
    EXPECT_EQ(state->activeTabIndex(), c.activeAfter);
    // tabsChanged fires only when a tab is really closed, and activeTabIndexChanged fires only
    // when the index moves, even if the same tab stays active.
    EXPECT_EQ(tabChanges, c.remaining.size() == 3 ? 0 : 1);
    EXPECT_EQ(activeChanges, c.activeAfter == c.active ? 0 : 1);
    if (tabChanges > 0) {
        EXPECT_EQ(activeSeenByTabsChanged, state->activeTab()->id());
    }
    // Closing a tab records no visit.
    EXPECT_TRUE(visits.entries().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CloseTab,
    testing::Values(CloseCase {"beforeTheActiveOne", 1, 0, {2, 3}, 0},
                    CloseCase {"afterTheActiveOne", 1, 2, {1, 2}, 1},
                    CloseCase {"theActiveOneGivesWayToTheNext", 1, 1, {1, 3}, 1},
                    CloseCase {"theActiveLastOneGivesWayToTheNewLast", 2, 2, {1, 2}, 1},
                    CloseCase {"outsideAbove", 1, 3, {1, 2, 3}, 1},
                    CloseCase {"outsideBelow", 1, -1, {1, 2, 3}, 1},
                    CloseCase {"withTheActiveIndexOutside", 7, 0, {2, 3}, 1}),
    rowName);

TEST_F(Tabs, ClosingTheOnlyTabOpensAFreshOneAtHome)
{
    makeState({"a"});
    state->closeTab(0);
    ASSERT_EQ(state->tabCount(), 1);
    EXPECT_EQ(state->activeTabIndex(), 0);
    // The replacement is a brand new tab with id 2, not the closed one reused.
    EXPECT_EQ(state->tab(0).id(), tabId(2));
    EXPECT_FALSE(state->tab(0).isPinned());
    EXPECT_EQ(navigatorOf(0).currentPath(), tree.root());
    EXPECT_TRUE(visits.entries().isEmpty());
}

TEST_F(Tabs, APinnedTabStaysOpenAndRefusesNavigationUntilUnpinned)
{
    threeTabs(0);
    QSignalSpy pinned(&state->tab(1), &BrowserTab::isPinnedChanged);
    state->togglePin(1);
    EXPECT_TRUE(state->tab(1).isPinned());
    EXPECT_TRUE(navigatorOf(1).isNavigationLocked());
    // A pinned tab ignores closeTab, and its navigator refuses to navigate.
    state->closeTab(1);
    EXPECT_EQ(state->tabCount(), 3);
    navigatorOf(1).navigate(tree.path("a"));
    EXPECT_EQ(navigatorOf(1).currentPath(), tree.path("b"));

    state->togglePin(1);
    EXPECT_FALSE(navigatorOf(1).isNavigationLocked());
    EXPECT_EQ(pinned.count(), 2);
    // Out-of-range indexes are ignored, so the pin signal count stays at 2.
    state->togglePin(3);
    state->togglePin(-1);
    EXPECT_EQ(pinned.count(), 2);
    state->closeTab(1);
    EXPECT_EQ(ids(), (QList<QUuid> {tabId(1), tabId(3)}));
}

TEST_F(Tabs, ATabMadePinnedLocksItsNavigatorAndReappliesTheLockOnEveryAssignment)
{
    BrowserTab tab {tabId(9), navigatorAt(tree.path("a")), /*isPinned=*/true};
    EXPECT_TRUE(tab.navigator().isNavigationLocked());
    QSignalSpy pinned(&tab, &BrowserTab::isPinnedChanged);
    tab.navigator().setNavigationLocked(false);
    // Setting the same pin state again reapplies the lock without emitting isPinnedChanged.
    tab.setPinned(true);
    EXPECT_TRUE(tab.navigator().isNavigationLocked());
    EXPECT_EQ(pinned.count(), 0);
}

TEST_F(Tabs, TheTitleIsTheFolderNameOrASlashForTheRoot)
{
    BrowserTab inFolder {tabId(1), navigatorAt(tree.path("a")), false};
    BrowserTab atRoot {tabId(2), navigatorAt("/"), false};
    EXPECT_EQ(inFolder.title(), "a");
    EXPECT_EQ(atRoot.title(), "/");
}

TEST_F(Tabs, SelectTabClampsAndClearsTheMarksOfTheTabLeft)
{
    threeTabs(0);
    markInActive({"a/one.txt"});
    // Selecting the tab that is already active keeps its marks and emits nothing.
    state->selectTab(0);
    EXPECT_EQ(navigatorOf(0).view().markedItemIDs().size(), 1);
    EXPECT_EQ(activeChanges, 0);

    // 7 is clamped to the last index and -1 to the first; leaving tab 0 clears its marks.
    state->selectTab(7);
    EXPECT_EQ(state->activeTabIndex(), 2);
    EXPECT_TRUE(navigatorOf(0).view().markedItemIDs().isEmpty());
    state->selectTab(-1);
    EXPECT_EQ(state->activeTabIndex(), 0);
}

TEST_F(Tabs, NextAndPreviousWrapAround)
{
    threeTabs(2);
    // From the last tab, next wraps to the first and previous wraps back to the last.
    state->selectNextTab();
    EXPECT_EQ(state->activeTabIndex(), 0);
    state->selectPreviousTab();
    EXPECT_EQ(state->activeTabIndex(), 2);
    state->selectPreviousTab();
    EXPECT_EQ(state->activeTabIndex(), 1);
}

TEST_F(Tabs, SelectingWithoutTabsDoesNothing)
{
    // With no tabs, every selection call leaves the index at 0 and the active tab null.
    makeState({}, 0);
    state->selectNextTab();
    state->selectPreviousTab();
    state->selectTab(0);
    EXPECT_EQ(state->activeTabIndex(), 0);
    EXPECT_EQ(state->activeTab(), nullptr);
}

struct MoveCase : LabeledRow {
    int movedId;
    // A gap index from 0 to the tab count: 3 places a tab at the end, and a tab's own gap leaves
    // the order unchanged.
    qsizetype destination;
    QList<int> order;
};

class MoveTab
    : public Tabs
    , public testing::WithParamInterface<MoveCase> { };

TEST_P(MoveTab, ReordersAndTheActiveTabStaysActive)
{
    const MoveCase &c = GetParam();
    threeTabs(1);
    state->moveTab(tabId(c.movedId), c.destination);
    QList<QUuid> expected;
    for (int id : c.order)
        expected << tabId(id);
    EXPECT_EQ(ids(), expected);
    EXPECT_EQ(state->activeTab()->id(), tabId(2));
    // The tab list signal fires only when the order actually changes; moves by an unknown id or to
    // a gap outside the range change nothing.
    EXPECT_EQ(tabChanges, (c.order == QList<int> {1, 2, 3}) ? 0 : 1);
    if (tabChanges > 0) {
        EXPECT_EQ(activeSeenByTabsChanged, tabId(2));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MoveTab,
                         testing::Values(MoveCase {"firstToTheEnd", 1, 3, {2, 3, 1}},
                                         MoveCase {"firstIntoItsOwnGap", 1, 1, {1, 2, 3}},
                                         MoveCase {"lastToTheFront", 3, 0, {3, 1, 2}},
                                         MoveCase {"theActiveOneToTheEnd", 2, 3, {1, 3, 2}},
                                         MoveCase {"unknownId", 9, 0, {1, 2, 3}},
                                         MoveCase {"destinationPastTheEnd", 1, 4, {1, 2, 3}},
                                         MoveCase {"destinationBelowZero", 3, -1, {1, 2, 3}}),
                         rowName);

TEST_F(Tabs, PanelFlagsNotifyOnlyOnChange)
{
    // makeState starts the state with the help panel shown and a thumbnail width of 280, so only
    // the hide and the 300.5 width count as changes.
    makeState({"a"});
    QSignalSpy help(state.get(), &AppState::helpPanelVisibleChanged);
    QSignalSpy width(state.get(), &AppState::thumbnailPanelWidthChanged);
    state->setHelpPanelVisible(true);
    state->setHelpPanelVisible(false);
    state->setThumbnailPanelWidth(280);
    state->setThumbnailPanelWidth(300.5);
    EXPECT_EQ(help.count(), 1);
    EXPECT_EQ(width.count(), 1);
}

TEST_F(Tabs, TheSnapshotKeepsEachTabsPlaceButNotItsSelectionOrMarks)
{
    makeState({"a", "b"}, 1);
    Navigator &first = navigatorOf(0);
    first.navigate(tree.path("b"));
    // After going back, the tab is at a with history {a, b} and the history index on a.
    first.goBack();
    first.reload();
    first.view().select(tree.path("a/two.txt"));
    first.view().toggleMark(tree.path("a/one.txt"));
    first.setFilterQuery("t");
    first.setScrollOffset(42.5);
    state->togglePin(0);
    state->setThumbnailPanelVisible(true);
    // The marks toggled on a/one.txt do not appear in the expected TabState.
    state->setThumbnailPanelWidth(512);  // kept as it is: the views clamp it

    Session expected;
    expected.tabs
        = {TabState {tabId(1),
                     tree.path("a"),
                     {tree.path("a"), tree.path("b")},
                     0,
                     std::nullopt,  // the filter change cleared the cursor
                     42.5,
                     true},
           TabState {tabId(2), tree.path("b"), {tree.path("b")}, 0, std::nullopt, 0, false}};
    expected.activeTabIndex = 1;
    expected.helpPanelVisible = true;
    expected.thumbnailPanelVisible = true;
    expected.thumbnailPanelWidth = 512;
    EXPECT_EQ(state->sessionSnapshot(), expected);

    // Once the cursor is set again, the snapshot picks it up, so the selection is read when the
    // snapshot is taken.
    first.view().select(tree.path("a/two.txt"));
    EXPECT_EQ(state->sessionSnapshot().tabs.at(0).selectedItem, tree.path("a/two.txt"));
}

TEST_F(Tabs, TheSnapshotKeepsAnActiveIndexOutsideTheTabs)
{
    makeState({"a"}, 4);
    // The active index is kept as it is, even though it points past the single tab.
    EXPECT_EQ(state->sessionSnapshot().activeTabIndex, 4);
    EXPECT_EQ(state->sessionSnapshot().schemaVersion, 1);
}

// ---- Opening search hits ----

TEST_F(Tabs, AFileHitOpensItsFolderWithTheCursorOnIt)
{
    makeState({"b"});
    // A file hit opens a new tab at the file's folder, with the cursor stored on the file.
    EXPECT_TRUE(state->openSearchHit({tree.path("a/two.txt"), "two.txt", false}));
    EXPECT_EQ(state->tabCount(), 2);
    EXPECT_EQ(active().currentPath(), tree.path("a"));
    awaitListings();
    EXPECT_EQ(namesOf(active().view().displayItems()), (QStringList {"one.txt", "two.txt"}));
    EXPECT_EQ(active().view().storedSelectedItemID(), tree.path("a/two.txt"));
    // Opening the hit records a visit to the folder, not to the file.
    EXPECT_EQ(visits.entries().value(0).url, tree.path("a"));
}

TEST_F(Tabs, AFolderHitOpensAtItself)
{
    makeState({"b"});
    EXPECT_TRUE(state->openSearchHit({tree.path("a"), "a", true}));
    EXPECT_EQ(active().currentPath(), tree.path("a"));
}

TEST_F(Tabs, AVanishedHitOpensNothing)
{
    makeState({"b"});
    // Hits that no longer exist return false, open no tab and record no visit.
    EXPECT_FALSE(state->openSearchHit({tree.path("a/gone.txt"), "gone.txt", false}));
    EXPECT_FALSE(state->openSearchHit({tree.path("gone"), "gone", true}));
    EXPECT_EQ(state->tabCount(), 1);
    EXPECT_TRUE(visits.entries().isEmpty());
}

TEST_F(Tabs, ADanglingLinkIsStillThereToBeShown)
{
    makeState({"b"});
    // The link points at a path that does not exist, yet the hit still opens with the cursor on
    // the link itself.
    ASSERT_TRUE(QFile::link(tree.path("nowhere"), tree.path("a/link")));
    EXPECT_TRUE(state->openSearchHit({tree.path("a/link"), "link", false}));
    EXPECT_EQ(active().view().storedSelectedItemID(), tree.path("a/link"));
}

}  // namespace
