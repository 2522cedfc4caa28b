/*
 * Checks how a navigator turns its listing into what is shown. It covers the sort taken from the
 * attached view-options store rather than the folder settings, the filter query and what a change
 * of it clears, and grouping by directory, kind or tag into the visible order. Most tests start
 * from mixed(), whose /f listing no sort key preserves, so each expected order can only come from
 * the sort or grouping under test. Tag tests supply a lookup and a palette through the view's tag
 * context. The step tests check that next-item cursor moves follow the current grouping and ask a
 * lookup with a generation for each item's tag once.
 */
#include "NavigatorFixture.h"

#include "services/stores/TagStore.h"
#include "support/LabeledRow.h"

#include <functional>

namespace {

// Adds mixed() to the navigator fixture. The sizes 5, 9 and 1 and the modification seconds 20, 10,
// 30, 40 and 50 make name, size and date each give a different order.
class Display : public NavigatorTest {
protected:
    // /f: two folders and three files of three kinds, in a listing order
    // that no sort key keeps.
    std::unique_ptr<Navigator> mixed()
    {
        // Must be set before makeNavigator so this navigator gets the shared folder-settings and
        // view-options stores; the sort tests depend on that.
        withStores = true;
        fileSystem.folders.insert(
            "/f",
            {item("/f", "b.md", 5, 20, "Markdown"), item("/f", "zoo/", std::nullopt, 10),
             item("/f", "a.txt", 9, 30, "Plain Text"), item("/f", "c.md", 1, 40, "Markdown"),
             item("/f", "apps/", std::nullopt, 50)});
        auto navigator = makeNavigator("/f");
        navigator->reload();
        return navigator;
    }
};

// Finds no tag for any path, for tests that need a tag context but no tags.
const ViewSelection::TagLookup noTags = [](const QString &) { return std::optional<QString>(); };

TEST_F(Display, SortFollowsTheViewOptionsNotTheFolderSettings)
{
    auto navigator = mixed();
    // The folder settings ask for size descending, yet the first listing below is by name
    // ascending, so the view options decide the sort.
    folderSettings.setSettings({std::nullopt, SortKey::size, SortDirection::descending, false},
                               "/f");
    EXPECT_EQ(namesOf(navigator->view().displayItems()),
              (QStringList {"a.txt", "apps", "b.md", "c.md", "zoo"}));
    // Date descending: apps 50, c.md 40, a.txt 30, b.md 20, zoo 10.
    setViewOptions(GroupKey::none, SortKey::dateModified, SortDirection::descending);
    EXPECT_EQ(namesOf(navigator->view().displayItems()),
              (QStringList {"apps", "c.md", "a.txt", "b.md", "zoo"}));
    // Size ascending: the two folders have no size and come first, zoo before apps as listed, then
    // c.md 1, b.md 5 and a.txt 9.
    setViewOptions(GroupKey::none, SortKey::size);
    EXPECT_EQ(namesOf(navigator->view().displayItems()),
              (QStringList {"zoo", "apps", "c.md", "b.md", "a.txt"}));
}

TEST_F(Display, WithoutViewOptionsTheLocalSettingsSortAndNothingGroups)
{
    fileSystem.folders.insert("/f", {item("/f", "b.md"), item("/f", "zoo/"), item("/f", "a.txt")});
    auto navigator = makeNavigator("/f");
    navigator->reload();
    // withStores is false here, so the navigator holds no view-options store and this change
    // cannot reach it; names stay ascending, with the folder not put first.
    setViewOptions(GroupKey::directory, SortKey::size, SortDirection::descending);  // not attached
    EXPECT_EQ(namesOf(navigator->view().displayItems()), (QStringList {"a.txt", "b.md", "zoo"}));
    // Even with a tag context, nothing groups without view options.
    useTags(*navigator, [] { return noTags; }, {});
    EXPECT_EQ(namesOf(navigator->view().visibleItems()), (QStringList {"a.txt", "b.md", "zoo"}));
}

TEST_F(Display, FilterNarrowsTheListAndAChangeResetsTheSelectionButNotTheMarks)
{
    auto navigator = mixed();
    useTags(*navigator, [] { return noTags; }, {});
    navigator->view().setSelection({"/f/a.txt", "/f/b.md"});
    navigator->view().toggleMark("/f/c.md");

    // Setting the query the navigator already has changes nothing, so the two-item selection
    // survives.
    navigator->setFilterQuery("");  // unchanged: nothing happens
    EXPECT_EQ(navigator->view().selectionIDs().size(), 2);

    QSignalSpy filterSpy(navigator.get(), &Navigator::filterQueryChanged);
    // Only b.md and c.md match; the change clears selection, cursor and anchor but keeps the mark
    // on c.md.
    navigator->setFilterQuery("md");
    EXPECT_EQ(namesOf(navigator->view().displayItems()), (QStringList {"b.md", "c.md"}));
    EXPECT_TRUE(navigator->view().selectionIDs().isEmpty());
    EXPECT_FALSE(navigator->view().storedSelectedItemID());
    EXPECT_FALSE(navigator->view().anchorItemID());
    EXPECT_EQ(navigator->view().markedItemIDs(), QSet<QString> {"/f/c.md"});

    navigator->view().select("/f/b.md");
    // Repeating the same query is no change: the cursor stays on b.md and the spy still holds one
    // signal.
    navigator->setFilterQuery("md");
    EXPECT_EQ(navigator->view().storedSelectedItemID(), "/f/b.md");
    EXPECT_EQ(filterSpy.count(), 1);

    navigator->setFilterQuery("");
    EXPECT_EQ(navigator->view().displayItems().size(), 5);
}

TEST_F(Display, NavigationClearsTheFilterAndSearchMode)
{
    auto navigator = mixed();
    // Entering another folder must drop both search mode and the query.
    navigator->setSearchActive(true);
    navigator->setFilterQuery("zz");
    navigator->navigate("/f/zoo");
    EXPECT_FALSE(navigator->isSearchActive());
    EXPECT_TRUE(navigator->filterQuery().isEmpty());
}

// One row: the grouping key and the names expected in visible order.
struct GroupCase : LabeledRow {
    GroupKey group;
    QStringList visible;
};

class Grouping
    : public Display
    , public testing::WithParamInterface<GroupCase> { };

TEST_P(Grouping, VisibleOrderFollowsTheGroups)
{
    auto navigator = mixed();
    // Size descending gives the display order a.txt b.md c.md apps zoo, which each row then
    // regroups.
    setViewOptions(GetParam().group, SortKey::size, SortDirection::descending);
    // Tags: red on c.md and zoo, work (not in the palette) on a.txt.
    const ViewSelection::TagLookup tags = [](const QString &path) -> std::optional<QString> {
        if (path == "/f/c.md" || path == "/f/zoo")
            return QString("red");
        if (path == "/f/a.txt")
            return QString("work");
        return std::nullopt;
    };
    // Red is the only palette tag with members here; a.txt's tag work is outside the palette.
    useTags(*navigator, [&tags] { return tags; }, {"green", "red"});
    const QList<FileItem> visible = navigator->view().visibleItems();
    // Under tag grouping the red items c.md and zoo lead and a.txt, b.md and apps follow in
    // display order; under kind grouping folders come first, then the Markdown files, then the
    // Plain Text one.
    EXPECT_EQ(namesOf(visible), GetParam().visible);
}

// By size descending the display list is a.txt b.md c.md apps zoo (the
// folders count as empty and keep the reverse of their listing order).
INSTANTIATE_TEST_SUITE_P(
    Keys, Grouping,
    testing::Values(GroupCase {"none", GroupKey::none, {"a.txt", "b.md", "c.md", "apps", "zoo"}},
                    GroupCase {
                        "directory", GroupKey::directory, {"apps", "zoo", "a.txt", "b.md", "c.md"}},
                    GroupCase {"kind", GroupKey::kind, {"apps", "zoo", "b.md", "c.md", "a.txt"}},
                    GroupCase {"tag", GroupKey::tag, {"c.md", "zoo", "a.txt", "b.md", "apps"}}),
    rowName);

TEST_F(Display, UntaggedVisibleOrderIsTheDisplayOrderUnderTagGrouping)
{
    auto navigator = mixed();
    // No tag context is set, so every item is untagged and the untagged order must equal the
    // display order: by date zoo, b.md, a.txt, c.md, apps.
    setViewOptions(GroupKey::tag, SortKey::dateModified);
    QStringList displayIds;
    for (const FileItem &entry : navigator->view().displayItems())
        displayIds << entry.id();
    EXPECT_EQ(navigator->view().untaggedVisibleIDs(), displayIds);
    // Under directory grouping the untagged IDs follow the visible order, folders first: zoo 10
    // and apps 50, then b.md 20, a.txt 30 and c.md 40.
    setViewOptions(GroupKey::directory, SortKey::dateModified);
    EXPECT_EQ(navigator->view().untaggedVisibleIDs(),
              (QStringList {"/f/zoo", "/f/apps", "/f/b.md", "/f/a.txt", "/f/c.md"}));
}

TEST_F(Display, MissingTagLookupCountsAsNoTags)
{
    auto navigator = mixed();
    setViewOptions(GroupKey::tag);
    // A default-constructed lookup holds no function; it must act as one that finds no tags rather
    // than hide items.
    useTags(*navigator, [] { return ViewSelection::TagLookup(); }, {"red"});
    EXPECT_EQ(navigator->view().visibleItems().size(), 5);
}

// The cursor steps keep the tag-grouped order of a lookup with a generation;
// whatever changes the order must still show at the next step.
class TagGroupedSteps : public Display {
public:
    // Tags live in a real store; the lookup is rebuilt from it at each use.
    TagStore tags {persistence, scheduler};
    // Read through this at each use, so a case that reassigns it reorders the groups at the next
    // step.
    QStringList palette {"red", "green"};
    std::unique_ptr<Navigator> navigator;

    void SetUp() override
    {
        navigator = mixed();
        setViewOptions(GroupKey::tag);
        // c.md red and b.md green give the visible order c.md, b.md, then a.txt, apps and zoo
        // untagged by name.
        tags.replaceAll({{"/f/c.md", "red"}, {"/f/b.md", "green"}});
        // The palette as it is at each step: a case reorders it.
        navigator->view().setTagContext(
            {[this] { return ViewSelection::tagLookupOf(tags); }, [this] { return palette; }});
    }

    // The item after b.md in the visible order.
    QString nextAfterB()
    {
        // Makes b.md the only selection and the cursor, so the step starts from it.
        navigator->view().selectOnly("/f/b.md");
        navigator->view().selectNextVisible();
        // Gives none when no item holds the cursor.
        return navigator->view().storedSelectedItemID().value_or("none");
    }

    void sortDescending()
    {
        // Keeps tag grouping while reversing the name sort, so the untagged items run zoo, apps,
        // a.txt.
        setViewOptions(GroupKey::tag, SortKey::name, SortDirection::descending);
    }

    void reloadWithout(const QString &name)
    {
        // Changes the fake folder, then relists so the navigator sees the item gone.
        fileSystem.folders["/f"].removeIf([&](const FileItem &i) { return i.name == name; });
        navigator->reload();
    }
};

struct RegroupCase : LabeledRow {
    // Applied to the fixture between the two cursor steps.
    std::function<void(TagGroupedSteps &)> change;
    // The ID expected to follow b.md once the change is in.
    QString nextAfterB;
};

class Regrouping
    : public TagGroupedSteps
    , public testing::WithParamInterface<RegroupCase> { };

TEST_P(Regrouping, ShowsAtTheNextCursorStep)
{
    // Visible: c.md (red), b.md (green), then a.txt apps zoo untagged.
    ASSERT_EQ(nextAfterB(), "/f/a.txt");
    // With a.txt green the green group is a.txt, b.md and apps follows; with b.md's tag removed
    // the untagged run a.txt, apps, b.md, zoo puts zoo next; with green first c.md follows;
    // without a.txt apps follows.
    GetParam().change(*this);
    EXPECT_EQ(nextAfterB(), GetParam().nextAfterB);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, Regrouping,
    testing::Values(
        // a.txt joins b.md's group and comes first in it.
        RegroupCase {"tagAssigned",
                     [](TagGroupedSteps &t) {
                         t.tags.replaceAll(
                             {{"/f/c.md", "red"}, {"/f/b.md", "green"}, {"/f/a.txt", "green"}});
                     },
                     "/f/apps"},
        RegroupCase {"taggedItemDeleted",
                     [](TagGroupedSteps &t) { t.tags.removePaths({"/f/b.md"}); }, "/f/zoo"},
        RegroupCase {"paletteReordered",
                     [](TagGroupedSteps &t) {
                         // Assigning the member is enough because the tag context reads the
                         // palette through this at each use.
                         t.palette = {"green", "red"};
                     },
                     "/f/c.md"},
        RegroupCase {"sortReversed", [](TagGroupedSteps &t) { t.sortDescending(); }, "/f/zoo"},
        RegroupCase {"filtered", [](TagGroupedSteps &t) { t.navigator->setFilterQuery("md"); },
                     "/f/c.md"},
        RegroupCase {"reloadedWithoutAnItem", [](TagGroupedSteps &t) { t.reloadWithout("a.txt"); },
                     "/f/apps"}),
    rowName);

TEST_F(TagGroupedSteps, AskForEachItemsTagOnceWhileTheGenerationStays)
{
    int asked = 0;
    // Builds a lookup with the given generation whose every call counts in asked.
    const auto counting = [&](quint64 generation) {
        return ViewSelection::TagLookup(
            [&](const QString &id) {
                ++asked;
                return tags.tagID(id);
            },
            generation);
    };
    useTags(
        *navigator, [&] { return counting(7); }, palette);
    // Three steps under the same generation ask each of the five items once in all, not once per
    // step.
    for (int step = 0; step < 3; ++step)
        navigator->view().selectNextVisible();
    EXPECT_EQ(asked, 5);
    // A new generation makes the kept grouping stale, so the next step asks all five again, giving
    // 10.
    useTags(
        *navigator, [&] { return counting(8); }, palette);
    navigator->view().selectNextVisible();
    EXPECT_EQ(asked, 10);
}

// The file table groups the list to show it; the cursor step that follows
// walks that same grouping instead of asking for every tag again.
TEST_F(TagGroupedSteps, TheShownGroupingServesTheNextCursorStep)
{
    int asked = 0;
    const ViewSelection::TagLookup lookup(
        [&](const QString &id) {
            ++asked;
            return tags.tagID(id);
        },
        7);
    useTags(
        *navigator, [&lookup] { return lookup; }, palette);
    // Showing the groups asks each of the five items once and keeps the answers for generation 7.
    const QList<FileGroup> groups = navigator->view().visibleGroups();
    EXPECT_EQ(asked, 5);
    // Red, green, and the untagged group holding a.txt, apps and zoo.
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups.at(0).id, "red");
    EXPECT_EQ(groups.at(2).id, "__untagged");
    navigator->view().selectOnly("/f/b.md");
    navigator->view().selectNextVisible();
    navigator->view().extendSelection(1);
    // The step to a.txt and the extension to apps reuse the shown grouping without asking again.
    EXPECT_EQ(asked, 5);
    EXPECT_EQ(navigator->view().storedSelectedItemID(), "/f/apps");
}

TEST_F(Display, AnUngroupedListIsOneGroupAndAnEmptyOneNone)
{
    auto navigator = mixed();
    // Without grouping the whole display list forms one group.
    const QList<FileGroup> groups = navigator->view().visibleGroups();
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups.first().items, navigator->view().displayItems());
    navigator->setFilterQuery("nothing matches this");
    // A filter matching nothing leaves no group at all, not one empty group.
    EXPECT_TRUE(navigator->view().visibleGroups().isEmpty());
}

TEST_F(TagGroupedSteps, ALookupWithoutAGenerationIsAskedAtEveryStep)
{
    QHash<QString, QString> plain {{"/f/c.md", "red"}, {"/f/b.md", "green"}};
    // Built without a generation, so nothing it answered may be reused.
    const ViewSelection::TagLookup lookup = [&plain](const QString &id) -> std::optional<QString> {
        const auto found = plain.constFind(id);
        return found == plain.cend() ? std::nullopt : std::optional<QString>(*found);
    };
    useTags(
        *navigator, [&lookup] { return lookup; }, palette);
    navigator->view().selectOnly("/f/b.md");
    navigator->view().selectNextVisible();
    EXPECT_EQ(navigator->view().storedSelectedItemID(), "/f/a.txt");
    // The change must show at the next step: a.txt joins green ahead of b.md, so apps now follows
    // b.md.
    plain.insert("/f/a.txt", "green");
    navigator->view().selectOnly("/f/b.md");
    navigator->view().selectNextVisible();
    EXPECT_EQ(navigator->view().storedSelectedItemID(), "/f/apps");
}

}  // namespace
