// The tab sidebar: rows, the close-button rule, pinning and drag-and-drop.

#include "views/shell/SidebarTabView.h"
#include "services/language/LanguageEnvironment.h"
#include "state/AppStateFixture.h"
#include "views/shell/SidebarTabRow.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

class SidebarTabViewTest : public AppStateTest {
protected:
    LanguageEnvironment language {LanguageBundle {}};
    std::unique_ptr<SidebarTabView> sidebar;

    void SetUp() override
    {
        tree.add({{"A/", ""}, {"B/", ""}, {"C/", ""}});
        makeState({"A", "B", "C"});
        sidebar = std::make_unique<SidebarTabView>(*state, language);
    }

    QString idOf(const QString &title)
    {
        for (qsizetype i = 0; i < state->tabCount(); ++i) {
            if (state->tab(i).title() == title)
                return SidebarTabView::dragText(state->tab(i).id());
        }
        return {};
    }
    QUuid uuidOf(const QString &title) { return QUuid::fromString(idOf(title)); }
    QStringList titles()
    {
        QStringList result;
        for (const SidebarTabRow *row : sidebar->rows())
            result << row->title();
        return result;
    }
    // Drops the items on the row of the tab titled `onto`, or on the tail
    // strip when `onto` is empty.
    bool dropOn(const char *onto, const QStringList &items)
    {
        return QLatin1String(onto).isEmpty()
            ? sidebar->dropOnTail(items)
            : sidebar->dropOnRow(items, uuidOf(QLatin1String(onto)));
    }
};

struct DropCase {
    const char *dragged;
    const char *onto;  // a title, or "" for the tail strip
    const char *order;
};

class SidebarDropTest
    : public SidebarTabViewTest
    , public testing::WithParamInterface<DropCase> { };

TEST_P(SidebarDropTest, PutsTheTabBeforeTheRowOrAtTheEnd)
{
    const DropCase c = GetParam();
    QSignalSpy published(state.get(), &AppState::tabsChanged);
    EXPECT_TRUE(dropOn(c.onto, {idOf(QLatin1String(c.dragged))}));
    const QString expected = QLatin1String(c.order);
    EXPECT_EQ(titles().join(QLatin1Char(',')), expected);
    EXPECT_EQ(published.count(), expected == QLatin1String("A,B,C") ? 0 : 1);
    EXPECT_FALSE(sidebar->dropIndicator().has_value());
}

INSTANTIATE_TEST_SUITE_P(Drops, SidebarDropTest,
                         testing::Values(DropCase {"A", "C", "B,A,C"}, DropCase {"A", "", "B,C,A"},
                                         DropCase {"C", "A", "C,A,B"}, DropCase {"A", "A", "A,B,C"},
                                         DropCase {"A", "B", "A,B,C"}));

TEST_F(SidebarTabViewTest, ForeignTextIsRefusedAndClearsTheDropLine)
{
    sidebar->updateIndicator(uuidOf(QStringLiteral("B")), true);
    EXPECT_FALSE(sidebar->dropOnRow({QStringLiteral("not a tab"), QUuid::createUuid().toString()},
                                    uuidOf(QStringLiteral("B"))));
    EXPECT_EQ(titles().join(QLatin1Char(',')), QStringLiteral("A,B,C"));
    EXPECT_FALSE(sidebar->dropIndicator().has_value());
}

TEST_F(SidebarTabViewTest, DraggingTheActiveTabKeepsItActive)
{
    state->selectTab(0);
    sidebar->dropOnTail({idOf(QStringLiteral("A"))});
    EXPECT_EQ(state->activeTabIndex(), 2);
    EXPECT_EQ(state->activeTab()->title(), QStringLiteral("A"));
}

TEST_F(SidebarTabViewTest, ALateLeaveOfOneRowKeepsTheNextRowsHoverAndDropLine)
{
    const QUuid a = uuidOf(QStringLiteral("A"));
    const QUuid b = uuidOf(QStringLiteral("B"));
    sidebar->setHovered(a, true);
    sidebar->updateIndicator(a, true);
    sidebar->setHovered(b, true);
    sidebar->updateIndicator(b, true);
    sidebar->setHovered(a, false);
    sidebar->updateIndicator(a, false);
    EXPECT_EQ(sidebar->hoveredTabID(), std::optional<QUuid>(b));
    EXPECT_EQ(sidebar->dropIndicator(), std::optional<SidebarTabView::DropTarget>(b));
}

// The sidebar on screen, worked with the mouse as a user works it.
class SidebarMouseTest : public SidebarTabViewTest {
protected:
    void SetUp() override
    {
        SidebarTabViewTest::SetUp();
        sidebar->resize(SidebarTabView::kWidth, 400);
        sidebar->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sidebar.get()));
    }

    SidebarTabRow *rowOf(const QString &title)
    {
        for (SidebarTabRow *row : sidebar->rows()) {
            if (row->title() == title)
                return row;
        }
        return nullptr;
    }
};

class SidebarMouseDragTest
    : public SidebarMouseTest
    , public testing::WithParamInterface<DropCase> { };

// Pressed on a row, moved past the drag distance, dropped, released: the tab
// moves and the active tab stays the same tab, wherever it now stands. The
// offscreen platform ends a drag at once without a drop, so the drop target
// is handed the row's payload here, as a real drop would hand it; the release
// then arrives at the pressed row, which by now may show another tab.
TEST_P(SidebarMouseDragTest, MovesTheTabAndLeavesTheActiveTabAlone)
{
    const DropCase c = GetParam();
    const BrowserTab *activeBefore = state->activeTab();
    SidebarTabRow *row = rowOf(QLatin1String(c.dragged));
    ASSERT_NE(row, nullptr);
    const QString payload = idOf(row->title());
    const QPoint pressed = row->rect().center();
    // Across the row, so that the release lands inside it.
    const QPoint dragged = pressed + QPoint(QApplication::startDragDistance() + 4, 0);
    QTest::mousePress(row, Qt::LeftButton, {}, pressed);
    QTest::mouseMove(row, dragged);
    EXPECT_EQ(state->activeTab(), activeBefore) << "the press selected the dragged tab";
    EXPECT_TRUE(dropOn(c.onto, {payload}));
    QTest::mouseRelease(row, Qt::LeftButton, {}, dragged);
    EXPECT_EQ(titles().join(QLatin1Char(',')), QLatin1String(c.order));
    EXPECT_EQ(state->activeTab(), activeBefore);
    EXPECT_EQ(state->activeTab()->title(), QStringLiteral("A"));
}

INSTANTIATE_TEST_SUITE_P(Drags, SidebarMouseDragTest,
                         testing::Values(DropCase {"B", "", "A,C,B"}, DropCase {"C", "A", "C,A,B"},
                                         DropCase {"B", "C", "A,B,C"},
                                         DropCase {"A", "", "B,C,A"}));

// A press and a release that moved less than the drag distance are a click:
// the row's tab is active as soon as the button comes up, not before.
TEST_F(SidebarMouseTest, AClickSelectsTheTabWhenTheButtonComesUp)
{
    for (const int moved : {0, QApplication::startDragDistance() - 1}) {
        state->selectTab(0);
        SidebarTabRow *row = rowOf(QStringLiteral("C"));
        const QPoint pressed = row->rect().center();
        const QPoint released = pressed + QPoint(moved, 0);
        QTest::mousePress(row, Qt::LeftButton, {}, pressed);
        QTest::mouseMove(row, released);
        EXPECT_EQ(state->activeTab()->title(), QStringLiteral("A")) << moved;
        QTest::mouseRelease(row, Qt::LeftButton, {}, released);
        EXPECT_EQ(state->activeTab()->title(), QStringLiteral("C")) << moved;
        EXPECT_EQ(titles().join(QLatin1Char(',')), QStringLiteral("A,B,C")) << moved;
    }
}

struct CloseCase {
    bool pinned, active, hovered;
    qsizetype tabs;
    bool shown;
};

class CloseButtonRuleTest : public testing::TestWithParam<CloseCase> { };

TEST_P(CloseButtonRuleTest, FollowsPinActiveAndHover)
{
    const CloseCase c = GetParam();
    EXPECT_EQ(SidebarTabView::showsCloseButton(c.pinned, c.active, c.hovered, c.tabs), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Rows, CloseButtonRuleTest,
                         testing::Values(CloseCase {false, true, false, 1, true},
                                         CloseCase {false, false, true, 2, true},
                                         CloseCase {false, false, true, 1, false},
                                         CloseCase {false, false, false, 3, false},
                                         CloseCase {true, true, true, 3, false}));

TEST_F(SidebarTabViewTest, PinningChangesTheIconAndRemovesTheCloseButton)
{
    state->selectTab(1);
    SidebarTabRow *row = sidebar->rows().at(1);
    EXPECT_EQ(row->symbol(), QStringLiteral("folder.fill"));
    EXPECT_FALSE(row->closeButton()->isHidden());
    state->togglePin(1);
    EXPECT_EQ(row->symbol(), QStringLiteral("pin.fill"));
    EXPECT_TRUE(row->closeButton()->isHidden());
}

TEST_F(SidebarTabViewTest, RowsFollowTheTabsAndTheRootFolderShowsTheDriveIcon)
{
    state->addTab(QStringLiteral("/"));
    ASSERT_EQ(sidebar->rows().size(), 4);
    SidebarTabRow *root = sidebar->rows().at(3);
    EXPECT_EQ(root->title(), QStringLiteral("/"));
    EXPECT_EQ(root->toolTip(), QStringLiteral("/"));
    EXPECT_EQ(root->symbol(), QStringLiteral("externaldrive"));
    root->closeButton()->click();
    EXPECT_EQ(sidebar->rows().size(), 3);
    sidebar->newTabButton()->click();
    EXPECT_EQ(sidebar->rows().size(), 4);
    EXPECT_EQ(sidebar->newTabButton()->toolTip(), QStringLiteral("sidebar.newTab ( Ctrl+T )"));
}

}  // namespace

// A row is filled before the sidebar lays it out; once it has its width the
// whole title shows, bold (the active row) or not, nothing cut from it.
class SidebarTitleTest : public SidebarTabViewTest {
protected:
    void SetUp() override
    {
        tree.add({{"Documents/", ""}, {"Downloads/", ""}});
        makeState({"Documents", "Downloads"});
        sidebar = std::make_unique<SidebarTabView>(*state, language);
    }
};

TEST_F(SidebarTitleTest, ShowsWholeTitlesOnceLaidOut)
{
    ASSERT_EQ(titles(), (QStringList {QStringLiteral("Documents"), QStringLiteral("Downloads")}));
    sidebar->resize(220, 400);
    sidebar->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sidebar.get()));
    for (const SidebarTabRow *row : sidebar->rows()) {
        QStringList shown;
        for (const QLabel *label : row->findChildren<QLabel *>())
            if (!label->text().isEmpty())
                shown << label->text();
        EXPECT_EQ(shown, QStringList {row->title()});
    }
}
