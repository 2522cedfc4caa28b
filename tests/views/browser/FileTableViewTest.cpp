/*
 * Checks that the pane's file table reflects the navigator: flat and grouped rows, header rows,
 * cell data for each role, and the selection kept in step both ways, through filters, sorts and
 * groupings. Further tests cover double click, the load-error overlay, where the focus goes, and
 * scrolling the cursor's row into view, which happens on a later turn of the event loop, so many
 * checks wait. The first fixture works on the shared five-item tree with the pane shown; the
 * scroll fixtures build 300 files so the table is taller than its window, and the resort fixture
 * sizes them so that sorting by size turns the name order round. The last tests check the table
 * scroll anchor alone: how it finds a table and when it calls back.
 */
#include "PaneFixture.h"
#include "model/basics/DateText.h"

#include "support/LabeledRow.h"

#include "views/browser/TableScrollAnchor.h"
#include "views/common/EmptyStateWidget.h"

#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>

namespace {

class FileTableViewTest : public PaneTest {
protected:
    // The pane is shown first, so the table has the geometry that clicks and visibility checks
    // need.
    void SetUp() override
    {
        PaneTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(showPane());
    }

    // Each grouping sorts by name, ascending, so the expected row orders below are fixed.
    void groupBy(GroupKey key)
    {
        viewOptions.setOptions({key, SortKey::name, SortDirection::ascending, 1});
    }

    // Reads the first column's display text of each selected row and sorts it, so the order rows
    // were selected in does not matter.
    QStringList selectedNames() const
    {
        QStringList names;
        for (const QModelIndex &index : table().selectionModel()->selectedRows())
            names << index.data().toString();
        names.sort();
        return names;
    }

    // Dereferences rowOf, so the item must be a shown row; one that is filtered out or missing may
    // not be passed.
    QPoint centreOf(const QString &relative) const
    {
        const int row = *model().rowOf(path(relative));
        return table().visualRect(model().index(row, 0)).center();
    }
};

// Rows by name: a.txt, alpha, b.md, beta, c.txt (kinds from the real service).
TEST_F(FileTableViewTest, FlatRowsAreTheDisplayList)
{
    // In a flat list every row is an item and there are no header rows.
    EXPECT_EQ(
        rows(),
        (QStringList {QStringLiteral("a.txt"), QStringLiteral("alpha"), QStringLiteral("b.md"),
                      QStringLiteral("beta"), QStringLiteral("c.txt")}));
    EXPECT_TRUE(model().headerRows().isEmpty());
}

// rows() writes a header as its title in brackets.
TEST_F(FileTableViewTest, GroupedByDirectoryHeadsEachGroupWithItsLookedUpTitle)
{
    groupBy(GroupKey::directory);
    EXPECT_EQ(
        rows(),
        (QStringList {QStringLiteral("[viewOptions.group.folders]"), QStringLiteral("alpha"),
                      QStringLiteral("beta"), QStringLiteral("[viewOptions.group.files]"),
                      QStringLiteral("a.txt"), QStringLiteral("b.md"), QStringLiteral("c.txt")}));
    // Header rows span every column and take no flags, so they can be neither selected nor made
    // current.
    EXPECT_EQ(model().headerRows(), (QList<int> {0, 3}));
    EXPECT_EQ(table().columnSpan(3, 0), FileTableModel::columnCount_);
    EXPECT_EQ(model().flags(model().index(3, 0)), Qt::NoItemFlags);
}

// The headers are sorted before the comparison, so only their texts count, not their order.
TEST_F(FileTableViewTest, GroupedByKindHeadsAreTheKindsInTheInterfaceLanguage)
{
    groupBy(GroupKey::kind);
    // Generic kinds are table texts; type names read the same in every language.
    const struct {
        AppLanguage language;
        QStringList headers;
    } rows[] {{AppLanguage::ja, {"フォルダ", "Markdown", "テキスト"}},
              {AppLanguage::en, {"Folder", "Markdown", "Plain Text"}}};
    for (const auto &row : rows) {
        language.setBundle(LanguageEnvironment::bundleForLanguage(row.language));
        QStringList headers = model().groupHeaders();
        headers.sort();
        QStringList expected = row.headers;
        expected.sort();
        EXPECT_EQ(headers, expected) << rawValue(row.language).toStdString();
    }
}

// Groups follow the palette's order, not the items' names: palette[0] holds b.md, then palette[1]
// c.txt, then a tag ID the palette lacks under its own ID, and the untagged a.txt and beta last.
TEST_F(FileTableViewTest, GroupedByTagFollowsThePaletteThenOtherTagsThenTheUntagged)
{
    const QList<TagPaletteEntry> palette = settings.settings().tagPalette;
    tags.setAll({{path(QStringLiteral("c.txt")), palette.at(1).id},
                 {path(QStringLiteral("b.md")), palette.at(0).id},
                 {path(QStringLiteral("alpha")), QStringLiteral("no-such-tag")}});
    groupBy(GroupKey::tag);
    EXPECT_EQ(rows(),
              (QStringList {QLatin1Char('[') + palette.at(0).name + QLatin1Char(']'),
                            QStringLiteral("b.md"),
                            QLatin1Char('[') + palette.at(1).name + QLatin1Char(']'),
                            QStringLiteral("c.txt"), QStringLiteral("[no-such-tag]"),
                            QStringLiteral("alpha"), QStringLiteral("[viewOptions.group.untagged]"),
                            QStringLiteral("a.txt"), QStringLiteral("beta")}));

    // Changing the tags regroups at once: everything is untagged, so that group comes first.
    tags.setAll({});
    EXPECT_EQ(rows().first(), QStringLiteral("[viewOptions.group.untagged]"))
        << "a change of tags groups again";
}

TEST_F(FileTableViewTest, TheSortColumnsHeaderIsTinted)
{
    // A column counts as tinted when its header has any foreground data.
    const auto tinted = [this] {
        QStringList titles;
        for (int column = 0; column < FileTableModel::columnCount_; ++column) {
            if (model().headerData(column, Qt::Horizontal, Qt::ForegroundRole).isValid())
                titles << model().headerData(column, Qt::Horizontal).toString();
        }
        return titles;
    };
    EXPECT_EQ(tinted(), QStringList {QStringLiteral("fileList.column.name")});
    // Size is picked twice; only its column is tinted either way.
    viewOptions.selectSort(SortKey::size);
    viewOptions.selectSort(SortKey::size);
    EXPECT_EQ(tinted(), QStringList {QStringLiteral("fileList.column.size")})
        << "whatever the direction";
    // With the Japanese bundle, the tinted title is that language's word for size.
    language.setBundle(LanguageEnvironment::bundleForLanguage(AppLanguage::ja));
    EXPECT_EQ(tinted(), QStringList {QStringLiteral("サイズ")}) << "the titles follow the language";
}

TEST_F(FileTableViewTest, DetailCellsShowDatesSizesAndKinds)
{
    const int fileRow = *model().rowOf(path(QStringLiteral("c.txt")));
    const int folderRow = *model().rowOf(path(QStringLiteral("alpha")));
    const QString emDash = QStringLiteral("\u2014");
    // c.txt holds three bytes and shows a size key, a folder has no size and shows an em dash, and
    // the kind shows as a key.
    EXPECT_EQ(model().index(fileRow, FileTableModel::sizeColumn).data().toString(),
              "fileSize.bytes.other");
    EXPECT_EQ(model().index(folderRow, FileTableModel::sizeColumn).data().toString(), emDash);
    // The date as every view writes it (its texts in each language: DateTexts).
    EXPECT_EQ(model().index(fileRow, FileTableModel::dateModifiedColumn).data().toString(),
              dateText(QFileInfo(path(QStringLiteral("c.txt"))).lastModified()));
    EXPECT_EQ(model().index(folderRow, FileTableModel::kindColumn).data().toString(),
              "kind.folder");
    EXPECT_EQ(model().index(fileRow, FileTableModel::kindColumn).data().toString(),
              "kind.plainText");
}

TEST_F(FileTableViewTest, NameCellsCarryMarkAndTagLooks)
{
    const QList<TagPaletteEntry> palette = settings.settings().tagPalette;
    // Three tags whose colours test the name colour: a dark one, a light one, and "#12", a colour
    // that is not valid.
    tags.setAll({{path(QStringLiteral("a.txt")), QStringLiteral("dark")},
                 {path(QStringLiteral("b.md")), QStringLiteral("light")},
                 {path(QStringLiteral("c.txt")), QStringLiteral("broken")}});
    // Tags are set first and the palette after it, so the cells must pick up a palette change on
    // their own.
    settings.setTagPalette(
        {{QStringLiteral("dark"), QStringLiteral("Dark"), QStringLiteral("#202020")},
         {QStringLiteral("light"), QStringLiteral("Light"), QStringLiteral("#F0F0F0")},
         {QStringLiteral("broken"), QStringLiteral("Broken"), QStringLiteral("#12")}});
    navigator().view().toggleMark(path(QStringLiteral("a.txt")));
    const QModelIndex dark = model().index(*model().rowOf(path(QStringLiteral("a.txt"))), 0);
    const QModelIndex light = model().index(*model().rowOf(path(QStringLiteral("b.md"))), 0);
    const QModelIndex broken = model().index(*model().rowOf(path(QStringLiteral("c.txt"))), 0);
    const QModelIndex plain = model().index(*model().rowOf(path(QStringLiteral("beta"))), 0);

    EXPECT_TRUE(dark.data(FileTableModel::MarkedRole).toBool());
    EXPECT_TRUE(dark.data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(light.data(FileTableModel::MarkedRole).toBool());
    // A dark tag gets a white name, a light one a black name; an invalid colour gives no tag
    // colour and a black name, and an untagged row has neither.
    EXPECT_EQ(dark.data(FileTableModel::NameColorRole).value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(light.data(FileTableModel::NameColorRole).value<QColor>(), QColor(Qt::black));
    EXPECT_EQ(light.data(FileTableModel::TagColorRole).value<QColor>(), QColor(0xF0, 0xF0, 0xF0));
    EXPECT_FALSE(broken.data(FileTableModel::TagColorRole).isValid());
    EXPECT_EQ(broken.data(FileTableModel::NameColorRole).value<QColor>(), QColor(Qt::black));
    EXPECT_FALSE(plain.data(FileTableModel::TagColorRole).isValid());
    EXPECT_FALSE(plain.data(FileTableModel::NameColorRole).isValid());
    // A tagged row's accessible text is a key of its own, while an untagged row reads as its name.
    EXPECT_EQ(dark.data(Qt::AccessibleTextRole).toString(),
              QStringLiteral("fileList.accessibility.tagged"));
    EXPECT_EQ(plain.data(Qt::AccessibleTextRole).toString(), QStringLiteral("beta"));

    // The mark colour applies only to marked rows: light is not marked and gets none.
    settings.setMarkColorHex(QStringLiteral("#FF0000"));
    EXPECT_EQ(dark.data(FileTableModel::MarkColorRole).value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(light.data(FileTableModel::MarkColorRole).isValid());
}

// --- Selection ---------------------------------------------------------------------

TEST_F(FileTableViewTest, TheNavigatorsSelectionShowsInTheTable)
{
    // The table's selection and current row follow the navigator's; selecting nothing clears both.
    navigator().view().select(path(QStringLiteral("b.md")));
    EXPECT_EQ(selectedNames(), QStringList {QStringLiteral("b.md")});
    EXPECT_EQ(table().currentIndex().row(), *model().rowOf(path(QStringLiteral("b.md"))));
    navigator().view().select(std::nullopt);
    EXPECT_TRUE(selectedNames().isEmpty());
}

TEST_F(FileTableViewTest, ClicksInTheTableSelectInTheNavigator)
{
    // A plain click selects a single item; Ctrl+click adds one, and the cursor moves to each row
    // clicked.
    QTest::mouseClick(table().viewport(), Qt::LeftButton, {}, centreOf(QStringLiteral("alpha")));
    EXPECT_EQ(navigator().view().selectionIDs(), QSet<QString> {path(QStringLiteral("alpha"))});
    EXPECT_EQ(cursor(), path(QStringLiteral("alpha")));
    QTest::mouseClick(table().viewport(), Qt::LeftButton, Qt::ControlModifier,
                      centreOf(QStringLiteral("c.txt")));
    EXPECT_EQ(navigator().view().selectionIDs(),
              (QSet<QString> {path(QStringLiteral("alpha")), path(QStringLiteral("c.txt"))}));
    EXPECT_EQ(cursor(), path(QStringLiteral("c.txt")));
}

struct GroupingCase : LabeledRow {
    GroupKey group;
};

class SelectAllTest
    : public FileTableViewTest
    , public testing::WithParamInterface<GroupingCase> { };

// Run flat and under two groupings, so the header rows must never count as items.
TEST_P(SelectAllTest, CtrlAThenSpaceMarksEveryItemAndASortKeepsThem)
{
    groupBy(GetParam().group);
    putCursorOn(QStringLiteral("b.md"));
    // Ctrl+A selects every item, and the cursor stays on one of them.
    press(Qt::Key_A, Qt::ControlModifier);
    const QSet<QString> every {path(QStringLiteral("a.txt")), path(QStringLiteral("alpha")),
                               path(QStringLiteral("b.md")), path(QStringLiteral("beta")),
                               path(QStringLiteral("c.txt"))};
    EXPECT_EQ(navigator().view().selectionIDs(), every);
    EXPECT_TRUE(cursor() && every.contains(*cursor()));
    press(Qt::Key_Space);
    EXPECT_EQ(navigator().view().markedItemIDs(), every);

    // A new sort keeps both the marks and the selection, shown in the table as well.
    viewOptions.selectSort(SortKey::size);
    EXPECT_EQ(navigator().view().markedItemIDs(), every);
    EXPECT_EQ(selectedNames().size(), 5);
    for (int row = 0; row < model().rowCount(); ++row) {
        // itemAt gives null for header rows, which carry no mark.
        if (model().itemAt(row)) {
            EXPECT_TRUE(model().index(row, 0).data(FileTableModel::MarkedRole).toBool()) << row;
        }
    }

    // An arrow key after selecting all leaves one item selected.
    press(Qt::Key_A, Qt::ControlModifier);
    // After select all, an arrow key collapses the selection to one item.
    press(Qt::Key_Up);
    EXPECT_EQ(navigator().view().selectionIDs().size(), 1);
    EXPECT_EQ(selectedNames().size(), 1);
    press(Qt::Key_A, Qt::ControlModifier);

    // Space again unmarks them all; one row fewer selected is not everything.
    press(Qt::Key_Space);
    EXPECT_TRUE(navigator().view().markedItemIDs().isEmpty());
    // Ctrl+click on a selected row removes just that row from the selection.
    QTest::mouseClick(table().viewport(), Qt::LeftButton, Qt::ControlModifier,
                      centreOf(QStringLiteral("beta")));
    EXPECT_EQ(navigator().view().selectionIDs(),
              every - QSet<QString> {path(QStringLiteral("beta"))});
}

INSTANTIATE_TEST_SUITE_P(Groupings, SelectAllTest,
                         testing::Values(GroupingCase {"none", GroupKey::none},
                                         GroupingCase {"kind", GroupKey::kind},
                                         GroupingCase {"directory", GroupKey::directory}),
                         rowName);

TEST_F(FileTableViewTest, SelectingEveryFilteredItemSelectsOnlyThose)
{
    // The filter "t" leaves a.txt, beta and c.txt, and Ctrl+A selects only those.
    navigator().setFilterQuery(QStringLiteral("t"));
    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(navigator().view().selectionIDs(),
              (QSet<QString> {path(QStringLiteral("a.txt")), path(QStringLiteral("beta")),
                              path(QStringLiteral("c.txt"))}));
}

// Each row sets a selection under the filter "t", then types a new query; selected lists the names
// selected, rows the rows expected afterwards.
struct FilterKeystrokeCase : LabeledRow {
    QStringList selected;  // before the keystroke, with the cursor on the last
    QString query;
    QStringList rows;
};

class FilterKeystrokeTest
    : public FileTableViewTest
    , public testing::WithParamInterface<FilterKeystrokeCase> { };

// The rows move under a selection without the table being reset: the table
// must not keep rows selected, or a current row, that the navigator let go.
TEST_P(FilterKeystrokeTest, LeavesTheTableWithTheNewRowsAndNothingSelected)
{
    const FilterKeystrokeCase &c = GetParam();
    navigator().setFilterQuery(QStringLiteral("t"));
    QSet<QString> selection;
    for (const QString &name : c.selected)
        selection.insert(path(name));
    // The selection is set in the navigator, and the cursor then goes on its last name.
    navigator().view().setSelection(selection);
    putCursorOn(c.selected.last());
    ASSERT_EQ(selectedNames().size(), c.selected.size());

    navigator().setFilterQuery(c.query);
    EXPECT_EQ(rows(), c.rows);
    // Even when a selected item is still a row, as in "typedOnItemStays", the table keeps neither
    // a selection nor a current row.
    EXPECT_TRUE(selectedNames().isEmpty());
    EXPECT_FALSE(table().currentIndex().isValid());
    // Each row's item ID matches the expected order.
    for (int row = 0; row < model().rowCount(); ++row)
        EXPECT_EQ(model().index(row, 0).data(FileTableModel::ItemIdRole), path(c.rows.at(row)));

    // Without a cursor the first Down starts at the top.
    press(Qt::Key_Down);
    EXPECT_EQ(cursor(), path(c.rows.first()));
    EXPECT_EQ(selectedNames(), QStringList {c.rows.first()});
    EXPECT_EQ(table().currentIndex().row(), 0);
}

// Filtered by "t": a.txt, beta, c.txt.
INSTANTIATE_TEST_SUITE_P(
    Keystrokes, FilterKeystrokeTest,
    testing::Values(FilterKeystrokeCase {{"typedOnItemStays"},
                                         {QStringLiteral("c.txt")},
                                         QStringLiteral("tx"),
                                         {QStringLiteral("a.txt"), QStringLiteral("c.txt")}},
                    FilterKeystrokeCase {{"typedOnItemGoes"},
                                         {QStringLiteral("beta")},
                                         QStringLiteral("tx"),
                                         {QStringLiteral("a.txt"), QStringLiteral("c.txt")}},
                    FilterKeystrokeCase {{"clearedSelectionOfSeveral"},
                                         {QStringLiteral("beta"), QStringLiteral("c.txt")},
                                         QString(),
                                         {QStringLiteral("a.txt"), QStringLiteral("alpha"),
                                          QStringLiteral("b.md"), QStringLiteral("beta"),
                                          QStringLiteral("c.txt")}},
                    FilterKeystrokeCase {{"onlyAnotherStays"},
                                         {QStringLiteral("a.txt")},
                                         QStringLiteral("ta"),
                                         {QStringLiteral("beta")}}),
    rowName);

TEST_F(FileTableViewTest, ARightPressDoesNotSelect)
{
    // A right click does not change the navigator's selection.
    navigator().view().select(path(QStringLiteral("a.txt")));
    QTest::mouseClick(table().viewport(), Qt::RightButton, {}, centreOf(QStringLiteral("beta")));
    EXPECT_EQ(navigator().view().selectionIDs(), QSet<QString> {path(QStringLiteral("a.txt"))});
}

TEST_F(FileTableViewTest, ChangingTheGroupingDropsTheSelectionAndCursor)
{
    // A new grouping lets go of the cursor and of the selection, in the navigator and in the
    // table.
    navigator().view().select(path(QStringLiteral("b.md")));
    groupBy(GroupKey::kind);
    EXPECT_FALSE(cursor());
    EXPECT_TRUE(navigator().view().selectionIDs().isEmpty());
    EXPECT_TRUE(selectedNames().isEmpty());
}

TEST_F(FileTableViewTest, LettersDoNotSearchTheRows)
{
    // Typing "z" then "c" leaves the cursor on a.txt; it does not jump to c.txt.
    navigator().view().select(path(QStringLiteral("a.txt")));
    type('z');
    type('c');
    EXPECT_EQ(cursor(), path(QStringLiteral("a.txt")));
}

// --- Double click --------------------------------------------------------------------

TEST_F(FileTableViewTest, ADoubleClickEntersAFolderAndOpensAFile)
{
    // The lambda clicks once before the double click, like a real double click.
    const auto doubleClick = [this](const QString &relative) {
        // The first click of the two selects the row, as a real one does.
        QTest::mouseClick(table().viewport(), Qt::LeftButton, {}, centreOf(relative));
        QTest::mouseDClick(table().viewport(), Qt::LeftButton, {}, centreOf(relative));
    };
    doubleClick(QStringLiteral("c.txt"));
    // A file goes to the opener.
    EXPECT_EQ(opener.opened, QStringList {path(QStringLiteral("c.txt"))});

    doubleClick(QStringLiteral("beta"));
    // A folder is entered; beta is empty, and its listing comes later, so the test waits for no
    // items and no rows.
    EXPECT_EQ(navigator().currentPath(), path(QStringLiteral("beta")));
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return navigator().items().isEmpty() && rows().isEmpty(); }, 5000));
}

TEST_F(FileTableViewTest, ADoubleClickWhileFilteringDoesNothing)
{
    // With search active, the primary action does not enter the selected folder beta.
    navigator().setSearchActive(true);
    navigator().view().select(path(QStringLiteral("beta")));
    table().primaryAction();
    EXPECT_EQ(navigator().currentPath(), tree.root());
}

// --- Load error ------------------------------------------------------------------------

TEST_F(FileTableViewTest, AFolderThatCannotBeReadShowsWhyInsteadOfRows)
{
    // The listing fails with EACCES, and the overlay shows the permission title instead of rows.
    fs.ops.listingError = EACCES;
    navigator().reload();
    ASSERT_TRUE(table().loadErrorView()->isVisible());
    EXPECT_EQ(table().loadErrorView()->title(),
              QStringLiteral("fileList.error.permissionDenied.title"));
    // No settings page grants access on Linux: no button offers one.
    EXPECT_TRUE(table().loadErrorView()->actionButtons().isEmpty());

    // Any other error, here EIO, shows the generic title, and its description is the navigator's
    // error message in the current language.
    fs.ops.listingError = EIO;
    navigator().reload();
    EXPECT_EQ(table().loadErrorView()->title(), QStringLiteral("fileList.error.other.title"));
    EXPECT_TRUE(table().loadErrorView()->actionButtons().isEmpty());
    EXPECT_EQ(table().loadErrorView()->description(),
              language.text(navigator().loadError()->message()));
}

TEST_F(FileTableViewTest, AnEmptyFolderOrAnEmptyFilterShowsNoOverlay)
{
    // A filter that matches nothing, or an empty folder like alpha, leaves the overlay hidden: it
    // shows only for errors.
    navigator().setFilterQuery(QStringLiteral("zzzz"));
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_FALSE(table().loadErrorView()->isVisible());
    navigator().navigate(path(QStringLiteral("alpha")));
    navigator().reload();
    EXPECT_FALSE(table().loadErrorView()->isVisible());
}

// --- Focus ---------------------------------------------------------------------------

TEST_F(FileTableViewTest, TheTableTakesTheFocusBackWhenTheFilterEnds)
{
    // A field parented to the pane holds the focus while search is active.
    auto *field = new QLineEdit(pane.get());
    field->show();
    navigator().setSearchActive(true);
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([field] { return field->hasFocus(); }, 5000));
    // Ending the search gives the focus back to the table.
    navigator().setSearchActive(false);
    EXPECT_TRUE(QTest::qWaitFor([this] { return table().hasFocus(); }, 5000));
}

TEST_F(FileTableViewTest, WithTheViewOptionsOpenAGroupChangeLeavesTheFocusThere)
{
    // The view options popover takes the focus when it opens.
    pane->setShowViewOptions(true);
    QWidget *popover = pane->viewOptionsPopover();
    ASSERT_TRUE(popover);
    ASSERT_TRUE(QTest::qWaitFor([popover] { return popover->hasFocus(); }, 5000));
    groupBy(GroupKey::directory);
    // A short wait gives any focus change queued by the regrouping a chance to run.
    QTest::qWait(20);
    EXPECT_TRUE(popover->hasFocus());
    // Closing the popover gives the focus back to the table.
    pane->setShowViewOptions(false);
    EXPECT_TRUE(QTest::qWaitFor([this] { return table().hasFocus(); }, 5000));
}

// --- Cursor following --------------------------------------------------------------------

class FileTableScrollTest : public PaneTest {
protected:
    // No shared entries; 300 files named with three-digit zero padding (file000 to file299), so
    // name order is number order and, ungrouped, each number is its row.
    FileTableScrollTest()
        : PaneTest(std::vector<TempTree::Entry> {})
    {
        for (int i = 0; i < 300; ++i)
            tree.addFile(QStringLiteral("file%1.txt").arg(i, 3, 10, QLatin1Char('0')));
    }

    // True only when the whole row lies inside the viewport.
    bool rowIsVisible(int row) const
    {
        const QRect rect = table().visualRect(model().index(row, 0));
        return table().viewport()->rect().contains(rect);
    }
};

TEST_F(FileTableScrollTest, TheCursorRowIsScrolledIntoViewOnTheNextTurn)
{
    ASSERT_NO_FATAL_FAILURE(showPane());
    // The scroll anchor exists only once the table is on screen.
    ASSERT_TRUE(QTest::qWaitFor([this] { return table().scrollAnchor() != nullptr; }, 5000));
    navigator().view().select(path(QStringLiteral("file250.txt")));
    // Selecting does not scroll in the same call; the row shows only after the event loop turns.
    EXPECT_FALSE(rowIsVisible(250)) << "not within the move itself";
    EXPECT_TRUE(QTest::qWaitFor([this] { return rowIsVisible(250); }, 5000));
}

// A tab opened at a search hit, a bookmark or a palette row has its cursor
// before its table exists.
TEST_F(FileTableScrollTest, ACursorPlacedBeforeTheTableShowsIsScrolledIntoView)
{
    // The cursor is set before the pane is shown, and the row still scrolls into view once it is.
    navigator().view().select(path(QStringLiteral("file250.txt")));
    ASSERT_NO_FATAL_FAILURE(showPane());
    EXPECT_TRUE(QTest::qWaitFor([this] { return rowIsVisible(250); }, 5000));
}

TEST_F(FileTableScrollTest, HomeAndEndGoToTheFirstAndLastItemAndScrollThere)
{
    // Grouped by kind of entry, the rows are the folder header, d1, the files header, then the 300
    // files.
    tree.addFolder(QStringLiteral("d1"));
    navigator().reload();
    viewOptions.setOptions({GroupKey::directory, SortKey::name, SortDirection::ascending, 1});
    ASSERT_NO_FATAL_FAILURE(showPane());
    putCursorOn(QStringLiteral("file100.txt"));
    // End moves to file299 in the last row and selects it alone.
    press(Qt::Key_End);
    EXPECT_EQ(cursor(), path(QStringLiteral("file299.txt")));
    EXPECT_EQ(navigator().view().selectionIDs(),
              QSet<QString> {path(QStringLiteral("file299.txt"))});
    EXPECT_TRUE(QTest::qWaitFor([this] { return rowIsVisible(model().rowCount() - 1); }, 5000));
    // The first row is the folders' header: Home stops on the first item.
    press(Qt::Key_Home);
    EXPECT_EQ(cursor(), path(QStringLiteral("d1")));
    EXPECT_TRUE(QTest::qWaitFor([this] { return rowIsVisible(1); }, 5000));
}

TEST_F(FileTableScrollTest, GroupedRowsCountTheirHeaders)
{
    tree.addFolder(QStringLiteral("d1"));
    tree.addFolder(QStringLiteral("d2"));
    tree.addFolder(QStringLiteral("d3"));
    navigator().reload();
    viewOptions.setOptions({GroupKey::directory, SortKey::name, SortDirection::ascending, 1});
    ASSERT_NO_FATAL_FAILURE(showPane());
    // Rows: folder header 0, d1 to d3 at 1 to 3, files header 4, file000 at 5.
    EXPECT_EQ(model().rowOf(path(QStringLiteral("file000.txt"))), 5)
        << "two headers and three folders before it";
    // "d" matches only the folders, so file000 has no row.
    navigator().setFilterQuery(QStringLiteral("d"));
    EXPECT_FALSE(model().rowOf(path(QStringLiteral("file000.txt"))));
}

// The keys that sort and group the list anew, pressed on a folder taller
// than the window with the cursor far down: the rows are laid out afresh,
// and the cursor's row is where the user can see it. Sizes fall as the
// names rise, so each sort puts the cursor's item somewhere else.
class FileTableResortTest : public FileTableScrollTest {
protected:
    // The same names again, with 300 - i bytes each: file000 holds 300, file299 holds one.
    FileTableResortTest()
    {
        for (int i = 0; i < 300; ++i)
            tree.addFile(QStringLiteral("file%1.txt").arg(i, 3, 10, QLatin1Char('0')),
                         QByteArray(300 - i, 'x'));
    }

    // Empty when there is no cursor or its item is not a shown row.
    std::optional<int> cursorRow() const
    {
        return cursor() ? model().rowOf(*cursor()) : std::nullopt;
    }
};

TEST_F(FileTableResortTest, EachSortKeepsTheCursorRowInView)
{
    ASSERT_NO_FATAL_FAILURE(showPane());
    ASSERT_TRUE(QTest::qWaitFor([this] { return table().scrollAnchor() != nullptr; }, 5000));
    putCursorOn(QStringLiteral("file250.txt"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return rowIsVisible(250); }, 5000));
    // Date, size, kind, and back to the name.
    for (int press = 1; press <= 4; ++press) {
        const SortKey before = viewOptions.options().sortKey;
        type('o');
        ASSERT_NE(viewOptions.options().sortKey, before);
        // A sort never moves the cursor to another item; only its row changes.
        ASSERT_EQ(cursor(), path(QStringLiteral("file250.txt")));
        ASSERT_TRUE(cursorRow());
        EXPECT_TRUE(QTest::qWaitFor([this] { return rowIsVisible(*cursorRow()); }, 5000))
            << "sort key " << int(viewOptions.options().sortKey) << ": row " << *cursorRow()
            << " off screen at scroll " << table().verticalScrollBar()->value();
    }
}

// A new grouping lets go of the cursor: the list shows its top, where the
// next arrow press puts the cursor.
TEST_F(FileTableResortTest, AGroupingStartsTheListAtTheTop)
{
    ASSERT_NO_FATAL_FAILURE(showPane());
    ASSERT_TRUE(QTest::qWaitFor([this] { return table().scrollAnchor() != nullptr; }, 5000));
    putCursorOn(QStringLiteral("file250.txt"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return rowIsVisible(250); }, 5000));
    // g picks a grouping and lets go of the cursor, so the top row, the first header, must be
    // visible.
    type('g');
    ASSERT_NE(viewOptions.options().groupKey, GroupKey::none);
    EXPECT_FALSE(cursor());
    EXPECT_TRUE(QTest::qWaitFor([this] { return rowIsVisible(0); }, 5000))
        << "the first group's header is off screen at scroll "
        << table().verticalScrollBar()->value();
    // The first Down puts the cursor on an item, and its row must be in view.
    press(Qt::Key_Down);
    ASSERT_TRUE(cursorRow());
    EXPECT_TRUE(QTest::qWaitFor([this] { return rowIsVisible(*cursorRow()); }, 5000));
}

// Another program changes the folder while the user looks at the middle of
// it: the rows follow, and the cursor, selection, marks and scroll position
// stay as the user left them.
TEST_F(FileTableScrollTest, AFolderChangeKeepsTheCursorSelectionMarksAndScrollPosition)
{
    ASSERT_NO_FATAL_FAILURE(showPane());
    ASSERT_TRUE(QTest::qWaitFor([this] { return table().scrollAnchor() != nullptr; }, 5000));
    putCursorOn(QStringLiteral("file150.txt"));
    // Shift+Down from file150 selects file150 and file151 and moves the cursor to file151, which
    // is then marked.
    press(Qt::Key_Down, Qt::ShiftModifier);
    navigator().view().toggleMark(path(QStringLiteral("file151.txt")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return rowIsVisible(151); }, 5000));
    const int scrolled = table().verticalScrollBar()->value();
    // The view must have scrolled, or an unchanged scroll position would prove nothing.
    ASSERT_GT(scrolled, 0);
    const QSet<QString> selection = navigator().view().selectionIDs();
    ASSERT_EQ(selection.size(), 2);

    // file150a sorts between file150 and file151, and zzz.txt comes last; with file298 removed the
    // row count goes from 300 to 301.
    tree.addFile(QStringLiteral("file150a.txt"));
    tree.addFile(QStringLiteral("zzz.txt"));
    QFile::remove(path(QStringLiteral("file298.txt")));
    navigator().reloadInBackground(
        DirectoryChange {{"file150a.txt", "zzz.txt", "file298.txt"}, false});
    ASSERT_TRUE(QTest::qWaitFor([this] { return model().rowCount() == 301; }, 5000));
    // Lets the queued updates after the reload reach the table before the checks.
    QCoreApplication::processEvents();

    EXPECT_EQ(cursor(), path(QStringLiteral("file151.txt")));
    EXPECT_EQ(navigator().view().selectionIDs(), selection);
    EXPECT_EQ(navigator().view().markedItemIDs(),
              QSet<QString> {path(QStringLiteral("file151.txt"))});
    // Although a row was added above the cursor, the scroll position is the same value.
    EXPECT_EQ(table().verticalScrollBar()->value(), scrolled);
    const FileItem *current = model().itemAt(table().currentIndex().row());
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->id(), path(QStringLiteral("file151.txt")));
    QSet<QString> shownSelected;
    for (const QModelIndex &index : table().selectionModel()->selectedRows())
        shownSelected.insert(model().itemAt(index.row())->id());
    EXPECT_EQ(shownSelected, selection);
    EXPECT_EQ(rows().mid(150, 3), (QStringList {"file150.txt", "file150a.txt", "file151.txt"}));
}

// --- Scroll anchor ------------------------------------------------------------------------

TEST(TableScrollAnchor, FindsTheFirstTableDepthFirst)
{
    QWidget root;
    auto *first = new QWidget(&root);
    auto *nested = new QTableView(first);
    auto *second = new QTableView(&root);
    // The search is depth first: the table nested under the first child is found before the later
    // sibling, a table passed in is returned itself, and a widget with no table under it gives
    // null.
    EXPECT_EQ(TableScrollAnchor::findTableView(&root), nested);
    EXPECT_EQ(TableScrollAnchor::findTableView(second), second);
    EXPECT_EQ(TableScrollAnchor::findTableView(new QWidget(&root)), nullptr);
}

TEST(TableScrollAnchor, ResolvesOnTheNextTurnEachTimeItComesOnScreen)
{
    QWidget window;
    auto *anchor = new TableScrollAnchor(&window);
    QList<QWidget *> resolved;
    // The callback runs on a later turn after the window shows, not inside show.
    anchor->setOnResolve([&resolved](QWidget *view) { resolved << view; });
    window.show();
    EXPECT_TRUE(resolved.isEmpty()) << "not within the show itself";
    ASSERT_TRUE(QTest::qWaitFor([&] { return resolved.size() == 1; }, 5000));

    QList<QWidget *> replaced;
    window.hide();
    // Showing again resolves again; only the newest callback is called, and it receives the anchor
    // itself.
    window.show();
    anchor->setOnResolve([&replaced](QWidget *view) { replaced << view; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return replaced.size() == 1; }, 5000));
    EXPECT_EQ(resolved.size(), 1) << "the newest callback gets it";
    EXPECT_EQ(replaced.first(), anchor);
}

TEST(TableScrollAnchor, AnAnchorGoneBeforeItsTurnResolvesNothing)
{
    QWidget window;
    auto *anchor = new TableScrollAnchor(&window);
    int calls = 0;
    anchor->setOnResolve([&calls](QWidget *) { ++calls; });
    window.show();
    // The anchor is deleted before its turn comes, so its callback is never called.
    delete anchor;
    QTest::qWait(20);
    EXPECT_EQ(calls, 0);
}

}  // namespace
