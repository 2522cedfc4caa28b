// The bookmark sheet driven from the keyboard and the mouse over real
// bookmarks of folders in a temporary tree.

#include "PopoverFixture.h"

#include "model/basics/UuidSource.h"
#include "services/stores/BookmarkStore.h"
#include "state/lists/BookmarkPopoverModel.h"
#include "views/common/EmptyStateWidget.h"
#include "views/popovers/BookmarkListView.h"
#include "views/popovers/BookmarkPopoverView.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QMimeData>

namespace {

// Fixture that creates each test's folders in the temporary tree, bookmarks them in the store and
// builds the sheet over that store. The view is held by pointer so a test can destroy it and build
// a fresh sheet over the same store and state.
class BookmarkPopover : public PopoverTest {
protected:
    // Reset before every rebuild, so the old sheet is gone before a new one reads the store.
    std::unique_ptr<BookmarkPopoverView> view;

    // Bookmarks folders of these names, in order, and opens the sheet.
    void open(const QStringList &names)
    {
        // Each folder is created before it is bookmarked. The store's order is therefore the order
        // of the names, and every bookmarked folder exists when the sheet opens.
        for (const QString &name : names) {
            tree.addFolder(name);
            bookmarks.add(tree.path(name));
        }
        // One tab exists before the sheet opens. The open tests check for 1 tab when nothing was
        // opened and 2 after a bookmark opens.
        makeState({""});
        // The store's flag is raised before the view is built. Tests see the sheet close when this
        // flag reads false again.
        bookmarks.setShowPopover(true);
        view = std::make_unique<BookmarkPopoverView>(bookmarks, *state, language);
        // With no bookmarks the filter field is hidden, as the empty-state test checks, so there
        // is nothing to focus. The sheet is only shown and the test waits until it is exposed.
        if (names.isEmpty()) {
            view->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        } else {
            // Otherwise the filter field takes the keyboard, so that press() and type() reach the
            // sheet through it.
            showAndFocus(*view, view->filterField());
        }
    }

    // Reads the store, not the list: each bookmark's last path component, joined with commas, for
    // example "alpha,beta,gamma". It shows the stored order even while a filter hides rows.
    QString order() const
    {
        QStringList names;
        for (const Bookmark &bookmark : bookmarks.bookmarks())
            names << lastPathComponent(bookmark.url);
        return names.join(QLatin1Char(','));
    }
    // The titles the list shows, which a filter can narrow, unlike order().
    QStringList rows() const { return rowTitles(*view->list()); }
    QString highlighted() const { return highlightedTitle(*view->list()); }
    // After the saved file is deleted, the vanished-folder test expects this to read "missing".
    QString bookmarkFile() { return QString::fromUtf8(dataFile("bookmark.json")); }
};

// With no bookmarks the empty state is the only content. The hint bar still lists all five keys,
// each label as its key after its shortcut.
TEST_F(BookmarkPopover, WithoutBookmarksShowsTheEmptyStateOnly)
{
    open({});
    EXPECT_EQ(view->height(), 270);
    EXPECT_TRUE(view->emptyState()->isVisible());
    EXPECT_EQ(view->emptyState()->symbol(), "bookmark.slash");
    EXPECT_EQ(view->emptyState()->title(), "bookmark.empty");
    EXPECT_EQ(view->emptyState()->description(), "bookmark.emptyHint");
    EXPECT_FALSE(view->filterField()->isVisible());
    EXPECT_EQ(hintTexts(*view->frame().hintBar),
              (QStringList {"↑↓ bookmark.hint.move", "Alt+↑↓ bookmark.hint.reorder",
                            "Enter bookmark.hint.open", "Ctrl+D bookmark.hint.delete",
                            "Esc bookmark.hint.close"}));
}

// One labelled case for the height suite: how many folders are bookmarked and the sheet height
// expected for that count.
struct HeightCase : LabeledRow {
    int bookmarks;
    int height;
};

class BookmarkPopoverHeight
    : public BookmarkPopover
    , public testing::WithParamInterface<HeightCase> { };

TEST_P(BookmarkPopoverHeight, FollowsTheStoredCountNotTheFilter)
{
    QStringList names;
    // Zero-padded names, folder00, folder01 and so on, stay distinct and equally long.
    for (int i = 0; i < GetParam().bookmarks; ++i)
        names << QStringLiteral("folder%1").arg(i, 2, 10, QLatin1Char('0'));
    open(names);
    EXPECT_EQ(view->height(), GetParam().height);
    // The filter matches the full path too, whose temporary part is random
    // ASCII: no letter is sure to miss it, a "#" is.
    type("###");
    // The "no match" placeholder shows whole: a sheet sized for a row or two
    // grows while it shows, a taller one has the room.
    ASSERT_TRUE(view->noMatchState()->isVisible());
    // The placeholder must get at least its preferred size in both directions, so its text is
    // never clipped on a short sheet.
    EXPECT_GE(view->noMatchState()->height(), view->noMatchState()->sizeHint().height());
    EXPECT_GE(view->noMatchState()->width(), view->noMatchState()->sizeHint().width());
    // Only from twelve rows up is the height fixed while the placeholder shows. The one-row sheet
    // may grow, so its height is not checked here.
    if (GetParam().bookmarks >= 12) {
        EXPECT_EQ(view->height(), GetParam().height);
    }
    // Three backspaces remove "###" and bring every row back. The height must then equal the
    // case's value again, so the size follows the stored count and not the rows the filter left.
    for (int i = 0; i < 3; ++i)
        press(Qt::Key_Backspace);
    EXPECT_EQ(view->height(), GetParam().height);
}

// Worked numbers: 623 − 183 = 440 over the eleven rows added between one and twelve, which is 40
// per row. Thirteen bookmarks give the same 623 as twelve, so past twelve rows the list scrolls
// instead of the sheet growing.
INSTANTIATE_TEST_SUITE_P(Rows, BookmarkPopoverHeight,
                         testing::Values(HeightCase {{"one"}, 1, 183},
                                         HeightCase {{"twelve"}, 12, 623},
                                         HeightCase {{"thirteenScrolls"}, 13, 623}),
                         rowName);

TEST_F(BookmarkPopover, UpAndDownWrapOverTheRows)
{
    open({"alpha", "beta", "gamma"});
    EXPECT_EQ(highlighted(), "alpha");  // the first is selected on opening
    press(Qt::Key_Up);
    EXPECT_EQ(highlighted(), "gamma");
    press(Qt::Key_Down);
    EXPECT_EQ(highlighted(), "alpha");
    press(Qt::Key_Down);
    EXPECT_EQ(highlighted(), "beta");
    pressRepeated(Qt::Key_Down);  // a held arrow does not step on
    EXPECT_EQ(highlighted(), "beta");
}

// Down wraps onto the only row and Alt+Up has no neighbour to swap with, so both the selection and
// the order stay put.
TEST_F(BookmarkPopover, OneBookmarkStaysSelectedAndCannotMove)
{
    open({"alpha"});
    press(Qt::Key_Down);
    press(Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(highlighted(), "alpha");
    EXPECT_EQ(order(), "alpha");
}

TEST_F(BookmarkPopover, AltArrowsSwapWithTheNeighbourWithoutWrapping)
{
    open({"alpha", "beta", "gamma"});
    // A swap needs a neighbour in that direction. Alt+Down then swaps alpha with beta, and the
    // selection stays on alpha at its new index.
    press(Qt::Key_Up, Qt::AltModifier);  // the first cannot go up
    EXPECT_EQ(order(), "alpha,beta,gamma");
    press(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(order(), "beta,alpha,gamma");
    EXPECT_EQ(rows(), (QStringList {"beta", "alpha", "gamma"}));
    EXPECT_EQ(highlighted(), "alpha");  // the selection moves with it
    // Saving is debounced: only after the pause does the file hold the new order, with beta
    // written before alpha.
    afterTheDebounce();
    EXPECT_LT(bookmarkFile().indexOf("beta"), bookmarkFile().indexOf("alpha"));
}

TEST_F(BookmarkPopover, AFilterStopsReordering)
{
    open({"alpha", "beta", "gamma"});
    type("a");
    // The reorder hint stays in the bar but gains "(off)" while any filter text is present.
    EXPECT_EQ(hintTexts(*view->frame().hintBar).at(1), "Alt+↑↓ bookmark.hint.reorder (off)");
    press(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(order(), "alpha,beta,gamma");
    EXPECT_EQ(view->filterField()->text(), "a");  // consumed, not typed
    // One row height per visible row, plus 2 pixels, lands just below the last row. That is the
    // zone that takes drops as "last" when unfiltered. Both that point and a point on the first
    // row give no drop target while filtered.
    const QPoint belowLastRow(5, int(rows().size()) * PopoverList::rowHeight + 2);
    EXPECT_EQ(view->list()->dropTargetAt(belowLastRow), std::nullopt);
    EXPECT_EQ(view->list()->dropTargetAt({5, 5}), std::nullopt);
}

// The filter also matches the full path, and the temporary tree's path is
// random ASCII: the names that a filter tells apart carry other letters.
TEST_F(BookmarkPopover, FilterKeepsTheSelectionWhileItIsListed)
{
    open({"alpha", "bëta", "gämma"});
    press(Qt::Key_Down);
    // beta was already selected by the Down, and it is the only match, so the selection survives
    // the filter.
    type("ë");
    EXPECT_EQ(rows(), QStringList {"bëta"});
    EXPECT_EQ(highlighted(), "bëta");
    press(Qt::Key_Backspace);
    type("ä");
    EXPECT_EQ(rows(), QStringList {"gämma"});
    EXPECT_EQ(highlighted(), "gämma");  // the selection went to the first match
    press(Qt::Key_Backspace);
    EXPECT_EQ(highlighted(), "gämma");  // and stays when the filter widens
    // "#" matches nothing, so nothing is selected. Return then opens no tab and the sheet stays
    // up.
    type("#");
    EXPECT_TRUE(view->noMatchState()->isVisible());
    EXPECT_EQ(view->noMatchState()->title(), "bookmark.filter.noMatch");
    EXPECT_EQ(view->model().selectedID(), std::nullopt);
    press(Qt::Key_Return);
    EXPECT_EQ(state->tabCount(), 1);
    EXPECT_TRUE(bookmarks.showPopover());
}

TEST_F(BookmarkPopover, ReturnOpensTheFolderInANewTabAndCloses)
{
    open({"alpha", "beta"});
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    // The fixture's one tab plus the newly opened one, whose path is beta's folder.
    EXPECT_EQ(state->tabCount(), 2);
    EXPECT_EQ(active().currentPath(), tree.path("beta"));
    EXPECT_FALSE(bookmarks.showPopover());
}

TEST_F(BookmarkPopover, CtrlDRemovesTheSelectedAndSelectsTheFirst)
{
    open({"a1", "a2", "a3", "a4", "a5"});
    // Two Downs from a1 select a3. Ctrl+D removes a3, and the selection returns to a1 rather than
    // to a neighbour.
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(order(), "a1,a2,a4,a5");
    EXPECT_EQ(highlighted(), "a1");
    EXPECT_TRUE(view->filterField()->hasFocus());
    type("d");  // without Ctrl it is typing
    EXPECT_EQ(view->filterField()->text(), "d");
    EXPECT_EQ(order(), "a1,a2,a4,a5");
}

TEST_F(BookmarkPopover, RowMenuDeleteLeavesTheSelectionOnTheRemovedBookmark)
{
    open({"alpha", "beta", "gamma"});
    view->model().remove(view->list()->idAt(0));  // what the row's menu entry runs
    EXPECT_EQ(order(), "beta,gamma");
    // "-" is what highlightedTitle gives here: the selection still names the removed bookmark, so
    // no listed row is lit.
    EXPECT_EQ(highlighted(), "-");
    // The selection names no existing bookmark, so Return opens nothing and the tab count stays at
    // 1.
    press(Qt::Key_Return);
    EXPECT_EQ(state->tabCount(), 1);
    // From a selection that matches no row, Down lands on the first row, beta.
    press(Qt::Key_Down);
    EXPECT_EQ(highlighted(), "beta");
}

TEST_F(BookmarkPopover, EscapeClearsTheFilterThenCloses)
{
    open({"alpha"});
    type("al");
    press(Qt::Key_Escape);
    EXPECT_EQ(view->filterField()->text(), "");
    EXPECT_TRUE(bookmarks.showPopover());
    press(Qt::Key_Escape);
    EXPECT_FALSE(bookmarks.showPopover());
}

TEST_F(BookmarkPopover, OpeningDropsBookmarksOfVanishedFoldersAndSavesOnlyThen)
{
    open({"kept", "gone"});
    // The first save lands before the file is deleted, so any later write recreates it and shows
    // up.
    afterTheDebounce();
    QFile::remove(dataFolder.path("bookmark.json"));
    // The old sheet is destroyed before a new one opens over the same store. With every folder
    // still present, opening must not save.
    view.reset();
    view = std::make_unique<BookmarkPopoverView>(bookmarks, *state, language);
    showAndFocus(*view, view->filterField());
    afterTheDebounce();
    EXPECT_EQ(bookmarkFile(), "missing");  // nothing was missing yet

    view.reset();
    // Now a folder is gone. The next opening drops its bookmark from the store and the list at
    // once, and the debounced save then leaves it out of the file.
    QDir(tree.path("gone")).removeRecursively();
    view = std::make_unique<BookmarkPopoverView>(bookmarks, *state, language);
    showAndFocus(*view, view->filterField());
    EXPECT_EQ(order(), "kept");
    EXPECT_EQ(rows(), QStringList {"kept"});
    afterTheDebounce();
    EXPECT_FALSE(bookmarkFile().contains("gone"));
}

// Drag and drop, as the platform delivers it to the list: an enter, moves,
// and a drop, each at a point of the list's viewport.
class BookmarkDragAndDrop : public BookmarkPopover {
protected:
    // Centre of row `row` in viewport coordinates, where drops and clicks in these tests land.
    QPoint rowCentre(int row) const
    {
        return view->list()->visualRect(view->list()->rows().index(row)).center();
    }
    // A point 4 pixels below the bottom of row 2. It assumes at least three rows, which every test
    // here opens.
    QPoint tailZone() const
    {
        const QRect last = view->list()->visualRect(view->list()->rows().index(2));
        return {last.center().x(), last.bottom() + 4};
    }

    // Sends only an enter and, when `drop` is true, a drop, both at the same point with `payload`
    // as text. It returns whether the last sent event was accepted, so false means the list
    // refused the payload.
    bool drag(const QString &payload, const QPoint &at, bool drop)
    {
        // Events are delivered synchronously by sendEvent, so mime data on the stack outlives both
        // events.
        QMimeData data;
        data.setText(payload);
        QWidget *viewport = view->list()->viewport();
        QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        if (!drop)
            return enter.isAccepted();
        QDropEvent dropped(QPointF(at), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &dropped);
        return dropped.isAccepted();
    }

    // The row's bookmark id as text: a payload the list accepts, unlike other text (see
    // TextFromElsewhereIsRefused).
    QString idText(int row) const { return uuidText(view->list()->idAt(row)); }
};

TEST_F(BookmarkDragAndDrop, DropOnARowPlacesTheBookmarkAboveIt)
{
    open({"A", "B", "C"});
    ASSERT_TRUE(drag(idText(0), rowCentre(2), false));
    // While hovering row C, the indicator marks that row, by its id.
    EXPECT_EQ(view->model().dropIndicator(), BookmarkDropTarget::row(view->list()->idAt(2)));
    // Focus is taken away here, so the check below that the filter field gets it back after the
    // drop means something.
    view->filterField()->clearFocus();
    EXPECT_TRUE(drag(idText(0), rowCentre(2), true));
    // A dropped on C's row is placed above C: A,B,C becomes B,A,C.
    EXPECT_EQ(order(), "B,A,C");
    EXPECT_EQ(highlighted(), "A");
    EXPECT_EQ(view->model().dropIndicator(), std::nullopt);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->filterField()->hasFocus(); }, 5000));
}

TEST_F(BookmarkDragAndDrop, DropBelowTheLastRowMakesItLast)
{
    open({"A", "B", "C"});
    EXPECT_EQ(view->list()->dropTargetAt(tailZone()), BookmarkDropTarget::tail());
    EXPECT_TRUE(drag(idText(0), tailZone(), true));
    // A dropped in the zone below the last row goes to the end: A,B,C becomes B,C,A.
    EXPECT_EQ(order(), "B,C,A");
}

TEST_F(BookmarkDragAndDrop, TheZoneBelowTheLastRowIsNoRow)
{
    open({"A", "B", "C"});
    press(Qt::Key_Down);
    // A click in the zone below the rows selects nothing, so B stays selected.
    QTest::mouseClick(view->list()->viewport(), Qt::LeftButton, {}, tailZone());
    EXPECT_EQ(highlighted(), "B");
    // Its context menu would delete a bookmark of no row.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, tailZone(),
                           view->list()->viewport()->mapToGlobal(tailZone()));
    QApplication::sendEvent(view->list()->viewport(), &menu);
    // No menu opens and the order is unchanged.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(order(), "A,B,C");
    // Filtered, the rows end with the last one.
    type("A");
    ASSERT_FALSE(view->model().canReorder());
    EXPECT_EQ(view->list()->rows().rowCount(), view->list()->rows().count());
}

TEST_F(BookmarkDragAndDrop, TextFromElsewhereIsRefused)
{
    open({"A", "B", "C"});
    // A payload that is no row's id is refused: no move and no indicator.
    EXPECT_FALSE(drag(QStringLiteral("/home/someone/notes.txt"), rowCentre(1), true));
    EXPECT_EQ(order(), "A,B,C");
    EXPECT_EQ(view->model().dropIndicator(), std::nullopt);
}

TEST_F(BookmarkDragAndDrop, LeavingTheListClearsTheIndicator)
{
    open({"A", "B", "C"});
    // The enter is accepted first, so the indicator is set before the leave clears it.
    ASSERT_TRUE(drag(idText(2), rowCentre(0), false));
    QDragLeaveEvent leave;
    QApplication::sendEvent(view->list()->viewport(), &leave);
    EXPECT_EQ(view->model().dropIndicator(), std::nullopt);
}

}  // namespace
