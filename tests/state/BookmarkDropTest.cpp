// Dragging bookmarks to reorder them: the drop-zone tracking, the gap a drop
// lands in, what a drag carries, and a drop as the sheet applies it to the
// store.

#include "model/basics/UuidSource.h"
#include "services/stores/BookmarkStore.h"
#include "state/AppStateFixture.h"
#include "state/lists/BookmarkDropTarget.h"
#include "state/lists/BookmarkPopoverModel.h"

#include <QSignalSpy>
#include <QUrl>

#include "support/LabeledRow.h"

#include <gtest/gtest.h>

namespace {

// Fixed ids, so the drag text is known in advance: idA's hex digit comes back upper-cased from
// bookmarkDragData.
const QUuid idA = QUuid::fromString(QStringLiteral("{0000000a-0000-0000-0000-000000000000}"));
const QUuid idB = QUuid::fromString(QStringLiteral("{0000000b-0000-0000-0000-000000000000}"));

using Target = BookmarkDropTarget;

// current is the shown indicator, target is the zone that reported, and isTargeted says whether it
// was entering (true) or leaving (false).
struct TrackingCase : LabeledRow {
    std::optional<Target> current;
    Target target;
    bool isTargeted;
    std::optional<Target> expected;
};

class DropIndicatorTracking : public testing::TestWithParam<TrackingCase> { };

TEST_P(DropIndicatorTracking, FollowsTheDrag)
{
    const TrackingCase &c = GetParam();
    EXPECT_EQ(trackedDropIndicator(c.current, c.target, c.isTargeted), c.expected);
}

// Entering always replaces the indicator. Leaving clears it only when the leaving zone is the one
// shown, so a late leave from row A cannot erase row B or the tail.
INSTANTIATE_TEST_SUITE_P(
    EnterAndLeave, DropIndicatorTracking,
    testing::Values(
        TrackingCase {{"enterRow"}, std::nullopt, Target::row(idA), true, Target::row(idA)},
        TrackingCase {{"enterTail"}, Target::row(idA), Target::tail(), true, Target::tail()},
        TrackingCase {{"leaveNamedRow"}, Target::row(idA), Target::row(idA), false, std::nullopt},
        // The next row reported entering before this one reported leaving.
        TrackingCase {
            {"lateLeaveKeepsNewRow"}, Target::row(idB), Target::row(idA), false, Target::row(idB)},
        TrackingCase {
            {"lateLeaveOfRowKeepsTail"}, Target::tail(), Target::row(idA), false, Target::tail()},
        TrackingCase {{"leaveTail"}, Target::tail(), Target::tail(), false, std::nullopt},
        TrackingCase {{"leaveWithNothing"}, std::nullopt, Target::tail(), false, std::nullopt}),
    rowName);

// Only the text/plain format is set, and plainTextPayloads reads that text back as its single
// element.
TEST(BookmarkDragData, CarriesTheUpperCaseIdAsPlainText)
{
    const std::unique_ptr<QMimeData> data = bookmarkDragData(idA);
    EXPECT_EQ(data->formats(), QStringList {"text/plain"});
    EXPECT_EQ(data->text(), "0000000A-0000-0000-0000-000000000000");
    EXPECT_EQ(plainTextPayloads(data.get()), QStringList {data->text()});
}

// Data holding only file URLs, and a null pointer, both give an empty list.
TEST(BookmarkDragData, DroppedFilesAreNoText)
{
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a"))});
    EXPECT_TRUE(plainTextPayloads(&files).isEmpty());
    EXPECT_TRUE(plainTextPayloads(nullptr).isEmpty());
}

// A drop applied through the sheet's model to a real store holding [A, B, C].
class BookmarkDrop : public AppStateTest {
protected:
    // The three folders are bookmarked in order A, B, C, and the model is made to appear before
    // any test drives it.
    void SetUp() override
    {
        tree.add({{"A/", ""}, {"B/", ""}, {"C/", ""}});
        for (const char *name : {"A", "B", "C"})
            bookmarks.add(tree.path(QLatin1String(name)));
        makeState({""});
        model = std::make_unique<BookmarkPopoverModel>(bookmarks, *state);
        model->appear();
    }

    // Returns a null QUuid when no bookmark points at the name, which is what RowRemovedMeanwhile
    // relies on after removing one.
    QUuid idOf(const char *name) const
    {
        for (const Bookmark &bookmark : bookmarks.bookmarks()) {
            if (bookmark.url == tree.path(QLatin1String(name)))
                return bookmark.id;
        }
        return {};
    }

    // Turns the store's order into a string such as "A,B,C" for compact checks.
    QString order() const
    {
        QStringList names;
        for (const Bookmark &bookmark : bookmarks.bookmarks())
            names << lastPathComponent(bookmark.url);
        return names.join(QLatin1Char(','));
    }

    std::unique_ptr<BookmarkPopoverModel> model;
};

struct DropCase : LabeledRow {
    const char *dragged;
    const char *onto;  // a row's name, or nullptr for the tail
    const char *expected;
};

class BookmarkDropPlacement
    : public BookmarkDrop
    , public testing::WithParamInterface<DropCase> { };

TEST_P(BookmarkDropPlacement, LandsAboveTheRowOrLast)
{
    const DropCase &c = GetParam();
    // A null `onto` selects the tail target.
    const Target target = c.onto ? Target::row(idOf(c.onto)) : Target::tail();
    model->updateDropIndicator(target, true);
    QSignalSpy focus(model.get(), &BookmarkPopoverModel::filterFocusRequested);

    // A successful drop selects the dragged bookmark, clears the indicator, and asks once for the
    // filter to take focus.
    EXPECT_TRUE(model->drop(target, {uuidText(idOf(c.dragged))}));

    EXPECT_EQ(order(), c.expected);
    EXPECT_EQ(model->selectedID(), idOf(c.dragged));
    EXPECT_EQ(model->dropIndicator(), std::nullopt);
    EXPECT_EQ(focus.count(), 1);
}

// For example, in downwardsAboveC, A leaves [A,B,C] to give [B,C], then lands above C as B,A,C.
// ownRowUnchanged drops B above itself.
INSTANTIATE_TEST_SUITE_P(Examples, BookmarkDropPlacement,
                         testing::Values(DropCase {{"downwardsAboveC"}, "A", "C", "B,A,C"},
                                         DropCase {{"upwardsAboveA"}, "C", "A", "C,A,B"},
                                         DropCase {{"tailMakesLast"}, "A", nullptr, "B,C,A"},
                                         DropCase {{"ownRowUnchanged"}, "B", "B", "A,B,C"}),
                         rowName);

TEST_F(BookmarkDrop, OwnRowNeitherPublishesNorSaves)
{
    // The debounce is awaited first so any save from setup has happened; once the file is removed,
    // a new file could only come from this drop.
    afterTheDebounce();
    QFile::remove(dataFolder.path("bookmark.json"));
    QSignalSpy changes(&bookmarks, &BookmarkStore::bookmarksChanged);
    // Dropping onto its own row still counts as accepted, but the store neither emits a change nor
    // saves.
    EXPECT_TRUE(model->drop(Target::row(idOf("B")), {uuidText(idOf("B"))}));
    afterTheDebounce();
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(dataFile("bookmark.json"), "missing");
}

TEST_F(BookmarkDrop, ForeignTextIsRefused)
{
    model->updateDropIndicator(Target::tail(), true);
    const std::optional<QUuid> selected = model->selectedID();
    QSignalSpy focus(model.get(), &BookmarkPopoverModel::filterFocusRequested);

    // Neither payload names a stored bookmark (one is not an id, the other a fresh random one), so
    // the drop is refused.
    EXPECT_FALSE(model->drop(Target::tail(), {"hello", uuidText(QUuid::createUuid())}));

    EXPECT_EQ(order(), "A,B,C");
    // A refused drop still clears the indicator, but leaves the selection and focus alone.
    EXPECT_EQ(model->dropIndicator(), std::nullopt);
    EXPECT_EQ(model->selectedID(), selected);
    EXPECT_EQ(focus.count(), 0);
}

TEST_F(BookmarkDrop, FirstTextNamingABookmarkWins)
{
    // "not an id" is skipped and the next payload, B, is used; the tail target moves it last.
    EXPECT_TRUE(model->drop(Target::tail(), {"not an id", uuidText(idOf("B"))}));
    EXPECT_EQ(order(), "A,C,B");
}

TEST_F(BookmarkDrop, RowRemovedMeanwhileRefusesTheDrop)
{
    const QUuid c = idOf("C");
    model->updateDropIndicator(Target::row(c), true);
    // C is gone when the drop arrives, so its row target is refused and the indicator is cleared.
    bookmarks.remove(c);
    EXPECT_FALSE(model->drop(Target::row(c), {uuidText(idOf("A"))}));
    EXPECT_EQ(order(), "A,B");
    EXPECT_EQ(model->dropIndicator(), std::nullopt);
}

}  // namespace
