// A sheet follows its store's flag, and every way of closing it clears the
// flag: the view's own keys, Escape on a view that takes no keys, the
// window's close button.

#include "views/popovers/PopoverFixture.h"

#include "services/stores/BookmarkStore.h"
#include "services/stores/VisitHistoryStore.h"
#include "views/popovers/BookmarkPopoverView.h"
#include "views/popovers/VisitHistoryPopoverView.h"
#include "views/sheets/SheetPresenter.h"

#include <QMainWindow>

namespace {

// Checks that a SheetPresenter opens and closes a sheet as a store's show flag changes, and that
// each way of closing the sheet clears the flag. The fixture builds a presenter with two
// callbacks. The first makes the popover view inside the sheet. The second sets the store's flag
// back to false when the sheet closes. The store's showPopoverChanged signal is connected to
// setPresented, so presentBookmarks must run before the flag is raised. sheetGone waits because
// the sheet disappears after the flag has already changed.
class SheetPresenting : public PopoverTest {
protected:
    QMainWindow window;
    std::unique_ptr<SheetPresenter> presenter;

    void SetUp() override
    {
        makeState({""});
        window.resize(800, 600);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void presentBookmarks()
    {
        presenter = std::make_unique<SheetPresenter>(
            &window,
            [this](QWidget *sheet) {
                // The view is built inside the sheet widget that the presenter passes in.
                return new BookmarkPopoverView(bookmarks, *state, language, sheet);
            },
            [this] { bookmarks.setShowPopover(false); });
        QObject::connect(&bookmarks, &BookmarkStore::showPopoverChanged, presenter.get(),
                         &SheetPresenter::setPresented);
    }

    bool sheetGone() const
    {
        // Polls for up to 5000 ms until the presenter holds no sheet.
        return QTest::qWaitFor([&] { return !presenter->sheet(); }, 5000);
    }
};

TEST_F(SheetPresenting, OpensAWindowModalSheetSizedByItsView)
{
    presentBookmarks();
    bookmarks.setShowPopover(true);
    ASSERT_TRUE(presenter->sheet());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(presenter->sheet()));
    EXPECT_EQ(presenter->sheet()->windowModality(), Qt::WindowModal);
    // The width comes from the view's fixed width; the height is 270 here.
    EXPECT_EQ(presenter->sheet()->size(), QSize(BookmarkPopoverView::fixedWidth, 270));
    EXPECT_EQ(presenter->sheet()->windowTitle(), "app.menu.bookmarks");
    bookmarks.setShowPopover(false);
    EXPECT_TRUE(sheetGone());
}

TEST_F(SheetPresenting, EscapeClosesTheEmptyBookmarkSheet)
{
    presentBookmarks();
    bookmarks.setShowPopover(true);
    ASSERT_TRUE(QTest::qWaitForWindowActive(presenter->sheet()));
    QTest::keyClick(presenter->sheet(), Qt::Key_Escape);
    EXPECT_FALSE(bookmarks.showPopover());
    EXPECT_TRUE(sheetGone());
}

TEST_F(SheetPresenting, TheWindowsCloseButtonClearsTheFlag)
{
    tree.addFolder("a");
    bookmarks.add(tree.path("a"));
    presentBookmarks();
    bookmarks.setShowPopover(true);
    ASSERT_TRUE(QTest::qWaitForWindowActive(presenter->sheet()));
    presenter->sheet()->close();  // what the window manager's button asks
    EXPECT_FALSE(bookmarks.showPopover());
    EXPECT_TRUE(sheetGone());
    bookmarks.setShowPopover(true);  // and it opens again afresh
    EXPECT_TRUE(presenter->sheet());
}

TEST_F(SheetPresenting, EscapeClosesTheEmptyHistorySheet)
{
    presenter = std::make_unique<SheetPresenter>(
        &window,
        [this](QWidget *sheet) {
            return new VisitHistoryPopoverView(visits, *state, language, {scheduler, beeper},
                                               sheet);
        },
        [this] { visits.setShowPopover(false); });
    QObject::connect(&visits, &VisitHistoryStore::showPopoverChanged, presenter.get(),
                     &SheetPresenter::setPresented);
    // With no entries the history view takes no keys, so Escape reaches the sheet itself.
    visits.setEntries({});
    visits.setShowPopover(true);
    ASSERT_TRUE(QTest::qWaitForWindowActive(presenter->sheet()));
    QTest::keyClick(presenter->sheet(), Qt::Key_Escape);
    EXPECT_FALSE(visits.showPopover());
    EXPECT_TRUE(sheetGone());
}

}  // namespace
