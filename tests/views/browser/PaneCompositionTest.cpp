// The pane around its table: the toolbar, the toasts, the window title.
#include "PaneFixture.h"

#include "model/keys/CommandCatalog.h"
#include "views/browser/AddressBarView.h"
#include "views/browser/PaneToasts.h"
#include "views/browser/PaneToolbar.h"
#include "views/common/Style.h"
#include "views/common/Toast.h"

#include <QToolButton>

namespace {

using C = KeyCommand::Case;

// Helpers for the pane's toolbar and the palette colours that its tints are compared against:
// accent for an active state, WindowText for a plain one.
class PaneToolbarTest : public PaneTest {
protected:
    PaneToolbar &toolbar() const { return pane->toolbar(); }
    QToolButton &button(C command) const { return *toolbar().button(command); }
    QColor accent() const { return Style::accent(toolbar().palette()); }
    QColor primary() const { return toolbar().palette().color(QPalette::WindowText); }
};

// Checks the vertical order toolbar, table, address bar, and the 560 px minimum width. It also
// checks which half of the pane each button group sits in.
TEST_F(PaneToolbarTest, RowsRunFromToolbarToAddressBar)
{
    ASSERT_NO_FATAL_FAILURE(showPane());
    EXPECT_LT(toolbar().geometry().bottom(), table().geometry().top());
    EXPECT_LT(table().geometry().bottom(), pane->addressBar().geometry().top());
    EXPECT_EQ(pane->minimumWidth(), 560);
    // Back and forward at the leading edge, the rest at the trailing edge.
    EXPECT_LT(button(C::goForward).geometry().right(), pane->width() / 2);
    EXPECT_GT(button(C::toggleHidden).geometry().left(), pane->width() / 2);
    // Each toolbar button must refuse focus, so clicking one leaves the keyboard on the table; the
    // last check of the next test relies on this.
    for (const C command : {C::goBack, C::goForward, C::toggleHidden, C::openViewOptions,
                            C::copyPath, C::openInTerminal, C::toggleThumbnailPanel, C::showHelp})
        EXPECT_EQ(button(command).focusPolicy(), Qt::NoFocus) << rawValue(command).toStdString();
}

// Back is enabled only when there is an earlier history entry and the tab is not pinned, and
// unpinning restores it.
TEST_F(PaneToolbarTest, BackIsDisabledAtTheFirstEntryAndOnAPinnedTab)
{
    ASSERT_NO_FATAL_FAILURE(showPane());
    EXPECT_FALSE(button(C::goBack).isEnabled());
    EXPECT_FALSE(button(C::goForward).isEnabled());

    navigator().navigate(path(QStringLiteral("alpha")));
    EXPECT_TRUE(button(C::goBack).isEnabled());
    state->activeTab()->setPinned(true);
    EXPECT_FALSE(button(C::goBack).isEnabled()) << "a pinned tab cannot go back";
    state->activeTab()->setPinned(false);

    // Going back from alpha returns to the root. That is the first entry again, so Back turns off
    // and Forward turns on.
    QTest::mouseClick(&button(C::goBack), Qt::LeftButton);
    EXPECT_EQ(navigator().currentPath(), tree.root());
    EXPECT_FALSE(button(C::goBack).isEnabled());
    EXPECT_TRUE(button(C::goForward).isEnabled());
    EXPECT_TRUE(table().hasFocus()) << "a clicked button keeps no focus";
}

// Before any click, the hidden-files and thumbnail symbols show their off state and help shows its
// filled, accented state. Each click below flips one of them.
TEST_F(PaneToolbarTest, SymbolsAndTintsFollowTheState)
{
    ASSERT_NO_FATAL_FAILURE(showPane());
    EXPECT_EQ(toolbar().symbol(C::toggleHidden), QStringLiteral("eye.slash"));
    EXPECT_EQ(toolbar().tint(C::openViewOptions), primary());
    EXPECT_EQ(toolbar().symbol(C::toggleThumbnailPanel), QStringLiteral("photo"));
    EXPECT_EQ(toolbar().symbol(C::showHelp), QStringLiteral("questionmark.circle.fill"));
    EXPECT_EQ(toolbar().tint(C::showHelp), accent());

    QTest::mouseClick(&button(C::toggleHidden), Qt::LeftButton);
    // The symbol update can arrive after the click returns, so this polls for up to 5000 ms
    // instead of checking at once.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return toolbar().symbol(C::toggleHidden) == QStringLiteral("eye"); }, 5000));
    // Grouping the list changes the view-options tint to the accent without any click on its
    // button.
    viewOptions.cycleGroup();
    EXPECT_EQ(toolbar().tint(C::openViewOptions), accent()) << "grouped lists show the accent";
    QTest::mouseClick(&button(C::toggleThumbnailPanel), Qt::LeftButton);
    EXPECT_TRUE(state->isThumbnailPanelVisible());
    EXPECT_EQ(toolbar().symbol(C::toggleThumbnailPanel), QStringLiteral("photo.fill"));
    EXPECT_EQ(toolbar().tint(C::toggleThumbnailPanel), accent());
    // Help starts shown, so this click hides it: the fill is dropped and the tint goes back to
    // primary.
    QTest::mouseClick(&button(C::showHelp), Qt::LeftButton);
    EXPECT_EQ(toolbar().symbol(C::showHelp), QStringLiteral("questionmark.circle"));
    EXPECT_EQ(toolbar().tint(C::showHelp), primary());
}

// A tooltip is the label followed by the bound key in "( key )". It is rebuilt from the settings,
// so a rebinding shows at once.
TEST_F(PaneToolbarTest, TooltipsShowTheLabelAndTheCurrentKey)
{
    ASSERT_NO_FATAL_FAILURE(showPane());
    EXPECT_EQ(button(C::goBack).toolTip(), QStringLiteral("nav.goBack ( b )"));
    settings.setKeyBinding(QStringLiteral("z"), KeyBinding::Command::goBack);
    EXPECT_EQ(button(C::goBack).toolTip(), QStringLiteral("nav.goBack ( z )"))
        << "a rebound key shows at once";
    // assignTag(1) is not listed in the command catalogue, so toolbarTooltip returns an empty
    // string for it.
    EXPECT_EQ(toolbarTooltip(KeyCommand::assignTag(1), language, settings.settings()), QString())
        << "a command the catalogue does not list has no hover text";
}

// The title follows navigation. For "/" the file name is empty, so the title shows the path
// itself.
TEST_F(PaneToolbarTest, TheWindowTitleIsTheFolderName)
{
    ASSERT_NO_FATAL_FAILURE(showPane());
    EXPECT_EQ(pane->windowTitle(), QFileInfo(tree.root()).fileName());
    navigator().navigate(path(QStringLiteral("alpha")));
    EXPECT_EQ(pane->windowTitle(), QStringLiteral("alpha"));
    navigator().navigate(QStringLiteral("/"));
    EXPECT_EQ(pane->windowTitle(), QStringLiteral("/"));
}

// --- Toasts -----------------------------------------------------------------------

class PaneToastsTest : public PaneTest {
protected:
    Toast &pathCopied() const { return pane->toasts().pathCopied(); }
    Toast &bookmarkAdded() const { return pane->toasts().bookmarkAdded(); }
    // Advances the fake scheduler, not real time, so toast timers fire at exact millisecond steps.
    void wait(int ms) { scheduler.advance(std::chrono::milliseconds(ms)); }
};

// Trace: path-copied shows at 0 ms and bookmark-added at 500 ms. Each lasts 1500 ms, so the first
// hides at exactly 1500 (still up at 1499) and the second at 2000.
TEST_F(PaneToastsTest, EachToastHidesOneAndAHalfSecondsAfterItsOwnShowing)
{
    ASSERT_NO_FATAL_FAILURE(showPane());
    type('p');
    EXPECT_TRUE(pane->showPathCopied());
    EXPECT_TRUE(pathCopied().isVisible());
    EXPECT_EQ(pathCopied().text(), QStringLiteral("content.toast.pathCopied"));
    wait(500);
    type('+');
    EXPECT_TRUE(bookmarkAdded().isVisible());
    EXPECT_EQ(bookmarkAdded().text(), QStringLiteral("content.toast.bookmarkAdded"));
    EXPECT_LT(pathCopied().mapTo(pane.get(), QPoint()).y(),
              bookmarkAdded().mapTo(pane.get(), QPoint()).y())
        << "the path-copied toast is above";
    // The toast stack sits 48 px above the pane's bottom edge; the -1 accounts for QRect::bottom()
    // being inclusive.
    EXPECT_EQ(pane->height() - pane->toasts().geometry().bottom() - 1, 48);

    wait(999);
    EXPECT_TRUE(pane->showPathCopied());
    wait(1);
    EXPECT_FALSE(pane->showPathCopied());
    EXPECT_FALSE(pathCopied().isVisible());
    EXPECT_TRUE(pane->showBookmarkAdded());
    wait(500);
    EXPECT_FALSE(pane->showBookmarkAdded());
    EXPECT_FALSE(pane->toasts().isVisible());
}

// A second copy at 1000 ms raises the token to 2 and restarts the time. The toast is still up at
// 2000, when the first timer would have ended at 1500, and hides at 2500.
TEST_F(PaneToastsTest, ASecondCopyKeepsTheToastUntilItsOwnTimeRunsOut)
{
    ASSERT_NO_FATAL_FAILURE(showPane());
    type('p');
    wait(1000);
    type('p');
    EXPECT_EQ(pane->pathCopiedToken(), 2);
    wait(1000);
    EXPECT_TRUE(pane->showPathCopied()) << "the first timer was cancelled";
    EXPECT_TRUE(pathCopied().isVisible());
    wait(500);
    EXPECT_FALSE(pane->showPathCopied());
}

}  // namespace
