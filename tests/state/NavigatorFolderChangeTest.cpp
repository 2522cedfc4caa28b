#include "RealFolderFixture.h"

#include "support/LabeledRow.h"

#include <QFile>
#include <QScopeGuard>
#include <QTest>

#include <functional>
#include <future>

namespace {

// What another program does to the folder, and the names its watcher
// reports for that.
struct ChangeCase : LabeledRow {
    std::function<void(const TempTree &)> change;
    QStringList names;
    // The view in force: a filter and a grouping.
    QString filter;
    GroupKey group = GroupKey::none;
    // Where the cursor is (a selection of one), and the marks.
    QString cursor;
    QStringList marks;
};

class FolderChange
    : public RealFolder
    , public testing::WithParamInterface<ChangeCase> {
protected:
    TempTree tree {{"b10.txt", "0123456789"}, {"B2.txt", "x"},   {"a/", ""},   {"report1.txt", "r"},
                   {"report2.md", "rr"},      {"notes.md", "n"}, {".env", "x"}};

    // A navigator on the tree in the state the case asks for.
    std::unique_ptr<Navigator> prepared(const ChangeCase &c)
    {
        auto navigator = navigatorAt(tree.root());
        navigator->reload();
        navigator->setFilterQuery(c.filter);
        navigator->view().select(tree.path(c.cursor));
        for (const QString &mark : c.marks)
            navigator->view().toggleMark(tree.path(mark));
        navigator->setScrollOffset(42);
        return navigator;
    }
};

// Only the named entries are looked at again, and the navigator ends as a
// full listing of the changed folder would leave it: items, display list,
// groups, cursor, selection, anchor, marks and scroll offset.
TEST_P(FolderChange, PatchesTheListingAsAFullListingWouldLeaveIt)
{
    const ChangeCase &c = GetParam();
    setViewOptions(c.group);
    auto patched = prepared(c);
    auto listed = prepared(c);
    c.change(tree);
    const int listings = counted.listings;
    const quint64 generation = patched->itemsGeneration();

    patched->reloadInBackground(DirectoryChange {c.names, false});
    listed->reload();
    ASSERT_TRUE(QTest::qWaitFor([&] { return patched->itemsGeneration() > generation; }, 5000));
    EXPECT_EQ(counted.listings, listings + 1) << "only the full listing lists the folder";

    EXPECT_EQ(patched->items().size(), listed->items().size());
    EXPECT_EQ(patched->view().displayItems(), listed->view().displayItems());
    EXPECT_EQ(patched->view().visibleItems(), listed->view().visibleItems());
    EXPECT_EQ(patched->view().storedSelectedItemID(), listed->view().storedSelectedItemID());
    EXPECT_EQ(patched->view().selectionIDs(), listed->view().selectionIDs());
    EXPECT_EQ(patched->view().anchorItemID(), listed->view().anchorItemID());
    EXPECT_EQ(patched->view().markedItemIDs(), listed->view().markedItemIDs());
    EXPECT_EQ(patched->scrollOffset(), 42);
    EXPECT_EQ(patched->filterQuery(), c.filter);
}

void addFiles(const TempTree &tree, int count)
{
    for (int i = 0; i < count; ++i)
        tree.addFile(QStringLiteral("burst-%1.txt").arg(i), "b");
}

QStringList burstNames(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("burst-%1.txt").arg(i);
    return names;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FolderChange,
    testing::Values(ChangeCase {"added",
                                [](const TempTree &tree) { tree.addFile("c.txt", "c"); },
                                {"c.txt"},
                                {},
                                GroupKey::none,
                                "b10.txt",
                                {"B2.txt"}},
                    // The cursor's item goes: the cursor moves on as after a listing.
                    ChangeCase {"removed",
                                [](const TempTree &tree) { QFile::remove(tree.path("b10.txt")); },
                                {"b10.txt"},
                                {},
                                GroupKey::none,
                                "b10.txt",
                                {"b10.txt", "B2.txt"}},
                    ChangeCase {"renamed",
                                [](const TempTree &tree) {
                                    QFile::rename(tree.path("B2.txt"), tree.path("zz.txt"));
                                },
                                {"B2.txt", "zz.txt"},
                                {},
                                GroupKey::none,
                                "notes.md",
                                {"B2.txt", "notes.md"}},
                    // Written again: its size is new, and so its place by size.
                    ChangeCase {
                        "modified",
                        [](const TempTree &tree) { tree.addFile("B2.txt", QByteArray(4096, 'x')); },
                        {"B2.txt"},
                        {},
                        GroupKey::none,
                        "B2.txt",
                        {"B2.txt"}},
                    ChangeCase {"burst",
                                [](const TempTree &tree) {
                                    addFiles(tree, 60);
                                    QFile::remove(tree.path("notes.md"));
                                },
                                burstNames(60) << "notes.md",
                                {},
                                GroupKey::none,
                                "report2.md",
                                {}},
                    // A hidden file stays hidden; a name of nothing changes nothing.
                    ChangeCase {"hiddenAndMissing",
                                [](const TempTree &tree) {
                                    tree.addFile(".hidden", "h");
                                    tree.addFile("d.txt", "d");
                                },
                                {".hidden", "never-there", "d.txt"},
                                {},
                                GroupKey::none,
                                "a",
                                {}},
                    ChangeCase {"filteredAndGroupedByKind",
                                [](const TempTree &tree) {
                                    tree.addFile("report3.json", "{}");
                                    tree.addFile("zebra.txt", "z");
                                    QFile::remove(tree.path("report1.txt"));
                                },
                                {"report3.json", "zebra.txt", "report1.txt"},
                                "rep",
                                GroupKey::kind,
                                "report2.md",
                                {"report1.txt", "report2.md"}},
                    ChangeCase {"groupedByDirectory",
                                [](const TempTree &tree) {
                                    tree.addFolder("new-folder");
                                    QFile::remove(tree.path("B2.txt"));
                                },
                                {"new-folder", "B2.txt"},
                                {},
                                GroupKey::directory,
                                "B2.txt",
                                {}}),
    rowName);

TEST_F(RealFolder, NamedEntriesThatDidNotChangeChangeNothing)
{
    TempTree tree {{"a.txt", "a"}, {"b.txt", "b"}};
    auto navigator = navigatorAt(tree.root());
    navigator->reload();
    QSignalSpy changed(navigator.get(), &Navigator::itemsChanged);
    const quint64 generation = navigator->itemsGeneration();
    navigator->reloadInBackground(DirectoryChange {{"a.txt", "gone.txt"}, false});
    ASSERT_TRUE(QTest::qWaitFor([&] { return counted.entryLookups == 1; }, 5000));
    // The answer is on its way back: a full listing after it shows when it
    // has been handled.
    navigator->reloadInBackground();
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigator->itemsGeneration() > generation; }, 5000));
    EXPECT_EQ(navigator->itemsGeneration(), generation + 1) << "only the full listing applied";
    EXPECT_TRUE(changed.isEmpty());
}

// When the names cannot say what changed (events lost, the folder itself
// renamed), or there is nothing to patch, the whole folder is listed.
TEST_F(RealFolder, AChangeOfTheWholeFolderOrAFolderNotListedYetListsItAll)
{
    TempTree tree {{"a.txt", "a"}};
    auto navigator = navigatorAt(tree.root());
    tree.addFile("b.txt", "b");
    navigator->reloadInBackground(DirectoryChange {{"b.txt"}, false});
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigator->items().size() == 2; }, 5000));
    EXPECT_EQ(counted.listings, 1);
    EXPECT_EQ(counted.entryLookups, 0);

    tree.addFile("c.txt", "c");
    tree.addFile("d.txt", "d");
    navigator->reloadInBackground(DirectoryChange {{"c.txt"}, true});
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigator->items().size() == 4; }, 5000));
    EXPECT_EQ(counted.listings, 2);
    EXPECT_EQ(counted.entryLookups, 0);
}

TEST_F(RealFolder, AFolderShownWithALoadErrorIsListedAgainWhole)
{
    TempTree tree;
    auto navigator = navigatorAt(tree.path("later"));
    navigator->reload();
    ASSERT_TRUE(navigator->loadError());
    tree.addFile("later/x.txt", "x");
    navigator->reloadInBackground(DirectoryChange {{"x.txt"}, false});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !navigator->loadError(); }, 5000));
    EXPECT_EQ(namesOf(navigator->items()), QStringList {"x.txt"});
    EXPECT_EQ(counted.entryLookups, 0);
}

// A full listing that lands while the entries are being looked at makes
// that look stale: the entries are looked at again for the new listing, and
// nothing is lost or shown twice.
TEST_F(RealFolder, EntriesLookedAtForAListingReplacedMeanwhileAreLookedAtAgain)
{
    TempTree tree {{"a.txt", "a"}};
    auto navigator = navigatorAt(tree.root());
    navigator->reload();
    tree.addFile("b.txt", "b");
    navigator->reloadInBackground();
    tree.addFile("c.txt", "c");
    navigator->reloadInBackground(DirectoryChange {{"c.txt"}, false});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return namesOf(navigator->view().displayItems())
                == QStringList {"a.txt", "b.txt", "c.txt"};
        },
        5000));
    EXPECT_EQ(counted.listings, 2);
    EXPECT_GE(counted.entryLookups, 1);
}

// Another program writing into the folder faster than a look at its entries
// takes: the changes reported while one look runs go together in the next,
// instead of queuing a look each, every one but the first going stale and
// being made again (new files then showed seconds late, or never while the
// writing went on).
TEST_F(RealFolder, ChangesReportedWhileEntriesAreLookedAtGoTogetherInTheNextLook)
{
    TempTree tree {{"a.txt", "a"}};
    auto navigator = navigatorAt(tree.root());
    navigator->reload();
    std::promise<void> release;
    counted.entryGate = release.get_future().share();
    // A failed check must not leave the worker waiting.
    auto released = qScopeGuard([&release] { release.set_value(); });

    tree.addFile("new-0.txt", "0");
    navigator->reloadInBackground(DirectoryChange {{"new-0.txt"}, false});
    ASSERT_TRUE(QTest::qWaitFor([&] { return counted.entryLookups == 1; }, 5000));
    QStringList expected {"a.txt", "new-0.txt"};
    for (int i = 1; i <= 10; ++i) {
        const QString name = QStringLiteral("new-%1.txt").arg(i);
        tree.addFile(name, "n");
        navigator->reloadInBackground(DirectoryChange {{name, "a.txt"}, false});
        expected << name;
    }
    expected.sort();
    released.dismiss();
    release.set_value();
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigator->items().size() == 12; }, 5000));
    QStringList names = namesOf(navigator->items());
    names.sort();
    EXPECT_EQ(names, expected);
    EXPECT_EQ(counted.entryLookups, 2);
    EXPECT_EQ(counted.listings, 1);
}

// Entered but not listed yet: the items are still the last folder's, and
// the new folder's names must not patch them.
TEST_F(RealFolder, AChangeInAFolderJustEnteredListsItWhole)
{
    TempTree tree {{"a/x.txt", "x"}, {"b/y.txt", "y"}};
    auto navigator = navigatorAt(tree.path("a"));
    navigator->reload();
    navigator->navigate(tree.path("b"));
    tree.addFile("b/z.txt", "z");
    navigator->reloadInBackground(DirectoryChange {{"z.txt"}, false});
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigator->itemsGeneration() == 2; }, 5000));
    EXPECT_EQ(namesOf(navigator->view().displayItems()), (QStringList {"y.txt", "z.txt"}));
    EXPECT_EQ(counted.entryLookups, 0);
}

TEST_F(RealFolder, EntriesOfAFolderLeftMeanwhileAreNotApplied)
{
    TempTree tree {{"a/x.txt", "x"}, {"b/y.txt", "y"}};
    auto navigator = navigatorAt(tree.path("a"));
    navigator->reload();
    tree.addFile("a/new.txt", "n");
    navigator->reloadInBackground(DirectoryChange {{"new.txt"}, false});
    navigator->navigate(tree.path("b"));
    navigator->reload();
    // Whatever was on its way has arrived once a later listing has.
    const quint64 generation = navigator->itemsGeneration();
    navigator->reloadInBackground();
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigator->itemsGeneration() > generation; }, 5000));
    EXPECT_EQ(namesOf(navigator->items()), QStringList {"y.txt"});
}

}  // namespace
