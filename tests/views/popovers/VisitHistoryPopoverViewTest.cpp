// The visit-history sheet driven from the keyboard over a history of real
// folders in a temporary tree.

#include "PopoverFixture.h"

#include "services/stores/VisitHistoryStore.h"
#include "state/lists/VisitHistoryPopoverModel.h"
#include "views/common/EmptyStateWidget.h"
#include "views/popovers/UndoToast.h"
#include "views/popovers/VisitHistoryPopoverView.h"

#include <QDir>
#include <QToolButton>

namespace {

using namespace std::chrono_literals;

// Opens the sheet over a history written straight into the visits store. The view gets the
// fixture's scheduler, so tests move its time with advance() instead of waiting.
class VisitHistoryPopover : public PopoverTest {
protected:
    std::unique_ptr<VisitHistoryPopoverView> view;

    // A history of these folders, newest first; those in `missing` are not
    // on disk. Then the sheet opens.
    void open(const QStringList &names, const QStringList &missing = {})
    {
        // Every name becomes an entry even when its folder is not created, so the store can list
        // folders that are gone while the sheet leaves them out.
        QList<VisitHistoryEntry> entries;
        for (const QString &name : names) {
            if (!missing.contains(name))
                tree.addFolder(name);
            entries.append({tree.path(name)});
        }
        visits.setEntries(entries);
        makeState({""});
        visits.setShowPopover(true);
        view = std::make_unique<VisitHistoryPopoverView>(
            visits, *state, language, VisitHistoryPopoverView::Services {scheduler, beeper});
        // With no entries the filter field is hidden and never takes the focus, so waiting for it
        // would time out; only the window's exposure is awaited.
        if (names.isEmpty()) {
            view->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        } else {
            showAndFocus(*view, view->filterField());
        }
    }

    // The store's entries as folder names joined by commas, e.g. "a,b,c", so rows the list hides
    // still count.
    QString stored() const
    {
        QStringList names;
        for (const VisitHistoryEntry &entry : visits.entries())
            names << lastPathComponent(entry.url);
        return names.join(QLatin1Char(','));
    }
    QStringList rows() const { return rowTitles(*view->list()); }
    QString highlighted() const { return highlightedTitle(*view->list()); }
};

TEST_F(VisitHistoryPopover, EmptyHistoryShowsThePlaceholderOnly)
{
    open({});
    // An empty sheet is 270 px high, the same height it returns to once its last entry is gone for
    // good.
    EXPECT_EQ(view->height(), 270);
    EXPECT_TRUE(view->emptyState()->isVisible());
    EXPECT_EQ(view->emptyState()->symbol(), "clock.arrow.circlepath");
    EXPECT_EQ(view->emptyState()->title(), "visitHistory.empty");
    EXPECT_FALSE(view->filterField()->isVisible());
    EXPECT_EQ(hintTexts(*view->frame().hintBar),
              (QStringList {"↑↓ visitHistory.hint.move", "Enter visitHistory.hint.open",
                            "Ctrl+D visitHistory.hint.delete", "Esc visitHistory.hint.close"}));
}

TEST_F(VisitHistoryPopover, FoldersThatAreGoneAreNotListed)
{
    open({"a", "b", "c"}, {"a", "c"});
    EXPECT_EQ(rows(), QStringList {"b"});
    EXPECT_EQ(highlighted(), "b");
    // The expected height is 135 px plus 40 per entry: three stored entries make 255 px although
    // only one row is listed.
    EXPECT_EQ(view->height(), 135 + 3 * 40);  // counted from the history
}

TEST_F(VisitHistoryPopover, AHistoryOfVanishedFoldersShowsTheFilterOverThePlaceholder)
{
    open({"a", "b"}, {"a", "b"});
    EXPECT_TRUE(view->filterField()->isVisible());
    EXPECT_TRUE(view->noMatchState()->isVisible());
    // Two rows' room is less than the placeholder takes: the sheet grows.
    EXPECT_GE(view->noMatchState()->height(), view->noMatchState()->sizeHint().height());
    EXPECT_EQ(view->noMatchState()->symbol(), "magnifyingglass");
    EXPECT_EQ(view->noMatchState()->title(), "visitHistory.empty");
}

struct HeightCase : LabeledRow {
    int entries;
    int height;
};

class VisitHistoryPopoverHeight
    : public VisitHistoryPopover
    , public testing::WithParamInterface<HeightCase> { };

TEST_P(VisitHistoryPopoverHeight, FollowsTheHistoryUpToTwelveRows)
{
    QStringList names;
    for (int i = 0; i < GetParam().entries; ++i)
        names << QStringLiteral("f%1").arg(i);
    open(names);
    EXPECT_EQ(view->height(), GetParam().height);
}

// One entry gives 135 + 40 = 175 and twelve give 135 + 12 × 40 = 615. Twenty stay at 615, with the
// list scrolling past twelve rows.
INSTANTIATE_TEST_SUITE_P(Rows, VisitHistoryPopoverHeight,
                         testing::Values(HeightCase {{"one"}, 1, 175},
                                         HeightCase {{"twelve"}, 12, 615},
                                         HeightCase {{"twenty"}, 20, 615}),
                         rowName);

TEST_F(VisitHistoryPopover, ArrowsWrapAndRepeatWhileHeld)
{
    open({"a", "b", "c"});
    EXPECT_EQ(highlighted(), "a");  // the newest
    // Up from the first row wraps to the last, and Down from the last wraps back to the first. The
    // held-key repeat still moves the highlight, unlike keys that ignore repeats.
    press(Qt::Key_Up);
    EXPECT_EQ(highlighted(), "c");
    press(Qt::Key_Down);
    EXPECT_EQ(highlighted(), "a");
    pressRepeated(Qt::Key_Down);
    EXPECT_EQ(highlighted(), "b");
}

TEST_F(VisitHistoryPopover, FilterSelectsTheFirstMatchAndNoMatchDisablesReturn)
{
    open({"älpha", "beta", "gämma"});
    // "ä" matches the two names that hold it. Backspace then empties the filter and lists all
    // three again, yet the highlight stays on gämma because it is still listed.
    type("ä");
    EXPECT_EQ(rows(), (QStringList {"älpha", "gämma"}));
    press(Qt::Key_Down);
    EXPECT_EQ(highlighted(), "gämma");
    press(Qt::Key_Backspace);
    EXPECT_EQ(highlighted(), "gämma");  // kept while listed
    // A filter matching nothing shows the no-match placeholder; Return then opens no tab and
    // leaves the sheet open.
    type("#");
    EXPECT_TRUE(view->noMatchState()->isVisible());
    EXPECT_EQ(view->noMatchState()->title(), "visitHistory.noMatch");
    press(Qt::Key_Return);
    EXPECT_EQ(state->tabCount(), 1);
    EXPECT_TRUE(visits.showPopover());
}

TEST_F(VisitHistoryPopover, EscapeClearsTheFilterThenCloses)
{
    open({"a"});
    type("a");
    press(Qt::Key_Escape);
    EXPECT_EQ(view->filterField()->text(), "");
    EXPECT_TRUE(visits.showPopover());
    press(Qt::Key_Escape);
    EXPECT_FALSE(visits.showPopover());
}

// Down moves to b; Return then adds a second tab at b, closes the sheet and does not beep.
TEST_F(VisitHistoryPopover, ReturnOpensTheFolderInANewTab)
{
    open({"a", "b"});
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_EQ(state->tabCount(), 2);
    EXPECT_EQ(active().currentPath(), tree.path("b"));
    EXPECT_FALSE(visits.showPopover());
    EXPECT_EQ(beeper.beeps, 0);
}

TEST_F(VisitHistoryPopover, ReturnOnAFolderDeletedMeanwhileBeepsAndHidesItsRow)
{
    open({"a", "b", "c"});
    afterTheDebounce();
    // The first debounce lets the store save. Removing its file afterwards shows whether anything
    // is saved later.
    QFile::remove(dataFolder.path("visit-history.json"));
    press(Qt::Key_Down);
    QDir(tree.path("b")).removeRecursively();
    // b is deleted only after it is highlighted, so Return meets a folder that vanished while its
    // row was listed.
    press(Qt::Key_Return);
    EXPECT_EQ(beeper.beeps, 1);
    EXPECT_EQ(rows(), (QStringList {"a", "c"}));
    EXPECT_EQ(highlighted(), "a");
    EXPECT_EQ(state->tabCount(), 1);
    EXPECT_TRUE(visits.showPopover());
    afterTheDebounce();
    // The row is only hidden: the store keeps b and, once the second debounce has passed, has
    // written no file.
    EXPECT_EQ(stored(), "a,b,c");  // the history keeps it
    EXPECT_EQ(dataFile("visit-history.json"), "missing");
}

TEST_F(VisitHistoryPopover, CtrlDRemovesAndCtrlZPutsBack)
{
    open({"a", "b", "c"});
    // Up wraps to c, so the deletion removes the last row and the highlight has to move up to the
    // new last one.
    press(Qt::Key_Up);  // c, the last row
    press(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(stored(), "a,b");
    EXPECT_EQ(highlighted(), "b");  // the new last row
    ASSERT_TRUE(view->undoToast()->isOffering());
    EXPECT_EQ(view->undoToast()->message(), "visitHistory.deleted");

    // Ctrl+Z puts c back in its place, highlights it again and ends the offer.
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(stored(), "a,b,c");
    EXPECT_EQ(rows(), (QStringList {"a", "b", "c"}));
    EXPECT_EQ(highlighted(), "c");
    EXPECT_FALSE(view->undoToast()->isOffering());
    press(Qt::Key_Z, Qt::ControlModifier);  // nothing left to undo: the field's own undo
    EXPECT_EQ(stored(), "a,b,c");
}

TEST_F(VisitHistoryPopover, ToastButtonUndoesAndTheOfferEndsAfterFiveSeconds)
{
    open({"a", "b"});
    press(Qt::Key_D, Qt::ControlModifier);
    // The toast's button restores like Ctrl+Z. The second deletion removes a, the first row; after
    // five scheduler seconds Ctrl+Z no longer restores it, which leaves "b".
    view->undoToast()->undoButton()->click();
    EXPECT_EQ(stored(), "a,b");

    press(Qt::Key_D, Qt::ControlModifier);
    scheduler.advance(5s);
    EXPECT_FALSE(view->undoToast()->isOffering());
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(stored(), "b");
}

// The undo toast lies in a band of its own below the list, the sheet that
// much taller while it is offered: it covers neither the last row nor the
// placeholder of a list it emptied, and both show whole.
TEST_F(VisitHistoryPopover, DeletingTheOnlyEntryKeepsTheListUntilTheOfferEnds)
{
    open({"a"});
    press(Qt::Key_D, Qt::ControlModifier);
    // With no row left nothing is highlighted ("-"). The filter and the no-match placeholder stay
    // until the offer ends, when the empty state takes over at 270 px.
    EXPECT_EQ(highlighted(), "-");
    EXPECT_TRUE(view->filterField()->isVisible());
    ASSERT_TRUE(view->noMatchState()->isVisible());
    // The placeholder's rectangle in the sheet's coordinates, where the toast's geometry is
    // measured.
    const QRect placeholder(view->noMatchState()->mapTo(view.get(), QPoint(0, 0)),
                            view->noMatchState()->size());
    EXPECT_FALSE(placeholder.intersects(view->undoToast()->geometry()));
    EXPECT_GE(placeholder.height(), view->noMatchState()->sizeHint().height());
    EXPECT_TRUE(view->rect().contains(view->undoToast()->geometry()));
    scheduler.advance(5s);
    EXPECT_TRUE(view->emptyState()->isVisible());
    EXPECT_EQ(view->height(), 270);
}

TEST_F(VisitHistoryPopover, TheUndoToastCoversNoRow)
{
    // Three entries fit in the sheet, while twenty exceed the twelve-row cap, so the list scrolls
    // and its last row must still clear the toast.
    for (const int entries : {3, 20}) {
        SCOPED_TRACE(entries);
        QStringList names;
        for (int i = 0; i < entries; ++i)
            names << QStringLiteral("f%1").arg(i);
        open(names);
        press(Qt::Key_Up);  // the last row
        press(Qt::Key_D, Qt::ControlModifier);
        ASSERT_TRUE(view->undoToast()->isOffering());
        PopoverList &list = *view->list();
        const QModelIndex last = list.model()->index(list.model()->rowCount() - 1, 0);
        // The list is scrolled to its last row before measuring. The row must lie whole inside the
        // viewport and, once mapped into the sheet, stay apart from the toast.
        list.scrollTo(last);
        const QRect row = list.visualRect(last);
        const QRect shown(list.viewport()->mapTo(view.get(), row.topLeft()), row.size());
        EXPECT_TRUE(list.viewport()->rect().contains(row));
        EXPECT_FALSE(shown.intersects(view->undoToast()->geometry()));
        EXPECT_TRUE(view->rect().contains(view->undoToast()->geometry()));
        // Destroys this round's sheet before the next round opens its own.
        view.reset();
    }
}

TEST_F(VisitHistoryPopover, PlainDAndZAreTyping)
{
    // Without Ctrl, d and z are letters typed into the filter, and the stored history is left as
    // it was.
    open({"a"});
    type("dz");
    EXPECT_EQ(view->filterField()->text(), "dz");
    EXPECT_EQ(stored(), "a");
}

}  // namespace
