// Lists that keep some room below their last row (the bookmark list's drop
// zone, the settings' row lists' margin) shown at every height around the
// point where their rows and that room just fill the view: the scroll bar
// ends up shown exactly when the content does not fit, and the layout comes
// to rest. A view that undoes what its scroll area just decided shows and
// hides its scroll bar for ever and takes no more keys.

#include "PopoverFixture.h"

#include "state/lists/BookmarkPopoverModel.h"
#include "views/popovers/BookmarkListView.h"
#include "views/settings/ReorderableRowList.h"

#include <QAbstractScrollArea>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

// What a layout that does not come to rest keeps doing: the vertical scroll
// bar shown or hidden, the viewport resized, the area's layout requested.
// A bar shown and hidden over and over can keep the event loop from ever
// coming back to the test: past a bound the bar is kept shown, which ends
// the tug of war, and the view counts as one that runs away.
class LayoutActivity final : public QObject {
public:
    static constexpr int runawayToggles = 100;

    explicit LayoutActivity(QAbstractScrollArea &area)
        : m_area(area)
    {
        area.verticalScrollBar()->installEventFilter(this);
        area.viewport()->installEventFilter(this);
        area.installEventFilter(this);
    }

    int changes = 0;
    int toggles = 0;
    bool ranAway() const { return toggles >= runawayToggles; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
            if (watched == m_area.verticalScrollBar() && ++toggles == runawayToggles)
                m_area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            ++changes;
            break;
        case QEvent::Resize:
        case QEvent::LayoutRequest:
            ++changes;
            break;
        default:
            break;
        }
        return false;
    }

private:
    QAbstractScrollArea &m_area;
};

// Whether the layout comes to rest: a stretch of event processing without a
// change, well before a deadline that only a view that keeps going reaches.
bool comesToRest(const LayoutActivity &activity)
{
    const QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        const int before = activity.changes;
        if (!QTest::qWaitFor([&] { return activity.changes != before; }, 200))
            return true;
    }
    return false;
}

struct RoomCase : LabeledRow {
    int rows;
    bool bookmarks;  // else a settings row list
    // The list's height less the height of its rows and the room below them.
    int slack;
};

class ListRoomBelowRows
    : public PopoverTest
    , public testing::WithParamInterface<RoomCase> {
protected:
    // A window holding only `list`, `height` pixels high.
    void showAt(QAbstractScrollArea *list, int height)
    {
        window = std::make_unique<QWidget>();
        auto *column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(list);
        list->setFixedSize(300, height);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // The bookmark list over `rows` bookmarks, unfiltered: each row and the
    // drop zone below the last one.
    BookmarkListView *bookmarkList(int rows)
    {
        for (int i = 0; i < rows; ++i) {
            const QString name = QStringLiteral("folder%1").arg(i);
            tree.addFolder(name);
            bookmarks.add(tree.path(name));
        }
        makeState({""});
        auto *list = new BookmarkListView(new BookmarkPopoverModel(bookmarks, *state));
        list->model().appear();
        list->refresh();
        return list;
    }

    // A settings row list of `rows` text fields.
    static ReorderableRowList *rowList(int rows)
    {
        auto *list = new ReorderableRowList;
        list->setRowCount(rows, [](int position) {
            return new QLineEdit(QStringLiteral("pattern %1").arg(position));
        });
        return list;
    }

    std::unique_ptr<QWidget> window;
};

TEST_P(ListRoomBelowRows, TheScrollBarSettlesAndTheLastRowStaysWithinReach)
{
    const RoomCase &row = GetParam();
    QAbstractScrollArea *list = nullptr;
    int content = 0;
    if (row.bookmarks) {
        list = bookmarkList(row.rows);
        content = row.rows * PopoverList::rowHeight + BookmarkListView::tailZoneHeight;
    } else {
        auto *rows = rowList(row.rows);
        list = rows;
        content = rows->widget()->minimumSizeHint().height();
    }
    LayoutActivity activity(*list);
    // The viewport is as high as the list: no frame, no horizontal bar.
    ASSERT_NO_FATAL_FAILURE(showAt(list, content + row.slack));
    ASSERT_EQ(list->viewport()->height(), content + row.slack);

    QScrollBar *bar = list->verticalScrollBar();
    const bool overflows = row.slack < 0;
    ASSERT_TRUE(comesToRest(activity)) << activity.toggles << " times the bar came or went";
    ASSERT_FALSE(activity.ranAway()) << "the scroll bar was shown and hidden for ever";
    EXPECT_EQ(bar->isVisible(), overflows);
    // Scrolled to the end, the last row and the room below it are in view.
    EXPECT_EQ(bar->maximum(), std::max(0, -row.slack));
}

INSTANTIATE_TEST_SUITE_P(Heights, ListRoomBelowRows,
                         testing::Values(
                             // Thirteen bookmarks fill a Japanese sheet's list to within a few
                             // pixels of their drop zone.
                             RoomCase {{"bookmarksJustFit"}, 13, true, 0},
                             RoomCase {{"bookmarksZoneOnePixelShort"}, 13, true, -1},
                             RoomCase {{"bookmarksZoneHalfShown"}, 13, true, -4},
                             RoomCase {{"bookmarksZoneOnePixelShown"}, 13, true, -7},
                             RoomCase {{"bookmarksRowsJustFit"}, 13, true, -8},
                             RoomCase {{"bookmarksRowsOverflow"}, 13, true, -9},
                             RoomCase {{"bookmarksRoomToSpare"}, 13, true, 1},
                             RoomCase {{"fewBookmarksZoneShort"}, 3, true, -5},
                             RoomCase {{"rowListJustFits"}, 18, false, 0},
                             RoomCase {{"rowListMarginShort"}, 18, false, -3},
                             RoomCase {{"rowListRowsJustFit"}, 18, false, -8},
                             RoomCase {{"rowListRoomToSpare"}, 18, false, 1}),
                         rowName);

}  // namespace
