/*
 * Tests how a folder's column layout is encoded, checked and fitted, and how the browser table
 * keeps one layout per folder. The first tests use ColumnLayout alone: its JSON bytes are pinned
 * exactly, bytes that fail any check decode to no layout, and normalizing raises widths to each
 * column's minimum and keeps the name column shown. The ColumnLayoutPerFolder fixture then drives
 * a shown pane. A layout is stored in folderSettings under the current folder only after a user
 * change, such as a setter call or a header drag, and is read back whenever that folder is entered
 * again. Window resizes and reloads refit the columns to the viewport but are never stored.
 */
#include "PaneFixture.h"

#include "views/browser/ColumnLayout.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>

namespace {

using Column = ColumnLayout::Column;

// Keeps the columns in the order given, which matters because equality, encoding and index-based
// checks such as columns.at(3) all go by position.
ColumnLayout layoutOf(std::initializer_list<Column> columns)
{
    // The brace list is copied into a QList so it can be handed to the ColumnLayout aggregate.
    return ColumnLayout {QList<Column>(columns)};
}

TEST(ColumnLayout, EncodesCompactlyAndTheSameEveryTime)
{
    // The exact bytes are pinned: no whitespace, keys in the order id, width, visible, and columns
    // in the order name, dateModified, size, kind. Stored blobs can then be compared byte for
    // byte, as the per-folder tests below do.
    EXPECT_EQ(ColumnLayout::defaults().encoded(),
              QByteArray("{\"columns\":[{\"id\":\"name\",\"width\":320,\"visible\":true},"
                         "{\"id\":\"dateModified\",\"width\":180,\"visible\":true},"
                         "{\"id\":\"size\",\"width\":90,\"visible\":true},"
                         "{\"id\":\"kind\",\"width\":120,\"visible\":true}]}"));
    // A reordered layout with a hidden column must come back unchanged, so decoding keeps the
    // stored order and visibility rather than falling back to the default order.
    const ColumnLayout moved = layoutOf({{QStringLiteral("kind"), 100, false},
                                         {QStringLiteral("name"), 400, true},
                                         {QStringLiteral("size"), 70, true},
                                         {QStringLiteral("dateModified"), 150, true}});
    EXPECT_EQ(ColumnLayout::decoded(moved.encoded()), moved);
}

// One malformed input for the parameterized decode test.
struct BlobCase {
    // Used as the gtest name suffix, so each label must be a unique identifier.
    const char *label;
    QByteArray bytes;
};

// Parameterized over BlobCase so that each kind of bad input is reported as its own test.
class UnreadableBlob : public testing::TestWithParam<BlobCase> { };

// decoded returns an empty optional rather than a partial or default layout, so callers can tell
// unreadable bytes apart from a real layout.
TEST_P(UnreadableBlob, GivesNoLayout)
{
    EXPECT_FALSE(ColumnLayout::decoded(GetParam().bytes));
}

// The cases cover bytes that are not JSON, binary bytes, an object without "columns", only one of
// the four columns, the same id twice, an id outside the four known ones, and a width given as
// text. Together they require exactly the four known ids, each once, with numeric widths.
INSTANTIATE_TEST_SUITE_P(
    Blobs, UnreadableBlob,
    testing::Values(BlobCase {"notJson", "not json"},
                    BlobCase {"binaryPlist", QByteArray("bplist00\xd4\x01\x02", 10)},
                    BlobCase {"noColumns", "{}"},
                    BlobCase {"aColumnMissing",
                              "{\"columns\":[{\"id\":\"name\",\"width\":320,\"visible\":true}]}"},
                    BlobCase {"aColumnTwice",
                              "{\"columns\":[{\"id\":\"name\",\"width\":1,\"visible\":true},"
                              "{\"id\":\"name\",\"width\":1,\"visible\":true},"
                              "{\"id\":\"size\",\"width\":1,\"visible\":true},"
                              "{\"id\":\"kind\",\"width\":1,\"visible\":true}]}"},
                    BlobCase {"anUnknownColumn",
                              "{\"columns\":[{\"id\":\"name\",\"width\":1,\"visible\":true},"
                              "{\"id\":\"tags\",\"width\":1,\"visible\":true},"
                              "{\"id\":\"size\",\"width\":1,\"visible\":true},"
                              "{\"id\":\"kind\",\"width\":1,\"visible\":true}]}"},
                    BlobCase {"aWidthThatIsText",
                              "{\"columns\":[{\"id\":\"name\",\"width\":\"wide\",\"visible\":true},"
                              "{\"id\":\"dateModified\",\"width\":1,\"visible\":true},"
                              "{\"id\":\"size\",\"width\":1,\"visible\":true},"
                              "{\"id\":\"kind\",\"width\":1,\"visible\":true}]}"}),
    [](const auto &info) { return std::string(info.param.label); });

// Normalizing does two things: it forces the name column visible, and it raises each width below
// its minimum while leaving wider ones alone. From the expected values: name goes from 10 to 200
// and is shown again, dateModified goes from 10 to 140, size goes from 10 to 60 and stays hidden,
// and kind stays at 500.
TEST(ColumnLayout, InUseTheNameStaysAndNoColumnIsNarrowerThanItsMinimum)
{
    const ColumnLayout layout = layoutOf({{QStringLiteral("name"), 10, false},
                                          {QStringLiteral("dateModified"), 10, true},
                                          {QStringLiteral("size"), 10, false},
                                          {QStringLiteral("kind"), 500, true}})
                                    .normalized();
    EXPECT_EQ(layout,
              layoutOf({{QStringLiteral("name"), 200, true},
                        {QStringLiteral("dateModified"), 140, true},
                        {QStringLiteral("size"), 60, false},
                        {QStringLiteral("kind"), 500, true}}));
}

// --- Per folder -------------------------------------------------------------------------

class ColumnLayoutPerFolder : public PaneTest {
protected:
    // ASSERT_NO_FATAL_FAILURE makes a failed showPane abort SetUp, so gtest skips the test body
    // instead of running it against a pane that is not on screen.
    void SetUp() override
    {
        PaneTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(showPane());
    }

    // Assumes the name column is first in the default layout, which the pinned encoding above
    // confirms.
    ColumnLayout widerName(int width) const
    {
        ColumnLayout layout = ColumnLayout::defaults();
        layout.columns[0].width = width;
        return layout;
    }

    // Returns the raw bytes stored for that folder. An empty optional means no layout is kept
    // there, which is different from stored bytes that fail to decode.
    std::optional<QByteArray> storedFor(const QString &folder) const
    {
        return folderSettings.settingsForFolder(folder).columnLayout;
    }

    // The reload after navigate makes the new folder listed, and its layout applied, before the
    // caller checks the table.
    void enter(const QString &folder)
    {
        navigator().navigate(folder);
        navigator().reload();
    }

    // Drags the right edge of a column's header section by `dx`, as the
    // mouse does: press on the edge, move with the button down, release.
    void dragRightEdge(const QString &id, int dx) const
    {
        // The logical index is used because sectionViewportPosition and sectionSize take logical
        // indexes. Dereferencing columnOf assumes the id is one of the four known columns.
        QHeaderView *header = table().horizontalHeader();
        const int logical = *FileTableModel::columnOf(id);
        // The last pixel inside the section, where the header shows its resize handle. For
        // example, a name section at x 0 and width 320 gives edge 319.
        const int edge
            = header->sectionViewportPosition(logical) + header->sectionSize(logical) - 1;
        const int y = header->height() / 2;
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
        // The move is built by hand so that it reports the left button as held (buttons =
        // LeftButton) while its own button is NoButton, as a real drag does. The header only
        // resizes during a move with the button down.
        QMouseEvent move(QEvent::MouseMove, QPointF(edge + dx, y),
                         header->viewport()->mapToGlobal(QPointF(edge + dx, y)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(header->viewport(), &move);
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + dx, y));
    }

    // Returns an empty optional if nothing is stored, if the bytes do not decode, or if the id is
    // absent, so a test can tell "not stored" from a stored width.
    std::optional<int> storedWidth(const QString &folder, const QString &id) const
    {
        const std::optional<QByteArray> bytes = storedFor(folder);
        const std::optional<ColumnLayout> layout
            = bytes ? ColumnLayout::decoded(*bytes) : std::nullopt;
        if (!layout)
            return std::nullopt;
        for (const ColumnLayout::Column &column : layout->columns) {
            if (column.id == id)
                return column.width;
        }
        return std::nullopt;
    }

    // This is what the header actually shows. It can differ from the layout width when the name
    // column takes spare room or the last column stretches to the edge.
    int shownWidth(const QString &id) const
    {
        return table().horizontalHeader()->sectionSize(*FileTableModel::columnOf(id));
    }
    // The width the folder's layout gives a column; the name column is shown
    // wider when the table has room to spare.
    int layoutWidth(const QString &id) const
    {
        // Reads the width from the table's current layout, not from the header; returns -1 for an
        // unknown id.
        for (const ColumnLayout::Column &column : table().columnCustomization().columns) {
            if (column.id == id)
                return column.width;
        }
        return -1;
    }
};

// Neither the start folder nor a newly entered one stores anything while the user has changed
// nothing, so the default layout leaves no trace in the settings.
TEST_F(ColumnLayoutPerFolder, ADefaultTableStoresNothing)
{
    EXPECT_FALSE(storedFor(tree.root()));
    enter(path(QStringLiteral("alpha")));
    EXPECT_FALSE(storedFor(path(QStringLiteral("alpha"))));
}

// setColumnCustomization counts as a user change: it is stored at once under the current folder as
// the encoded layout.
TEST_F(ColumnLayoutPerFolder, EachFolderKeepsItsOwnLayoutAcrossVisitsAndIntoTheFile)
{
    table().setColumnCustomization(widerName(400));
    EXPECT_EQ(storedFor(tree.root()), widerName(400).encoded());
    EXPECT_EQ(layoutWidth(QStringLiteral("name")), 400);

    // A folder without a layout goes back to the default, and that change
    // is the new folder's to keep.
    enter(path(QStringLiteral("alpha")));
    EXPECT_EQ(layoutWidth(QStringLiteral("name")), 320);
    EXPECT_EQ(storedFor(path(QStringLiteral("alpha"))), ColumnLayout::defaults().encoded());
    table().setColumnCustomization(widerName(250));

    enter(tree.root());
    EXPECT_EQ(layoutWidth(QStringLiteral("name")), 400);
    enter(path(QStringLiteral("alpha")));
    EXPECT_EQ(layoutWidth(QStringLiteral("name")), 250);

    // Writing folder-settings.json waits on the scheduler. Advancing it one second runs the write,
    // and the file holds the layout base64-encoded, hence the toBase64 in the search.
    scheduler.advance(std::chrono::seconds(1));
    QFile file(dataFolder.path(QStringLiteral("folder-settings.json")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains(widerName(400).encoded().toBase64()));
}

// Stored bytes that do not decode give the default layout but are left in the settings as they
// are. The next user change replaces them with a full layout, here with kind (index 3) hidden.
TEST_F(ColumnLayoutPerFolder, UnreadableBytesGiveTheDefaultUntilTheNextChange)
{
    FolderSettings settings;
    settings.columnLayout = QByteArray("garbage");
    folderSettings.setSettings(settings, path(QStringLiteral("beta")));
    enter(path(QStringLiteral("beta")));
    EXPECT_EQ(table().columnCustomization(), ColumnLayout::defaults());
    EXPECT_EQ(storedFor(path(QStringLiteral("beta"))), QByteArray("garbage"));
    table().setColumnVisible(QStringLiteral("kind"), false);
    EXPECT_EQ(
        ColumnLayout::decoded(*storedFor(path(QStringLiteral("beta"))))->columns.at(3).visible,
        false);
}

// Hiding the name column is refused outright: section 0 stays visible, and because nothing
// changed, nothing is stored.
TEST_F(ColumnLayoutPerFolder, TheNameColumnCannotBeHidden)
{
    table().setColumnVisible(QStringLiteral("name"), false);
    EXPECT_FALSE(table().horizontalHeader()->isSectionHidden(0));
    EXPECT_FALSE(storedFor(tree.root()));
}

// The spy counts writes to the settings store. Resizes, reloads, a new file and a change of
// grouping and sort all refit or refill the table, and none of them may be taken for a user
// change. The qWait calls let posted relayouts run before the count is checked.
TEST_F(ColumnLayoutPerFolder, ResizingTheWindowOrReloadingIsNoUserChange)
{
    QSignalSpy written(&folderSettings, &FolderSettingsStore::allChanged);
    pane->resize(1400, 700);
    QTest::qWait(20);
    pane->resize(600, 300);
    navigator().reload();
    tree.addFile(QStringLiteral("new.txt"));
    navigator().reload();
    viewOptions.setOptions({GroupKey::kind, SortKey::size, SortDirection::ascending, 1});
    QTest::qWait(20);
    EXPECT_EQ(written.size(), 0);
}

// The right edge is the section's viewport position plus its size. The last visible column must
// end exactly at the viewport's width, both before and after a resize, which may relayout later
// and so is waited for.
TEST_F(ColumnLayoutPerFolder, TheLastColumnShownReachesTheWindowsEdge)
{
    QHeaderView *header = table().horizontalHeader();
    const auto rightEdgeOf = [header](const QString &id) {
        const int logical = *FileTableModel::columnOf(id);
        return header->sectionViewportPosition(logical) + header->sectionSize(logical);
    };
    EXPECT_EQ(rightEdgeOf(QStringLiteral("kind")), header->viewport()->width());
    pane->resize(1300, 500);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return rightEdgeOf(QStringLiteral("kind")) == header->viewport()->width(); }, 5000));
    // Once kind is hidden, size becomes the last column and takes over the stretch. The stored
    // widths of size (index 2) and kind (index 3) stay at their defaults, 90 and 120.
    table().setColumnVisible(QStringLiteral("kind"), false);
    EXPECT_EQ(rightEdgeOf(QStringLiteral("size")), header->viewport()->width());
    // What is stored is the column's own width, not the stretch.
    const ColumnLayout stored = *ColumnLayout::decoded(*storedFor(tree.root()));
    EXPECT_EQ(stored.columns.at(2).width, ColumnLayout::defaults().columns.at(2).width);
    EXPECT_EQ(stored.columns.at(3).width, ColumnLayout::defaults().columns.at(3).width);
}

// Dragging left by 400 would take the name column below its minimum of 200, so both the layout and
// the stored width stop at 200. Storing happens after the release is handled, hence the wait.
TEST_F(ColumnLayoutPerFolder, ADragOnTheHeaderIsTheUsersAndKeepsTheMinimum)
{
    // The right edge of the name column, dragged far to the left.
    dragRightEdge(QStringLiteral("name"), -400);
    ASSERT_TRUE(QTest::qWaitFor([this] { return storedFor(tree.root()).has_value(); }, 5000));
    EXPECT_EQ(layoutWidth(QStringLiteral("name")), 200);
    EXPECT_EQ(ColumnLayout::decoded(*storedFor(tree.root()))->columns.at(0).width, 200);
    // The last column, stretched to the edge, keeps its own width.
    EXPECT_EQ(ColumnLayout::decoded(*storedFor(tree.root()))->columns.at(3).width,
              ColumnLayout::defaults().columns.at(3).width);
}

// 291 is chosen to be above the name minimum of 200 and below the name's shown width, which the
// ASSERT_GT checks first. The drag offset is the difference between the two, so the section ends
// up exactly 291 wide.
TEST_F(ColumnLayoutPerFolder, TheNameWidthTheUserDragsIsTheWidthShownAndComesBack)
{
    const QStringList others {QStringLiteral("dateModified"), QStringLiteral("size"),
                              QStringLiteral("kind")};
    // True only while dateModified, size and kind each show exactly their ideal width, that is,
    // the name drag took no room from them.
    const auto othersAtTheirWidths = [&] {
        for (const QString &id : others) {
            if (shownWidth(id) != ColumnLayout::idealWidth(id))
                return false;
        }
        return true;
    };
    ASSERT_GT(shownWidth(QStringLiteral("name")), 291);
    dragRightEdge(QStringLiteral("name"), 291 - shownWidth(QStringLiteral("name")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return storedFor(tree.root()).has_value(); }, 5000));
    EXPECT_EQ(storedWidth(tree.root(), QStringLiteral("name")), 291);
    // Let the release and whatever it posts run: the width stays.
    QTest::qWait(50);
    EXPECT_EQ(shownWidth(QStringLiteral("name")), 291);
    EXPECT_TRUE(othersAtTheirWidths());

    // A wider window, another folder and back: the stored width is shown.
    pane->resize(1300, 500);
    QTest::qWait(20);
    EXPECT_EQ(shownWidth(QStringLiteral("name")), 291);
    enter(path(QStringLiteral("alpha")));
    EXPECT_GT(shownWidth(QStringLiteral("name")), 291);
    enter(tree.root());
    EXPECT_EQ(shownWidth(QStringLiteral("name")), 291);
    EXPECT_TRUE(othersAtTheirWidths());
}

// Widening size by 30 stores 90 + 30 = 120 for it, while the stored name width stays at its ideal.
// The shown name column still shrinks so that the header length equals the viewport width.
TEST_F(ColumnLayoutPerFolder, ADragOnAnotherColumnLeavesTheNameWidthAsItWas)
{
    dragRightEdge(QStringLiteral("size"), 30);
    ASSERT_TRUE(QTest::qWaitFor([this] { return storedFor(tree.root()).has_value(); }, 5000));
    EXPECT_EQ(storedWidth(tree.root(), QStringLiteral("size")),
              ColumnLayout::idealWidth(QStringLiteral("size")) + 30);
    EXPECT_EQ(storedWidth(tree.root(), QStringLiteral("name")),
              ColumnLayout::idealWidth(QStringLiteral("name")));
    // The name column still gives up what the wider column took.
    QHeaderView *header = table().horizontalHeader();
    EXPECT_EQ(header->length(), header->viewport()->width());
}

// The widths grow, shrink and grow again. At each one the header fills the viewport with no
// horizontal scroll bar, name stays the widest column, and every other column is at least its
// minimum. After the last width (900), kind shows its ideal width.
TEST_F(ColumnLayoutPerFolder, TheNameColumnTakesTheSpareWidthAndAllFourFit)
{
    QHeaderView *header = table().horizontalHeader();
    for (const int width : {1300, 640, 900}) {
        pane->resize(width, 500);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return header->length() == header->viewport()->width(); }, 5000))
            << width;
        EXPECT_FALSE(table().horizontalScrollBar()->isVisible()) << width;
        for (const QString &id :
             {QStringLiteral("dateModified"), QStringLiteral("size"), QStringLiteral("kind")}) {
            EXPECT_GT(shownWidth(QStringLiteral("name")), shownWidth(id)) << width;
            EXPECT_GE(shownWidth(id), ColumnLayout::minimumWidth(id)) << width;
        }
    }
    EXPECT_EQ(shownWidth(QStringLiteral("kind")), ColumnLayout::idealWidth(QStringLiteral("kind")));
}

}  // namespace
