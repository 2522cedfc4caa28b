/*
 * Drives a navigator over real temporary folders built by TempTree, through the RealFolder
 * fixture. reload() lists synchronously, and the tests check sorting, the hidden-files toggle and
 * its delayed per-folder save, load errors that carry the system's text, the record of visits, and
 * how the selection is carried over a rename. reloadInBackground() lists on a worker and applies
 * the result later, so those tests pump the event loop with QTest::qWaitFor. They check that a
 * result for a folder left meanwhile is dropped, that a destroyed navigator receives nothing, and
 * that itemsGeneration advances even when the same items arrive again.
 */
#include "RealFolderFixture.h"

#include <QTest>

namespace {

TEST_F(RealFolder, ListsSortsAndFollowsHiddenFiles)
{
    TempTree tree {{"b10.txt", "0123456789"}, {"B2.txt", "x"}, {"a/", ""}, {".env", "x"}};
    auto navigator = navigatorAt(tree.root());
    navigator->reload();
    EXPECT_FALSE(navigator->loadError());
    // The dotfile is left out, and "B2.txt" comes before "b10.txt", so case is ignored and the
    // digits compare as numbers (2 before 10).
    EXPECT_EQ(namesOf(navigator->view().displayItems()), (QStringList {"a", "B2.txt", "b10.txt"}));
    setViewOptions(GroupKey::none, SortKey::size, SortDirection::descending);
    // By size descending: b10.txt holds ten bytes, B2.txt one, and the folder comes last.
    EXPECT_EQ(namesOf(navigator->view().displayItems()), (QStringList {"b10.txt", "B2.txt", "a"}));

    navigator->toggleHidden();
    navigator->reload();
    // With hidden files shown, ".env" joins the three other entries.
    EXPECT_EQ(navigator->items().size(), 4);
    // The choice is the folder's own, saved half a second later.
    EXPECT_TRUE(folderSettings.settingsForFolder(tree.root()).dotFilesVisible);
    EXPECT_TRUE(persistence.saves.isEmpty());
    // scheduler is the fixture's clock; until it is advanced by the delay, the save stays pending.
    scheduler.advance(std::chrono::milliseconds(500));
    EXPECT_EQ(persistence.saves, QStringList {"folder-settings.json"});
    ASSERT_TRUE(persistence.folderSettings);
    EXPECT_TRUE(persistence.folderSettings->value(tree.root()).dotFilesVisible);

    auto other = navigatorAt(tree.path("a"));
    // A navigator opened on another folder starts with hidden files off, whatever the root folder
    // chose.
    EXPECT_FALSE(other->dotFilesVisible());
}

TEST_F(RealFolder, MissingFolderGivesALoadErrorWithTheSystemsText)
{
    TempTree tree;
    auto navigator = navigatorAt(tree.path("gone"));
    navigator->reload();
    ASSERT_TRUE(navigator->loadError());
    // A missing folder is not one of the error kinds singled out, so it falls under other.
    EXPECT_EQ(navigator->loadError()->kind(), NavigatorLoadError::Case::other);
    EXPECT_FALSE(navigator->loadError()->message().isEmpty());
    EXPECT_TRUE(navigator->items().isEmpty());

    tree.addFolder("gone");
    tree.addFile("gone/x");
    // Once the folder exists, the same navigator's next reload clears the error and lists the new
    // file.
    navigator->reload();
    EXPECT_FALSE(navigator->loadError());
    EXPECT_EQ(namesOf(navigator->items()), QStringList {"x"});
}

TEST_F(RealFolder, EnteringAndLeavingFoldersListsEachOnce)
{
    TempTree tree {{"sub/inner.txt", "x"}, {"top.txt", "y"}};
    auto navigator = navigatorAt(tree.root());
    navigator->reload();
    navigator->view().select(tree.path("sub"));
    navigator->openSelection();
    navigator->reload();
    EXPECT_EQ(namesOf(navigator->items()), QStringList {"inner.txt"});
    navigator->goBack();
    navigator->reload();
    EXPECT_EQ(navigator->currentPath(), tree.root());
    EXPECT_EQ(namesOf(navigator->view().displayItems()), (QStringList {"sub", "top.txt"}));
    // The starting folder's first listing is not recorded; only the two moves, into sub and back
    // to the root, each appear once.
    EXPECT_EQ(visits.visits, (QStringList {tree.path("sub"), tree.root()}));
}

TEST_F(RealFolder, SelectionSurvivesARenameFollowedByAReload)
{
    TempTree tree {{"old.txt", "x"}, {"other.txt", "y"}};
    auto navigator = navigatorAt(tree.root());
    navigator->reload();
    navigator->view().selectOnly(tree.path("old.txt"));
    navigator->view().toggleMark(tree.path("old.txt"));
    const QString renamed = service.rename(tree.path("old.txt"), "new.txt");
    // Remapping before the reload rekeys the selection and mark, so the reload finds the renamed
    // file already selected and marked.
    navigator->remapPaths({{tree.path("old.txt"), renamed}});
    navigator->reload();
    EXPECT_EQ(navigator->view().selectionIDs(), QSet<QString> {renamed});
    EXPECT_EQ(navigator->view().storedSelectedItemID(), renamed);
    EXPECT_EQ(navigator->view().markedItemIDs(), QSet<QString> {renamed});
}

// Listed on a worker and applied when the result comes back: the same
// items, display list, selection carry-over and errors as reload().
TEST_F(RealFolder, AListingInTheBackgroundIsAppliedWhenItArrives)
{
    TempTree tree {{"b10.txt", "0123456789"}, {"B2.txt", "x"}, {"a/", ""}};
    auto navigator = navigatorAt(tree.root());
    navigator->reload();
    navigator->view().select(tree.path("B2.txt"));
    QSignalSpy changed(navigator.get(), &Navigator::itemsChanged);
    tree.addFile("c.txt");
    navigator->reloadInBackground();
    // reloadInBackground returns at once and leaves the shown items as they were.
    EXPECT_EQ(navigator->items().size(), 3) << "nothing changes until the result arrives";
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigator->items().size() == 4; }, 5000));
    EXPECT_EQ(namesOf(navigator->view().displayItems()),
              (QStringList {"a", "B2.txt", "b10.txt", "c.txt"}));
    // The selected B2.txt survives the background result like it would a reload.
    EXPECT_EQ(navigator->view().storedSelectedItemID(), tree.path("B2.txt"));
    EXPECT_EQ(changed.size(), 1);

    // itemsGeneration counts applied results, so it tells when a result that changes nothing has
    // still arrived.
    const quint64 applied = navigator->itemsGeneration();
    navigator->reloadInBackground();
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigator->itemsGeneration() > applied; }, 5000));
    EXPECT_EQ(changed.size(), 1) << "the same items again change nothing";
}

TEST_F(RealFolder, ABackgroundResultForAFolderLeftMeanwhileIsDropped)
{
    TempTree tree {{"a/x.txt", "x"}, {"b/y.txt", "y"}, {"b/z.txt", "z"}};
    auto navigator = navigatorAt(tree.path("a"));
    navigator->reloadInBackground();
    navigator->navigate(tree.path("b"));
    navigator->reloadInBackground();
    // Both listings were started, but only b's may be applied: the generation reaching 1 means b's
    // result is in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigator->itemsGeneration() > 0; }, 5000));
    // Flushes any remaining queued result, so a late listing of a would show up in the checks
    // below.
    QCoreApplication::processEvents();
    EXPECT_EQ(navigator->itemsGeneration(), 1u) << "a's listing is never applied";
    EXPECT_EQ(namesOf(navigator->view().displayItems()), (QStringList {"y.txt", "z.txt"}));

    // Gone before its listing returns: nothing arrives at a freed navigator.
    navigator->reloadInBackground();
    // The listing is still running when the navigator is destroyed; the test passes if its result
    // then goes nowhere.
    navigator.reset();
    QCoreApplication::processEvents();
}

TEST_F(RealFolder, ABackgroundListingThatFailsShowsTheError)
{
    TempTree tree;
    auto navigator = navigatorAt(tree.path("gone"));
    navigator->reloadInBackground();
    // A background listing of a missing folder reports its failure through loadError like reload
    // does.
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigator->loadError().has_value(); }, 5000));
    EXPECT_EQ(navigator->loadError()->kind(), NavigatorLoadError::Case::other);
}

}  // namespace
