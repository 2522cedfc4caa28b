// The command palette over its real store, shown by its presenter over a
// host widget, driven by keys and clicks.

#include "PopoverFixture.h"

#include "services/stores/BookmarkStore.h"
#include "state/palette/CommandPaletteStore.h"
#include "views/common/Toast.h"
#include "views/popovers/CommandPalettePresenter.h"
#include "views/popovers/CommandPaletteView.h"
#include "views/popovers/GraphemeHighlight.h"

#include <QDir>
#include <QScrollBar>

namespace {

class CommandPalette : public PopoverTest {
protected:
    // Passed to the store as the source of its row ids.
    SequentialUuidSource rowIds;
    QWidget host;
    QLineEdit before {&host};  // had the keyboard before the palette came
    std::unique_ptr<CommandPaletteStore> palette;
    std::unique_ptr<CommandPalettePresenter> presenter;
    // Every key command the store dispatches is recorded here instead of acting on a window.
    QList<KeyCommand> dispatched;

    // Order matters: state, store, dispatch hook, then the host shown and active with `before`
    // focused, and only then the presenter. The Return test checks that focus goes back to
    // `before`.
    void SetUp() override
    {
        makeState({""});
        palette
            = std::make_unique<CommandPaletteStore>(bookmarks, *state, visits, language, rowIds);
        palette->setKeyCommandDispatch(
            [this](const KeyCommand &command) { dispatched.append(command); });
        host.resize(900, 700);
        host.show();
        // Focus only sticks in an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
        before.setFocus();
        presenter = std::make_unique<CommandPalettePresenter>(&host, *palette, language, scheduler);
    }

    // Presents the store, expects the presenter to have made a view, then waits until the query
    // field holds focus. Keys sent before that could miss the field.
    CommandPaletteView &open()
    {
        palette->present();
        EXPECT_TRUE(presenter->view());
        EXPECT_TRUE(QTest::qWaitFor([&] { return view().queryField()->hasFocus(); }, 5000));
        return view();
    }
    // Dereferences the presenter's view, which the close tests expect to become null, so it is
    // called only while the palette is presented.
    CommandPaletteView &view() const { return *presenter->view(); }
    QString highlighted() const { return highlightedTitle(*view().list()); }
    // The folders of the tree bookmarked, in order.
    void bookmarkFolders(const QStringList &names)
    {
        for (const QString &name : names) {
            tree.addFolder(name);
            bookmarks.add(tree.path(name));
        }
    }
};

TEST_F(CommandPalette, ArrowsWrapAndScrollTheSelectionIntoView)
{
    QStringList names;
    for (int i = 0; i < 20; ++i)
        names << QStringLiteral("folder%1").arg(i, 2, 10, QLatin1Char('0'));
    bookmarkFolders(names);
    open();
    const int rows = int(palette->items().size());
    ASSERT_GT(rows, 9);  // more than the list shows at once
    // With more rows than fit, the list is held at its maximum height and scrolls.
    EXPECT_EQ(view().list()->height(), CommandPaletteView::maximumListHeight);
    press(Qt::Key_Up);
    // Up from row 0 wraps to the last index. That row's rectangle must lie inside the viewport, so
    // the list scrolled to it.
    EXPECT_EQ(palette->selectedIndex(), rows - 1);
    EXPECT_EQ(highlighted(), "folder19");
    const QRect last = view().list()->visualRect(view().list()->rows().index(rows - 1));
    EXPECT_TRUE(view().list()->viewport()->rect().contains(last));
    // Down from the last row wraps to row 0 and scrolls back to the top.
    press(Qt::Key_Down);
    EXPECT_EQ(palette->selectedIndex(), 0);
    EXPECT_EQ(view().list()->verticalScrollBar()->value(), 0);
}

TEST_F(CommandPalette, ReturnRunsTheSelectedCommandAndCloses)
{
    open();
    type("goBack");  // the label's key: no language is loaded
    ASSERT_FALSE(palette->items().isEmpty());
    // get_if yields null unless the first row is a command row, and the ASSERT then stops the test
    // before the dereference.
    const auto *first = std::get_if<PaletteItemKind::Command>(&palette->items().first().kind.value);
    ASSERT_TRUE(first);
    const KeyCommand expected = first->command;
    press(Qt::Key_Return);
    EXPECT_EQ(dispatched, QList<KeyCommand> {expected});
    // The command run is also recorded as the one recent command.
    EXPECT_EQ(palette->recentCommandKeys(), QList<KeyCommand> {expected});
    EXPECT_FALSE(palette->isPresented());
    // The view goes away some time after the store closes, so the test waits for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !presenter->view(); }, 5000));
    EXPECT_TRUE(before.hasFocus());  // the keyboard goes back
}

TEST_F(CommandPalette, EscapeClosesAndKeepsTheQueryUntilTheNextOpening)
{
    open();
    type("zz");
    press(Qt::Key_Escape);
    EXPECT_FALSE(palette->isPresented());
    // The store keeps "zz" after Escape, yet the next opening shows an empty field with row 0
    // selected.
    EXPECT_EQ(palette->query(), "zz");
    EXPECT_TRUE(dispatched.isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !presenter->view(); }, 5000));
    open();
    EXPECT_EQ(view().queryField()->text(), "");
    EXPECT_EQ(palette->selectedIndex(), 0);
}

TEST_F(CommandPalette, AClickSelectsTheRowThenRunsIt)
{
    bookmarkFolders({"one", "two"});
    open();
    const int two = int(rowTitles(*view().list()).indexOf("two"));
    ASSERT_GT(two, 0);
    QTest::mouseClick(view().list()->viewport(), Qt::LeftButton, {},
                      view().list()->visualRect(view().list()->rows().index(two)).center());
    EXPECT_EQ(palette->selectedIndex(), two);
    EXPECT_FALSE(palette->isPresented());
    ASSERT_TRUE(state->activeTab());
    EXPECT_EQ(active().currentPath(), tree.path("two"));
}

TEST_F(CommandPalette, AnEmptyListSaysSoAndReturnOnlyCloses)
{
    open();
    type("#%#");
    EXPECT_TRUE(view().noResultsLabel()->isVisible());
    EXPECT_EQ(view().noResultsLabel()->text(), "palette.noResults");
    EXPECT_FALSE(view().list()->isVisible());
    // The panel fits the text with its inset on every side.
    const QLabel &label = *view().noResultsLabel();
    EXPECT_TRUE(QTest::qWaitFor([&] {
        // Insets of 16 on the left, right and bottom, none on top. The layout can settle after the
        // label shows, so the check is polled.
        return view().rect().marginsRemoved(QMargins(16, 0, 16, 16)).contains(label.geometry());
    }));
    EXPECT_GE(label.height(), label.fontMetrics().height());
    // On an empty list Down leaves the index at 0, and Return only closes, dispatching nothing.
    press(Qt::Key_Down);
    EXPECT_EQ(palette->selectedIndex(), 0);
    press(Qt::Key_Return);
    EXPECT_TRUE(dispatched.isEmpty());
    EXPECT_FALSE(palette->isPresented());
}

TEST_F(CommandPalette, TheFirstRowSitsRightUnderTheFieldsDivider)
{
    bookmarkFolders({QStringLiteral("one"), QStringLiteral("two")});
    open();
    const PopoverList &list = *view().list();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.isVisible() && list.model()->rowCount() > 0; }));
    const QWidget *divider = nullptr;
    // The divider is found as a visible direct child 1 pixel tall and as wide as the view. If
    // several match, the last one wins.
    for (QWidget *child : view().findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisible() && child->height() == 1 && child->width() == view().width())
            divider = child;
    }
    ASSERT_TRUE(divider);
    const QRect firstRow = list.visualRect(list.model()->index(0, 0));
    const QPoint top = list.viewport()->mapTo(&view(), firstRow.topLeft());
    // The first row's top, mapped into the view, is the first pixel below the divider.
    EXPECT_EQ(top.y(), divider->geometry().bottom() + 1);
}

// The list builds its rows from the store as it shows them: after a query
// that matched nothing, a backspace brings back the store's rows, in order.
TEST_F(CommandPalette, AQueryMatchingNothingThenSomethingShowsItsRows)
{
    bookmarkFolders({"one", "two", "twofold"});
    open();
    type("two#");  // no temporary folder's name holds "#"
    EXPECT_TRUE(view().noResultsLabel()->isVisible());
    EXPECT_FALSE(view().list()->isVisible());
    press(Qt::Key_Backspace);
    EXPECT_FALSE(view().noResultsLabel()->isVisible());
    EXPECT_TRUE(view().list()->isVisible());
    // The store's rows, in its order. The list must show exactly these after coming back from no
    // results.
    QStringList titles;
    for (const PaletteItem &item : palette->items())
        titles << item.title;
    EXPECT_EQ(rowTitles(*view().list()), titles);
    EXPECT_TRUE(titles.contains("two"));
    EXPECT_TRUE(titles.contains("twofold"));
}

TEST_F(CommandPalette, TypingMovesTheSelectionBackToTheFirstRow)
{
    bookmarkFolders({"one", "two", "three"});
    open();
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    type("o");
    // Two Downs moved to index 2; typing resets both the store's index and the list's selected row
    // to 0.
    EXPECT_EQ(palette->selectedIndex(), 0);
    EXPECT_EQ(view().list()->rows().selectedRow(), 0);
}

TEST_F(CommandPalette, MatchedCharactersAreLitByWholeCharacters)
{
    // "e" and a combining acute accent take two code units: c0 a1 f2 e3 accent4 -5 n6.
    bookmarkFolders({QStringLiteral("cafe\u0301-notes")});
    open();
    type(QStringLiteral("\u00e9n"));
    ASSERT_FALSE(palette->items().isEmpty());
    const PaletteItem &item = palette->items().first();
    const PopoverRow row = view().list()->rows().rowAt(0);
    EXPECT_EQ(row.title, item.title);
    // The accent and its base letter are lit together.
    EXPECT_EQ(row.titleHighlight, (QList<TextRange> {{3, 2}, {6, 1}}));
    EXPECT_EQ(row.symbol, "bookmark.fill");
}

TEST_F(CommandPalette, AFolderFoundByItsPathLightsNothingInItsName)
{
    // A long name gives path positions many letters to fall on, so any that leaked into the title
    // would show.
    const QString name = QStringLiteral("long-folder-name-holding-many-letters-to-light-wrongly");
    tree.addFolder(QStringLiteral("xqx/") + name);
    bookmarks.add(tree.path(QStringLiteral("xqx/") + name));
    open();
    type("xqx");  // only the path holds it
    const int row = int(rowTitles(*view().list()).indexOf(name));
    ASSERT_GE(row, 0);
    // The store has match positions from the path, but none of them may light the title.
    ASSERT_FALSE(palette->items().at(row).matchPositions.isEmpty());
    EXPECT_TRUE(view().list()->rows().rowAt(row).titleHighlight.isEmpty());
}

TEST_F(CommandPalette, AGoneFolderIsReportedInAToastEachTime)
{
    bookmarkFolders({"gone"});
    QDir(tree.path("gone")).removeRecursively();
    // Two rounds show that the toast comes back after being dismissed; `attempt` is printed if a
    // check fails.
    for (int attempt = 0; attempt < 2; ++attempt) {
        open();
        press(Qt::Key_Return);
        EXPECT_TRUE(presenter->errorToast()->isVisible()) << attempt;
        EXPECT_EQ(presenter->errorToast()->text(), "palette.errorNotFound");
        presenter->errorToast()->dismiss();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !presenter->view(); }, 5000));
    }
}

}  // namespace
