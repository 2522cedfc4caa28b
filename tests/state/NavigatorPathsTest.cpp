/*
 * Checks how a navigator keeps its current folder, history, selection and marks in step when paths
 * are renamed, moved or deleted under it, over the NavigatorTest fixture's folder "/f". remapPaths
 * takes old-to-new mappings and removePaths takes deleted paths, and each returns whether anything
 * the navigator holds was touched. A rename inside the folder rekeys selection and marks, a move
 * out of the folder drops them, and a deletion moves the current folder and each history entry up
 * to the nearest surviving ancestor.
 */
#include "NavigatorFixture.h"

namespace {

using Paths = NavigatorTest;

TEST_F(Paths, RenameInsideTheFolderRekeysSelectionAndMarks)
{
    auto navigator = loaded();
    navigator->view().setSelection(paths({"b", "c"}));
    navigator->view().toggleMark(at("b"));
    navigator->view().toggleMark(at("e"));
    // b becomes B2 in both the selection and the marks, while c and e, which the mapping does not
    // match, stay as they were.
    EXPECT_TRUE(navigator->remapPaths({{at("b"), at("B2")}}));
    EXPECT_EQ(navigator->view().selectionIDs(), paths({"B2", "c"}));
    EXPECT_EQ(navigator->view().markedItemIDs(), paths({"B2", "e"}));
    EXPECT_EQ(navigator->currentPath(), "/f");
    EXPECT_EQ(namesOf(navigator->items()),
              (QStringList {"a", "b", "c", "d", "e"}));  // until reload
}

TEST_F(Paths, MoveOutOfTheFolderDropsSelectionAndMarks)
{
    auto navigator = loaded();
    navigator->view().setSelection(paths({"b", "c"}));
    navigator->view().toggleMark(at("c"));
    // c leaves /f, so it is dropped instead of rekeyed; the cursor and anchor fall back to b, the
    // one selected item left.
    EXPECT_TRUE(navigator->remapPaths({{at("c"), "/elsewhere/c"}}));
    EXPECT_EQ(navigator->view().selectionIDs(), paths({"b"}));
    EXPECT_EQ(navigator->view().storedSelectedItemID(), at("b"));
    EXPECT_EQ(navigator->view().anchorItemID(), at("b"));
    EXPECT_TRUE(navigator->view().markedItemIDs().isEmpty());
}

TEST_F(Paths, RenamedFolderCarriesTheViewAndHistoryAlong)
{
    auto navigator = loaded();
    navigator->navigate("/f/sub/deeper");
    navigator->navigate("/other");
    navigator->navigate("/f/sub");
    navigator->view().selectOnly("/f/sub/x");
    QSignalSpy historySpy(navigator.get(), &Navigator::historyChanged);
    // The first mapping that applies decides; a later one is not consulted.
    EXPECT_TRUE(navigator->remapPaths({{"/f/sub", "/f/renamed"}, {"/f", "/g"}}));
    EXPECT_EQ(navigator->currentPath(), "/f/renamed");
    // Worked through: "/f/sub/deeper" matches the first mapping and becomes "/f/renamed/deeper",
    // while the loaded folder "/f" only matches the second and becomes "/g".
    EXPECT_EQ(navigator->history(),
              (QStringList {"/g", "/f/renamed/deeper", "/other", "/f/renamed"}));
    // Several entries rewritten in one call still give a single historyChanged.
    EXPECT_EQ(historySpy.count(), 1);
    EXPECT_EQ(navigator->view().selectionIDs(), QSet<QString> {"/f/renamed/x"});
}

TEST_F(Paths, RemapMatchesCanonicallyAndOnlyAtSlashBoundaries)
{
    const QString composed = QStringLiteral("/f/caf\u00e9");
    auto navigator = makeNavigator(QStringLiteral("/f/cafe\u0301/x"));
    navigator->navigate("/f/ab");
    // An empty mapping list touches nothing and reports false.
    EXPECT_FALSE(navigator->remapPaths({}));
    // "/f/a" is a text prefix of "/f/ab" but not at a slash, so nothing matches.
    EXPECT_FALSE(navigator->remapPaths({{"/f/a", "/z"}}));
    EXPECT_TRUE(navigator->remapPaths({{composed, "/c"}}));
    EXPECT_EQ(navigator->history(), (QStringList {"/c/x", "/f/ab"}));
}

TEST_F(Paths, LockedNavigatorStillFollowsRenames)
{
    auto navigator = loaded();
    // The lock does not stop remapping: a renamed folder is followed anyway.
    navigator->setNavigationLocked(true);
    EXPECT_TRUE(navigator->remapPaths({{"/f", "/g"}}));
    EXPECT_EQ(navigator->currentPath(), "/g");
}

TEST_F(Paths, DeletedFolderMovesTheViewToItsNearestSurvivor)
{
    auto navigator = makeNavigator("/a/b/c");
    navigator->navigate("/a/x");
    navigator->navigate("/a/b");
    navigator->navigate("/a/bc");
    navigator->goBack();
    // History is /a/b/c, /a/x, /a/b, /a/bc with index 2 on /a/b; both /a/b entries become /a, and
    // /a/bc is kept because it only shares text, not a slash-bounded prefix.
    EXPECT_TRUE(navigator->removePaths({"/a/b"}));
    EXPECT_EQ(navigator->currentPath(), "/a");
    EXPECT_EQ(navigator->history(), (QStringList {"/a", "/a/x", "/a", "/a/bc"}));
    EXPECT_EQ(navigator->historyIndex(), 2);  // entries are rewritten, never merged

    // Every ancestor deleted: the walk stops at the root.
    EXPECT_TRUE(navigator->removePaths({"/a", "/"}));
    EXPECT_EQ(navigator->currentPath(), "/");
}

TEST_F(Paths, DeletedItemsLeaveSelectionAndMarks)
{
    auto navigator = loaded();
    navigator->view().setSelection(paths({"a", "b", "c"}));
    navigator->view().toggleMark(at("c"));
    navigator->view().toggleMark(at("d"));
    QSignalSpy marksSpy(&navigator->view(), &ViewSelection::markedItemIDsChanged);
    // "/f/cc" names no held item and "/elsewhere" lies outside, so the call reports false and
    // emits nothing.
    EXPECT_FALSE(navigator->removePaths({"/f/cc", "/elsewhere"}));
    EXPECT_EQ(marksSpy.count(), 0);

    // Selection a, b, c loses a and c, leaving b as the cursor; marks c, d lose c.
    EXPECT_TRUE(navigator->removePaths({at("c"), at("a")}));
    EXPECT_EQ(navigator->view().selectionIDs(), paths({"b"}));
    EXPECT_EQ(navigator->view().storedSelectedItemID(), at("b"));
    EXPECT_EQ(navigator->view().markedItemIDs(), paths({"d"}));
    EXPECT_EQ(navigator->currentPath(), "/f");
}

}  // namespace
