// The view-options popover, opened from the pane as a user opens it.
#include "PaneFixture.h"

#include "state/app/ViewOptionsStore.h"
#include "views/browser/PaneToolbar.h"
#include "views/common/KeyHintBarView.h"
#include "views/common/PopoverTitleBarView.h"
#include "views/popovers/ViewOptionsPopover.h"
#include "views/popovers/ViewOptionsRowView.h"

#include <QScrollBar>
#include <QToolButton>

namespace {

// The popover's rows, counted across all its sections; the last one toggles the thumbnail panel.
constexpr int kRows = 11;
constexpr int kThumbnailRow = 10;

class ViewOptionsPopoverTest : public PaneTest {
protected:
    // Owned by the pane and null while the popover is closed; after closing, the tests wait for it
    // to become null.
    ViewOptionsPopover *popover() const { return pane->viewOptionsPopover(); }

    // 'v' opens the popover from the table, as a user would. The keys below count on the popover
    // having focus.
    void open()
    {
        type('v');
        ASSERT_TRUE(popover());
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return popover()->isVisible() && popover()->hasFocus(); }, 5000));
    }
    const ViewOptions &options() const { return viewOptions.options(); }

    // The rows shown chosen, by index.
    QList<int> chosen() const
    {
        QList<int> rows;
        for (int i = 0; i < kRows; ++i) {
            if (popover()->rowView(i)->isChosen())
                rows << i;
        }
        return rows;
    }
    // The index of the row under the cursor, or −1 if there is none. Two rings at once fail the
    // test.
    int ringed() const
    {
        int found = -1;
        for (int i = 0; i < kRows; ++i) {
            if (popover()->rowView(i)->isUnderCursor()) {
                EXPECT_EQ(found, -1) << "one ring at a time";
                found = i;
            }
        }
        return found;
    }
};

TEST_F(ViewOptionsPopoverTest, OpensUnderItsButtonWithTitleRowsAndHints)
{
    ASSERT_NO_FATAL_FAILURE(showPane());
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_TRUE(pane->showViewOptions());
    // A fixed size, and a popup that does not replay the click that closed it.
    EXPECT_EQ(popover()->size(), QSize(260, 530));
    EXPECT_TRUE(popover()->windowFlags() & Qt::Popup);
    EXPECT_TRUE(popover()->testAttribute(Qt::WA_NoMouseReplay));
    QToolButton *button = pane->toolbar().button(KeyCommand::Case::openViewOptions);
    // Within the few pixels a platform may add for the popup's frame.
    EXPECT_NEAR(popover()->pos().y(), button->mapToGlobal(QPoint(0, button->height())).y(), 4);
    EXPECT_EQ(popover()->titleBar()->title(), QStringLiteral("viewOptions.title"));
    EXPECT_EQ(popover()->titleBar()->systemImage(), QStringLiteral("slider.horizontal.3"));
    EXPECT_EQ(popover()->rowView(0)->label(), QStringLiteral("viewOptions.group.none"));
    EXPECT_EQ(popover()->rowView(kThumbnailRow)->label(),
              QStringLiteral("viewOptions.panel.thumbnail"));
    EXPECT_EQ(popover()->sectionTitles().size(), 4);
    EXPECT_EQ(popover()->hintBar()->hints(),
              (QList<KeyHintBarView::Hint> {{"↑↓", "viewOptions.hint.move", true},
                                            {"Enter", "viewOptions.hint.apply", true},
                                            {"Esc", "viewOptions.hint.close", true}}));
    // The defaults: no grouping at row 0, the first sort key at row 4, and row 8, which the
    // direction flip below turns into row 9.
    EXPECT_EQ(chosen(), (QList<int> {0, 4, 8}));
    // Within the pane's window's width, with no bar for rows that fit.
    const QRect window(pane->window()->mapToGlobal(QPoint(0, 0)), pane->window()->size());
    EXPECT_GE(popover()->frameGeometry().left(), window.left());
    EXPECT_LE(popover()->frameGeometry().right(), window.right());
    for (const QScrollBar *bar : popover()->findChildren<QScrollBar *>())
        EXPECT_FALSE(bar->isVisible());
}

TEST_F(ViewOptionsPopoverTest, TheCursorStartsOnTheCurrentGrouping)
{
    // Grouping by kind is set before the pane exists, so the popover starts at that grouping's
    // row, row 2.
    viewOptions.apply(ViewOptionsRow {GroupKey::kind}, [] {});
    ASSERT_NO_FATAL_FAILURE(showPane());
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(popover()->cursor(), 2);
    EXPECT_EQ(ringed(), 2);
}

TEST_F(ViewOptionsPopoverTest, ArrowsRunOverAllRowsWithoutWrapping)
{
    ASSERT_NO_FATAL_FAILURE(showPane());
    ASSERT_NO_FATAL_FAILURE(open());
    // Up at row 0 stays on row 0.
    press(Qt::Key_Up);
    EXPECT_EQ(popover()->cursor(), 0);
    for (int i = 0; i < 4; ++i)
        press(Qt::Key_Down);
    EXPECT_EQ(popover()->cursor(), 4) << "from the last group row to the first sort row";
    for (int i = 0; i < 20; ++i)
        press(Qt::Key_Down);
    // Twenty presses stop at the last row; the cursor does not wrap.
    EXPECT_EQ(popover()->cursor(), kThumbnailRow);
    EXPECT_EQ(ringed(), kThumbnailRow);
    // The table never received a key, so it has no stored cursor.
    EXPECT_EQ(navigator().view().storedSelectedItemID(), std::nullopt) << "the table got no key";
}

TEST_F(ViewOptionsPopoverTest, ReturnOnTheSortKeyFlipsTheDirection)
{
    ASSERT_NO_FATAL_FAILURE(showPane());
    ASSERT_NO_FATAL_FAILURE(open());
    for (int i = 0; i < 4; ++i)
        press(Qt::Key_Down);
    // Return on the sort key already chosen flips the direction, and the chosen direction row
    // moves from 8 to 9.
    press(Qt::Key_Return);
    EXPECT_EQ(options().sortDirection, SortDirection::descending);
    EXPECT_EQ(chosen(), (QList<int> {0, 4, 9}));
    press(Qt::Key_Space);
    EXPECT_EQ(options().sortDirection, SortDirection::ascending) << "Space does what Return does";

    press(Qt::Key_Return);  // descending again
    press(Qt::Key_Down);
    // Picking another sort key, row 5, sets the direction back to ascending, even though it was
    // descending just before.
    press(Qt::Key_Return);
    EXPECT_EQ(options().sortKey, SortKey::dateModified);
    EXPECT_EQ(options().sortDirection, SortDirection::ascending);
    EXPECT_TRUE(popover()->isVisible()) << "applying keeps the popover open";
}

TEST_F(ViewOptionsPopoverTest, TheThumbnailRowTogglesThePanelOnly)
{
    ASSERT_NO_FATAL_FAILURE(showPane());
    ASSERT_NO_FATAL_FAILURE(open());
    const ViewOptions before = options();
    for (int i = 0; i < kThumbnailRow; ++i)
        press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_TRUE(state->isThumbnailPanelVisible());
    // The view options themselves are left untouched.
    EXPECT_EQ(options(), before);
    EXPECT_TRUE(popover()->rowView(kThumbnailRow)->isChosen()) << "follows the panel at once";
    press(Qt::Key_Return);
    EXPECT_FALSE(state->isThumbnailPanelVisible());
    EXPECT_FALSE(popover()->rowView(kThumbnailRow)->isChosen());
    // A change made outside the popover shows in the open popover straight away.
    state->setThumbnailPanelVisible(true);  // from the menu, the popover still open
    EXPECT_TRUE(popover()->rowView(kThumbnailRow)->isChosen());

    // Escape closes and destroys the popover, and focus goes back to the table.
    press(Qt::Key_Escape);
    EXPECT_FALSE(pane->showViewOptions());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !popover(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([this] { return table().hasFocus(); }, 5000));
    // The offscreen platform leaves its focus window on the closed popup; a
    // desktop hands the keyboard back to the pane's window.
    pane->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return QGuiApplication::focusWindow() == pane->windowHandle(); }, 5000));
    ASSERT_NO_FATAL_FAILURE(open());
    // Reopening rebuilds the popover from the state's current visibility.
    EXPECT_TRUE(popover()->rowView(kThumbnailRow)->isChosen()) << "rebuilt with the new visibility";
}

TEST_F(ViewOptionsPopoverTest, AClickMovesTheCursorAndApplies)
{
    ASSERT_NO_FATAL_FAILURE(showPane());
    ASSERT_NO_FATAL_FAILURE(open());
    // A click sets the cursor and applies the row in one step; row 3 groups by directory.
    QTest::mouseClick(popover()->rowView(3), Qt::LeftButton);
    EXPECT_EQ(popover()->cursor(), 3);
    EXPECT_EQ(options().groupKey, GroupKey::directory);
    EXPECT_TRUE(popover()->rowView(3)->isChosen());
    EXPECT_TRUE(popover()->rowView(3)->isUnderCursor()) << "chosen and under the cursor at once";
    EXPECT_TRUE(popover()->isVisible());
}

TEST_F(ViewOptionsPopoverTest, HidingItOtherwiseCountsAsClosed)
{
    ASSERT_NO_FATAL_FAILURE(showPane());
    ASSERT_NO_FATAL_FAILURE(open());
    // Hiding counts as closing, just like Escape.
    popover()->hide();  // what a click elsewhere does to a popup
    EXPECT_FALSE(pane->showViewOptions());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !popover(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([this] { return table().hasFocus(); }, 5000));
}

TEST_F(ViewOptionsPopoverTest, ANewLanguageRelabelsIt)
{
    ASSERT_NO_FATAL_FAILURE(showPane());
    ASSERT_NO_FATAL_FAILURE(open());
    // A compiled Japanese table from the program's default table folder; without it the test
    // cannot continue.
    const std::optional<LanguageBundle> japanese = LanguageBundle::load(
        LanguageEnvironment::defaultTableFolder() + QStringLiteral("/marrowlight_ja.qm"));
    ASSERT_TRUE(japanese);
    // The open popover relabels itself when the bundle changes; no reopening is needed.
    language.setBundle(*japanese);
    EXPECT_EQ(popover()->titleBar()->title(), japanese->text(QStringLiteral("viewOptions.title")));
    EXPECT_NE(popover()->rowView(0)->label(), QStringLiteral("viewOptions.group.none"));
}

}  // namespace
