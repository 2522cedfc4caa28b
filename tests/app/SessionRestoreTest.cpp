// Rebuilding the window from "session.json" at start-up.

#include "app/SessionRestore.h"
#include "state/AppStateFixture.h"

#include <limits>

namespace {

class SessionRestoreTest : public AppStateTest {
protected:
    // Restores against the fixture's tree: its root serves as the home folder, and each tab's
    // navigator comes from navigatorAt for its folder.
    std::unique_ptr<AppState> restore(const std::optional<Session> &session)
    {
        return SessionRestore::restore(
            session,
            {tree.root(), [this](const QString &folder) { return navigatorAt(folder); }, fs.service,
             tabIds, allStores()});
    }

    // A tab as if just opened at `folder`: a fresh id, a history holding only that folder, and the
    // cursor on it.
    TabState tabAt(const QString &folder)
    {
        TabState tab;
        tab.id = tabIds.make();
        tab.currentPath = folder;
        tab.history = {folder};
        tab.historyIndex = 0;
        return tab;
    }
};

// With no session at all, restore falls back to defaults: one tab at home, help shown, thumbnails
// hidden at width 280.
TEST_F(SessionRestoreTest, NoSessionGivesOneHomeTabWithHelpShown)
{
    const auto restored = restore(std::nullopt);
    ASSERT_EQ(restored->tabCount(), 1);
    EXPECT_EQ(restored->activeTab()->navigator().currentPath(), tree.root());
    EXPECT_EQ(restored->activeTab()->navigator().history(), QStringList {tree.root()});
    EXPECT_TRUE(restored->isHelpPanelVisible());
    EXPECT_FALSE(restored->isThumbnailPanelVisible());
    EXPECT_EQ(restored->thumbnailPanelWidth(), 280);
}

// A session without tabs still gets one home tab, but its panel settings are kept; a stored width
// of 500 comes back clamped to 440.
TEST_F(SessionRestoreTest, EmptyTabListKeepsTheSessionsPanels)
{
    Session session;
    session.helpPanelVisible = false;
    session.thumbnailPanelVisible = true;
    session.thumbnailPanelWidth = 500;
    const auto restored = restore(session);
    ASSERT_EQ(restored->tabCount(), 1);
    EXPECT_EQ(restored->activeTab()->navigator().currentPath(), tree.root());
    EXPECT_FALSE(restored->isHelpPanelVisible());
    EXPECT_TRUE(restored->isThumbnailPanelVisible());
    EXPECT_EQ(restored->thumbnailPanelWidth(), 440);
}

struct WidthCase {
    double stored;
    double restored;
};

// The width is clamped to 200..440 (100 gives 200, 500 gives 440, 300 stays), and infinities or
// NaN give the default 280.
class ThumbnailWidthTest : public testing::TestWithParam<WidthCase> { };

TEST_P(ThumbnailWidthTest, IsClampedOrDefaulted)
{
    EXPECT_EQ(SessionRestore::clampedThumbnailWidth(GetParam().stored), GetParam().restored);
}

INSTANTIATE_TEST_SUITE_P(
    Widths, ThumbnailWidthTest,
    testing::Values(WidthCase {100, 200}, WidthCase {500, 440}, WidthCase {300, 300},
                    WidthCase {std::numeric_limits<double>::infinity(), 280},
                    WidthCase {-std::numeric_limits<double>::infinity(), 280},
                    WidthCase {std::numeric_limits<double>::quiet_NaN(), 280}));

// The stored index is a 64-bit count read from the session, while the restored one is a tab index.
struct ActiveCase {
    qint64 stored;
    qsizetype restored;
};

class ActiveIndexTest
    : public SessionRestoreTest
    , public testing::WithParamInterface<ActiveCase> { };

TEST_P(ActiveIndexTest, IsClampedToTheTabs)
{
    tree.add({{"a/", ""}, {"b/", ""}, {"c/", ""}});
    Session session;
    session.tabs = {tabAt(tree.path("a")), tabAt(tree.path("b")), tabAt(tree.path("c"))};
    session.activeTabIndex = GetParam().stored;
    EXPECT_EQ(restore(session)->activeTabIndex(), GetParam().restored);
}

// With three tabs, 7 clamps to the last index 2, -1 clamps to 0, and 1 is kept.
INSTANTIATE_TEST_SUITE_P(Indexes, ActiveIndexTest,
                         testing::Values(ActiveCase {7, 2}, ActiveCase {-1, 0}, ActiveCase {1, 1}));

TEST_F(SessionRestoreTest, TabsComeBackWithHistoryCursorScrollAndPin)
{
    tree.add({{"a/inner/", ""}, {"b/", ""}, {"a/note.txt", "x"}});
    TabState first = tabAt(tree.path("a"));
    first.history = {tree.path("b"), tree.path("a"), tree.path("a/inner")};
    // A cursor of 9 over three history entries is clamped to the last, index 2.
    first.historyIndex = 9;
    first.selectedItem = tree.path("a/note.txt");
    first.scrollOffset = 42;
    TabState second = tabAt(tree.path("b"));
    // An empty history is rebuilt from the tab's current folder with the cursor at 0.
    second.history.clear();
    second.isPinned = true;
    Session session;
    session.tabs = {first, second};

    const auto restored = restore(session);
    ASSERT_EQ(restored->tabCount(), 2);
    const Navigator &a = restored->tab(0).navigator();
    EXPECT_EQ(restored->tab(0).id(), first.id);
    EXPECT_EQ(a.currentPath(), tree.path("a"));
    EXPECT_EQ(a.history().size(), 3);
    EXPECT_EQ(a.historyIndex(), 2);
    EXPECT_EQ(a.view().storedSelectedItemID(), std::optional<QString>(tree.path("a/note.txt")));
    EXPECT_EQ(a.scrollOffset(), 42);
    // The pin flag comes back as stored, and only the pinned tab's navigator is locked against
    // navigation.
    EXPECT_FALSE(restored->tab(0).isPinned());

    const Navigator &b = restored->tab(1).navigator();
    EXPECT_EQ(b.history(), QStringList {tree.path("b")});
    EXPECT_EQ(b.historyIndex(), 0);
    EXPECT_TRUE(restored->tab(1).isPinned());
    EXPECT_TRUE(b.isNavigationLocked());
}

// An empty or relative stored folder must not be resolved against the working directory; the tab
// opens at home with a one-entry history.
TEST_F(SessionRestoreTest, EmptyOrRelativeFolderOpensHomeNotTheWorkingDirectory)
{
    for (const QString &stored : {QString(), QStringLiteral("relative/folder")}) {
        TabState tab = tabAt(stored);
        Session session;
        session.tabs = {tab};
        const auto restored = restore(session);
        EXPECT_EQ(restored->tab(0).navigator().currentPath(), tree.root()) << stored.toStdString();
        EXPECT_EQ(restored->tab(0).navigator().history(), QStringList {tree.root()})
            << stored.toStdString();
    }
}

// Round trip: every value here lies within the clamped ranges, so the snapshot must equal the
// whole Session, and any field restore drops or alters fails the test.
TEST_F(SessionRestoreTest, SnapshotOfTheRestoredStateEqualsTheSavedSession)
{
    tree.add({{"a/", ""}, {"b/", ""}});
    Session session;
    session.tabs = {tabAt(tree.path("a")), tabAt(tree.path("b"))};
    session.activeTabIndex = 1;
    session.helpPanelVisible = false;
    session.thumbnailPanelWidth = 320;
    EXPECT_EQ(restore(session)->sessionSnapshot(), session);
}

}  // namespace
