// The window shell: its minimum sizes, the pane that follows the active tab,
// the folder watch, the session save and the panels.

#include "ShellFixture.h"

#include "model/keys/KeyBinding.h"
#include "model/lists/Session.h"
#include "state/app/ActiveFolderWatch.h"
#include "state/app/BrowserTab.h"
#include "support/LabeledRow.h"
#include "views/browser/ThumbnailPanelView.h"
#include "views/shell/HelpPanelView.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>

#include <cmath>
#include <limits>

namespace {

using namespace std::chrono_literals;

// One panel layout to check: whether the help and thumbnail panels are shown, the stored thumbnail
// width, and the minimum shell width expected for them. The minimum height is 480 in every row.
struct MinimumCase : LabeledRow {
    bool help;
    bool thumbnail;
    double thumbnailWidth;
    int width;
};

class ShellMinimumSizeTest
    : public ShellTest
    , public testing::WithParamInterface<MinimumCase> { };

TEST_P(ShellMinimumSizeTest, LeavesThePaneItsWidthBesideThePanelsShown)
{
    const MinimumCase c = GetParam();
    makeShell();
    state->setHelpPanelVisible(c.help);
    state->setThumbnailPanelWidth(c.thumbnailWidth);
    state->setThumbnailPanelVisible(c.thumbnail);
    EXPECT_EQ(shell->minimumSize(), QSize(c.width, 480));
    EXPECT_EQ(shell->helpPanel().isVisibleTo(shell.get()), c.help);
    EXPECT_EQ(shell->thumbnailPanel().isVisibleTo(shell.get()), c.thumbnail);
}

// Each shown panel adds to the pane's 720. Help adds 261 (981 − 720). The thumbnail panel adds its
// width plus one: 280 gives 281 (1001), and 440 gives 441 (1161). With both shown, the sum is 720
// + 261 + 281 = 1262.
INSTANTIATE_TEST_SUITE_P(Panels, ShellMinimumSizeTest,
                         testing::Values(MinimumCase {{"none"}, false, false, 280, 720},
                                         MinimumCase {{"help"}, true, false, 280, 981},
                                         MinimumCase {{"thumbnail"}, false, true, 280, 1001},
                                         MinimumCase {{"both"}, true, true, 280, 1262},
                                         MinimumCase {{"wideThumbnail"}, false, true, 440, 1161}),
                         rowName);

// A drag to `dragged` should leave `stored` as the state's thumbnail width.
struct WidthCase : LabeledRow {
    double dragged;
    double stored;
};

class ShellThumbnailWidthTest
    : public ShellTest
    , public testing::WithParamInterface<WidthCase> { };

TEST_P(ShellThumbnailWidthTest, ClampsTheDraggedWidth)
{
    makeShell();
    shell->resizeThumbnailPanel(GetParam().dragged);
    EXPECT_EQ(state->thumbnailPanelWidth(), GetParam().stored);
}

// Drags are clamped to 200–440, so 100 becomes 200, 500 becomes 440 and 300 is kept. An infinite
// or NaN drag leaves the width at 280.
INSTANTIATE_TEST_SUITE_P(
    Widths, ShellThumbnailWidthTest,
    testing::Values(WidthCase {{"infinite"}, std::numeric_limits<double>::infinity(), 280},
                    WidthCase {{"notANumber"}, std::nan(""), 280}, WidthCase {{"narrow"}, 100, 200},
                    WidthCase {{"wide"}, 500, 440}, WidthCase {{"inside"}, 300, 300}),
    rowName);

// A slack of −560 follows from the 280 thumbnail width, and resizing to that same 280 emits no
// `thumbnailPanelWidthChanged`.
TEST_F(ShellTest, TheCurrentWidthIsStoredWithoutNotifyingAndTheSlackStartsBelowZero)
{
    makeShell();
    EXPECT_EQ(shell->listSlack(), -560);
    QSignalSpy widths(state.get(), &AppState::thumbnailPanelWidthChanged);
    shell->resizeThumbnailPanel(280);
    EXPECT_EQ(widths.count(), 0);
}

// Switching tabs replaces the pane with a new one bound to that tab's navigator, and the old pane
// is destroyed. The window title tracks the active tab's current folder.
TEST_F(ShellTest, EachActiveTabGetsAPaneOfItsOwnAndTheTitleFollowsItsFolder)
{
    makeShell({QStringLiteral("alpha"), QStringLiteral("beta")});
    QSignalSpy titles(shell.get(), &AppShellView::titleChanged);
    ASSERT_NE(shell->pane(), nullptr);
    EXPECT_EQ(&shell->pane()->navigator(), &state->tab(0).navigator());
    EXPECT_EQ(shell->title(), QStringLiteral("alpha"));
    // A `QPointer` nulls itself when the old pane is destroyed, which is what the wait below
    // observes.
    const QPointer<ContentView> first = shell->pane();

    state->selectTab(1);
    EXPECT_EQ(&shell->pane()->navigator(), &state->tab(1).navigator());
    EXPECT_NE(shell->pane(), first.data());
    // The old pane is not gone at once, so the test waits up to 5000 ms for its destruction.
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 5000));
    ASSERT_FALSE(titles.isEmpty());
    EXPECT_EQ(titles.last().at(0).toString(), QStringLiteral("beta"));

    state->activeTab()->navigator().navigate(path(QString()));
    EXPECT_EQ(titles.last().at(0).toString(), QDir(path(QString())).dirName());
    EXPECT_FALSE(shell->noTabPlaceholder()->isVisibleTo(shell.get()));
}

TEST_F(ShellTest, TheThumbnailPanelShowsTheActiveTabAtTheStoredWidth)
{
    makeShell({QStringLiteral("alpha"), QStringLiteral("beta")});
    EXPECT_EQ(shell->thumbnailPanel().navigator(), &state->tab(0).navigator());
    state->selectTab(1);
    EXPECT_EQ(shell->thumbnailPanel().navigator(), &state->tab(1).navigator());
    state->setThumbnailPanelVisible(true);
    state->setThumbnailPanelWidth(320);
    EXPECT_EQ(shell->thumbnailPanel().width(), 320);
}

// The watch holds just one folder: the active tab's current one. It moves both on a tab switch and
// on navigation within the tab.
TEST_F(ShellTest, TheWatchFollowsTheActiveTabAndItsFolder)
{
    makeShell({QStringLiteral("alpha"), QStringLiteral("beta")});
    EXPECT_EQ(watched(), QStringList {path(QStringLiteral("alpha"))});
    state->selectTab(1);
    EXPECT_EQ(watched(), QStringList {path(QStringLiteral("beta"))});
    state->activeTab()->navigator().navigate(path(QString()));
    EXPECT_EQ(watched(), QStringList {path(QString())});
}

// Trace: the change fires at 0 ms, nothing has reloaded at 50 ms, and the reload is under way by
// 150 ms. The debounce therefore lies between 50 and 150 ms. The load itself finishes
// asynchronously, hence the wait.
TEST_F(ShellTest, AChangeInTheWatchedFolderReloadsItAfterTheDebounce)
{
    makeShell({QStringLiteral("alpha")});
    Navigator &alpha = state->tab(0).navigator();
    tree.add({{"alpha/new.txt", "n"}});
    directories.fire(path(QStringLiteral("alpha")));
    scheduler.advance(50ms);
    EXPECT_TRUE(alpha.items().isEmpty());
    scheduler.advance(100ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return alpha.items().size() == 1; }, 5000));
}

// Going inactive empties the watch. On return, a current folder that no longer exists sends the
// navigator to its parent, which is then watched and loaded without error.
TEST_F(ShellTest, TheBackgroundStopsTheWatchAndAFolderDeletedMeanwhileGivesWayToItsParent)
{
    makeShell({QStringLiteral("alpha")});
    shell->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_TRUE(watched().isEmpty());

    ASSERT_TRUE(QDir(path(QStringLiteral("alpha"))).removeRecursively());
    shell->applicationStateChanged(Qt::ApplicationActive);
    Navigator &navigator = state->tab(0).navigator();
    EXPECT_EQ(navigator.currentPath(), path(QString()));
    EXPECT_EQ(watched(), QStringList {path(QString())});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return navigator.items().size() == 4 && !navigator.loadError(); }, 5000));
}

// Pinning keeps the tab on its deleted folder. Nothing is watched, and the load reports an error
// instead of moving up.
TEST_F(ShellTest, APinnedTabStaysOnItsDeletedFolder)
{
    makeShell({QStringLiteral("alpha")});
    state->togglePin(0);
    shell->applicationStateChanged(Qt::ApplicationInactive);
    ASSERT_TRUE(QDir(path(QStringLiteral("alpha"))).removeRecursively());
    shell->applicationStateChanged(Qt::ApplicationActive);
    Navigator &navigator = state->tab(0).navigator();
    EXPECT_EQ(navigator.currentPath(), path(QStringLiteral("alpha")));
    EXPECT_TRUE(watched().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigator.loadError().has_value(); }, 5000));
}

// A separate watch is given a predicate that answers false for every path. After navigating to
// "/", the path stays "/" and the watch holds no folder.
TEST_F(ShellTest, TheRootFolderHasNoParentToGoTo)
{
    makeShell();
    ActiveFolderWatch watch(*state, directories, scheduler, [](const QString &) { return false; });
    state->tab(0).navigator().navigate(QStringLiteral("/"));
    EXPECT_EQ(state->tab(0).navigator().currentPath(), QStringLiteral("/"));
    EXPECT_FALSE(watch.watchedFolder().has_value());
}

// Timeline after the first 1 s: changes at 1000, 1200 and 1400 ms. The file is still missing at
// 1800 ms and present at 1900 ms, holding all three changes.
TEST_F(ShellTest, ABurstOfChangesWritesTheSessionOnceWithTheLastSnapshot)
{
    makeShell({QStringLiteral("alpha"), QStringLiteral("beta")});
    scheduler.advance(1s);
    EXPECT_EQ(dataFile(QStringLiteral("session.json")), "missing");  // the first value is not saved

    state->selectTab(1);
    scheduler.advance(200ms);
    state->setThumbnailPanelVisible(true);
    scheduler.advance(200ms);
    state->setHelpPanelVisible(false);
    scheduler.advance(400ms);
    EXPECT_EQ(dataFile(QStringLiteral("session.json")), "missing");
    scheduler.advance(100ms);

    const QJsonObject saved
        = QJsonDocument::fromJson(dataFile(QStringLiteral("session.json"))).object();
    EXPECT_EQ(saved.value(QStringLiteral("activeTabIndex")).toInt(), 1);
    EXPECT_TRUE(saved.value(QStringLiteral("thumbnailPanelVisible")).toBool());
    EXPECT_FALSE(saved.value(QStringLiteral("helpPanelVisible")).toBool(true));
}

// Tab 1 is not the active tab, yet its navigation still reaches the file after 1 s. The check
// looks for a quoted value ending in ROOT.
TEST_F(ShellTest, AFolderChangeInAnyTabIsSaved)
{
    makeShell({QStringLiteral("alpha"), QStringLiteral("beta")});
    state->tab(1).navigator().navigate(path(QString()));
    scheduler.advance(1s);
    EXPECT_TRUE(dataFile(QStringLiteral("session.json")).contains("ROOT\""));
}

// The help panel's rows pair a key with a label key. A binding added in settings appears with no
// other step.
TEST_F(ShellTest, TheHelpPanelShowsANewKeyAtOnce)
{
    makeShell();
    settings.setKeyBinding(QStringLiteral("p"), KeyBinding::Command::goToParent);
    bool found = false;
    for (const auto &[key, label] : shell->helpPanel().rows()) {
        if (label == QLatin1String("nav.goToParent")) {
            EXPECT_EQ(key, QStringLiteral("p"));
            found = true;
        }
    }
    EXPECT_TRUE(found);
}

}  // namespace
