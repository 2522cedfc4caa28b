// The address bar: breadcrumbs, counts, and the filter field's keys.
#include "PaneFixture.h"

#include "support/LabeledRow.h"
#include "views/browser/AddressBarView.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

namespace {

// --- Segments of a path ------------------------------------------------------------

struct SegmentCase : LabeledRow {
    // The folder path as given, before any cleaning.
    QString folder;
    // The wanted segment labels, from the root down.
    QStringList labels;
    // The wanted path for each segment, one per label, in the same order.
    QStringList urls;
};

class BreadcrumbSegments : public testing::TestWithParam<SegmentCase> { };

// Splits breadcrumbSegments' result into its labels and urls, so each list is compared on its own.
TEST_P(BreadcrumbSegments, FollowTheCleanedPath)
{
    const SegmentCase &c = GetParam();
    QStringList labels, urls;
    for (const BreadcrumbSegment &segment : breadcrumbSegments(c.folder)) {
        labels << segment.label;
        urls << segment.url;
    }
    EXPECT_EQ(labels, c.labels);
    EXPECT_EQ(urls, c.urls);
}

// In "/Users/./me/../you", the "." is dropped and "me/.." cancels out, leaving /Users/you. "/.."
// stops at the root, and an empty path gives no segments. rowName names each case by its label.
INSTANTIATE_TEST_SUITE_P(
    Paths, BreadcrumbSegments,
    testing::Values(SegmentCase {{"rootIsOneSegment"}, "/", {"/"}, {"/"}},
                    SegmentCase {{"everyAncestor"},
                                 "/Users/me/Docs",
                                 {"/", "Users", "me", "Docs"},
                                 {"/", "/Users", "/Users/me", "/Users/me/Docs"}},
                    SegmentCase {{"trailingSlashDropped"},
                                 "/Users/me/",
                                 {"/", "Users", "me"},
                                 {"/", "/Users", "/Users/me"}},
                    SegmentCase {{"dotsResolved"},
                                 "/Users/./me/../you",
                                 {"/", "Users", "you"},
                                 {"/", "/Users", "/Users/you"}},
                    SegmentCase {{"aboveTheRootIsTheRoot"}, "/..", {"/"}, {"/"}},
                    SegmentCase {{"emptyGivesNone"}, "", {}, {}}),
    rowName);

// --- The bar in a pane -------------------------------------------------------------

class AddressBarTest : public PaneTest {
protected:
    AddressBarView &bar() const { return pane->addressBar(); }
    QLineEdit &field() const { return *bar().filterField(); }

    // Typing 's' in the pane is expected to focus the filter field. The assertion only leaves this
    // helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void startSearch()
    {
        type('s');
        ASSERT_TRUE(QTest::qWaitFor([this] { return field().hasFocus(); }, 5000));
    }
    // The wait also needs a non-empty item list, not just a matching path, so the folder waited
    // for must hold items.
    void waitForFolder(const QString &folder)
    {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return navigator().currentPath() == folder && !navigator().items().isEmpty(); },
            5000));
    }
};

// Every segment but the last is a button. The current folder is a bold label with no separator
// after it.
TEST_F(AddressBarTest, BreadcrumbsEndInTheBoldCurrentFolder)
{
    ASSERT_NO_FATAL_FAILURE(showPane());
    navigator().navigate(path(QStringLiteral("alpha")));
    const QList<BreadcrumbSegment> &segments = bar().segments();
    ASSERT_EQ(segments, breadcrumbSegments(path(QStringLiteral("alpha"))));
    for (qsizetype i = 0; i + 1 < segments.size(); ++i)
        EXPECT_TRUE(qobject_cast<QToolButton *>(bar().segmentWidget(i))) << i;
    auto *last = qobject_cast<QLabel *>(bar().segmentWidget(segments.size() - 1));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->text(), QStringLiteral("alpha"));
    EXPECT_GE(last->font().weight(), QFont::DemiBold);
    // Root, separator, ..., the folder without a separator after it.
    const QStringList texts = bar().stripTexts();
    EXPECT_EQ(texts.mid(0, 2), (QStringList {QStringLiteral("/"), QStringLiteral("/")}));
    EXPECT_EQ(texts.last(), QStringLiteral("alpha"));
    // Separators sit between segments, so n segments give 2n − 1 texts; four segments give seven.
    EXPECT_EQ(texts.size(), segments.size() * 2 - 1);

    navigator().navigate(QStringLiteral("/"));
    EXPECT_EQ(bar().stripTexts(), QStringList {QStringLiteral("/")});
    // At the root, the only segment is also the current folder, so it is a label.
    EXPECT_TRUE(qobject_cast<QLabel *>(bar().segmentWidget(0))) << "the root alone is no button";
}

TEST_F(AddressBarTest, ClickingAnAncestorGoesThereAndLists)
{
    ASSERT_NO_FATAL_FAILURE(showPane());
    navigator().navigate(path(QStringLiteral("alpha")));
    // The segment second from the end is alpha's parent, here the test tree's root.
    const qsizetype parent = bar().segments().size() - 2;
    QTest::mouseClick(bar().segmentWidget(parent), Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(waitForFolder(tree.root()));
    // After clicking an ancestor, focus moves from the address bar to the file table.
    EXPECT_TRUE(table().hasFocus());
}

TEST_F(AddressBarTest, TheStripScrollsToItsEnd)
{
    ASSERT_NO_FATAL_FAILURE(showPane());
    // The pane is narrowed so that the deep path is wider than the strip.
    pane->resize(560, 500);
    const QString deep = QStringLiteral(
        "alpha/a-rather-long-folder-name/another-rather-long-folder-name/and-a-third-one/deep");
    tree.addFolder(deep);
    navigator().navigate(path(deep));
    QScrollBar *scroll = bar().breadcrumbStrip()->horizontalScrollBar();
    // Waits for layout to give the scroll bar a range, then for it to reach the end, where the
    // current folder is.
    ASSERT_TRUE(QTest::qWaitFor([&] { return scroll->maximum() > 0; }, 5000))
        << "the path is wider than the strip";
    ASSERT_TRUE(QTest::qWaitFor([&] { return scroll->value() == scroll->maximum(); }, 5000));
}

TEST_F(AddressBarTest, ASegmentsMenuOpensATabCopiesAndBookmarks)
{
    ASSERT_NO_FATAL_FAILURE(showPane());
    navigator().navigate(path(QStringLiteral("alpha")));
    const BreadcrumbSegment parent = bar().segments().at(bar().segments().size() - 2);
    // The menu is created without a parent, so unique_ptr owns and deletes it.
    std::unique_ptr<QMenu> menu(bar().segmentMenu(parent, nullptr));
    const QList<QAction *> actions = menu->actions();
    // Expected order: new tab, copy path, separator, bookmark. Texts come out as their keys, as no
    // language bundle is set here.
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions.at(0)->text(), QStringLiteral("sidebar.newTab"));
    EXPECT_TRUE(actions.at(2)->isSeparator());

    // Clears earlier copies so only the copy action's path is checked.
    clipboard.copied.clear();
    actions.at(1)->trigger();
    EXPECT_EQ(clipboard.copied, QStringList {tree.root()});
    actions.at(3)->trigger();
    ASSERT_FALSE(bookmarks.bookmarks().isEmpty());
    EXPECT_EQ(bookmarks.bookmarks().last().url, tree.root());
    actions.at(0)->trigger();
    EXPECT_EQ(state->tabCount(), 2);
    EXPECT_EQ(state->activeTab()->navigator().currentPath(), tree.root());
    // Bookmarking from the menu does not raise the pane's bookmark-added notice.
    EXPECT_FALSE(pane->showBookmarkAdded()) << "the menu shows no toast";
}

TEST_F(AddressBarTest, CountsFollowTheItemsAndMarks)
{
    ASSERT_NO_FATAL_FAILURE(showPane());
    EXPECT_EQ(bar().itemCount()->text(), QStringLiteral("addressbar.itemCount.other"));
    // The marked count stays hidden until something is marked.
    EXPECT_FALSE(bar().markedCount()->isVisible());
    navigator().view().toggleMark(path(QStringLiteral("a.txt")));
    navigator().view().toggleMark(path(QStringLiteral("b.md")));
    EXPECT_TRUE(bar().markedCount()->isVisible());
    EXPECT_EQ(bar().markedCount()->text(), QStringLiteral("addressbar.markedCount.other"));
    navigator().view().clearMarks();
    EXPECT_FALSE(bar().markedCount()->isVisible());
}

TEST_F(AddressBarTest, CountTextsFillEachPlaceholderInTurn)
{
    // The shown-of-loaded text needs no language bundle. With the English bundle, a count of 0
    // takes the .other form, as in "0 items".
    EXPECT_EQ(AddressBarView::shownOfLoadedText(3, 120), QStringLiteral("3 / 120"));
    language.setBundle(LanguageEnvironment::bundleForLanguage(AppLanguage::en));
    EXPECT_EQ(language.count("addressbar.itemCount.one", "addressbar.itemCount.other", 0),
              QStringLiteral("0 items"));
}

TEST_F(AddressBarTest, TheFilterNarrowsAndCountsShownOfLoaded)
{
    ASSERT_NO_FATAL_FAILURE(showPane());
    // Marking an item first shows that search mode hides the marked count even when marks exist.
    navigator().view().toggleMark(path(QStringLiteral("a.txt")));
    ASSERT_NO_FATAL_FAILURE(startSearch());
    EXPECT_TRUE(bar().isSearchMode());
    EXPECT_FALSE(bar().markedCount()->isVisible()) << "search mode shows no marked count";
    type('t');
    type('x');
    EXPECT_EQ(navigator().filterQuery(), QStringLiteral("tx"));
    // In the test folder, "tx" leaves 2 of the 5 loaded items shown.
    EXPECT_EQ(bar().shownCount()->text(), QStringLiteral("2 / 5"));
    navigator().setFilterQuery(QStringLiteral("b"));
    EXPECT_EQ(field().text(), QStringLiteral("b")) << "a change made elsewhere shows";
}

// Before the first Down there is no cursor. Down puts it on the first shown item, and the
// selection follows the cursor.
TEST_F(AddressBarTest, ArrowsMoveTheCursorAndWrap)
{
    ASSERT_NO_FATAL_FAILURE(showPane());
    ASSERT_NO_FATAL_FAILURE(startSearch());
    press(Qt::Key_Down);
    const std::optional<QString> first = cursor();
    ASSERT_TRUE(first);
    press(Qt::Key_Up);
    const std::optional<QString> last = cursor();
    EXPECT_NE(last, first) << "Up from the first wraps to the last";
    press(Qt::Key_Down);
    EXPECT_EQ(cursor(), first) << "Down from the last wraps to the first";
    EXPECT_EQ(navigator().view().selectionIDs(), QSet<QString> {*first});

    // The bar does not handle Shift+Down: the cursor stays put and focus remains in the field.
    press(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(cursor(), first) << "Shift+Down is left to the field";
    EXPECT_TRUE(field().hasFocus());
}

TEST_F(AddressBarTest, SpaceMarksTheCursorItemElseTypesASpace)
{
    ASSERT_NO_FATAL_FAILURE(showPane());
    ASSERT_NO_FATAL_FAILURE(startSearch());
    // With no cursor item, Space types into the filter and marks nothing.
    press(Qt::Key_Space);
    EXPECT_EQ(navigator().filterQuery(), QStringLiteral(" "));
    EXPECT_TRUE(navigator().view().markedItemIDs().isEmpty());

    // The filter is cleared first so that Down has items to land on.
    navigator().setFilterQuery(QString());
    press(Qt::Key_Down);
    const QString item = *cursor();
    press(Qt::Key_Space);
    EXPECT_EQ(navigator().view().markedItemIDs(), QSet<QString> {item});
    EXPECT_EQ(navigator().filterQuery(), QString()) << "nothing typed";
}

TEST_F(AddressBarTest, ReturnOnAFolderEntersItAndLeavesSearchMode)
{
    ASSERT_NO_FATAL_FAILURE(showPane());
    ASSERT_NO_FATAL_FAILURE(startSearch());
    // "be" leaves beta as the first shown item.
    type('b');
    type('e');
    press(Qt::Key_Down);
    ASSERT_EQ(cursor(), path(QStringLiteral("beta")));
    press(Qt::Key_Return);
    ASSERT_NO_FATAL_FAILURE(waitForFolder(path(QStringLiteral("beta"))));
    EXPECT_FALSE(bar().isSearchMode());
    EXPECT_EQ(navigator().filterQuery(), QString());
}

TEST_F(AddressBarTest, ReturnOnAFileOpensItAndKeepsTheFilter)
{
    ASSERT_NO_FATAL_FAILURE(showPane());
    ASSERT_NO_FATAL_FAILURE(startSearch());
    type('c');
    press(Qt::Key_Down);
    ASSERT_EQ(cursor(), path(QStringLiteral("c.txt")));
    press(Qt::Key_Return);
    // The file goes to the opener. The bar stays in search mode and keeps the typed filter.
    EXPECT_EQ(opener.opened, QStringList {path(QStringLiteral("c.txt"))});
    EXPECT_TRUE(bar().isSearchMode());
    EXPECT_EQ(field().text(), QStringLiteral("c"));
}

TEST_F(AddressBarTest, EscapeEmptiesTheFilterThenLeavesSearchMode)
{
    ASSERT_NO_FATAL_FAILURE(showPane());
    ASSERT_NO_FATAL_FAILURE(startSearch());
    type('a');
    // The first Escape only empties a non-empty filter. The second leaves search mode and moves
    // focus back to the table.
    press(Qt::Key_Escape);
    EXPECT_EQ(navigator().filterQuery(), QString());
    EXPECT_TRUE(bar().isSearchMode());
    EXPECT_TRUE(field().hasFocus());
    press(Qt::Key_Escape);
    EXPECT_FALSE(navigator().isSearchActive());
    EXPECT_FALSE(bar().isSearchMode());
    ASSERT_TRUE(QTest::qWaitFor([this] { return table().hasFocus(); }, 5000));
}

}  // namespace
