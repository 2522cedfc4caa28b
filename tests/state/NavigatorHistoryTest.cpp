/*
 * Exercises the navigator's folder history, loading and item actions against the fake file system
 * and recording doubles. HistorySteps replays short scripts of navigate, back, forward and parent
 * steps, then compares the history, index, current path and recorded visits. The loading tests
 * make listings fail, change the fake folder between reloads, or re-enter the navigator from the
 * fake's duringListing hook. They check that overtaken listings are dropped and that selection,
 * cursor, anchor and marks follow the new items. The action tests cover opening the cursor's item,
 * copying paths, and the directories terminalDirectory and launchDirectory give.
 */
#include "NavigatorFixture.h"
#include "support/LabeledRow.h"

#include <cerrno>

namespace {

using History = NavigatorTest;

TEST_F(History, NewNavigatorShowsItsFolderWithoutListingOrRecording)
{
    // The path is normalized: the dot segment and the trailing slash go.
    const auto navigator = makeNavigator(QStringLiteral("/f/./x/"));
    EXPECT_EQ(navigator->currentPath(), QStringLiteral("/f/x"));
    EXPECT_EQ(navigator->history(), QStringList {"/f/x"});
    EXPECT_EQ(navigator->historyIndex(), 0);
    EXPECT_TRUE(navigator->items().isEmpty());
    EXPECT_FALSE(navigator->loadError());
    // Making a navigator lists nothing and records no visit; only reload lists.
    EXPECT_TRUE(fileSystem.calls.isEmpty());
    EXPECT_TRUE(visits.visits.isEmpty());
}

// One navigation step per letter: n<path> navigate, b back, f forward, p parent.
struct HistoryCase : LabeledRow {
    // One letter-coded step per entry, applied in order from /a.
    QStringList steps;
    QStringList history;
    int index;
    const char *current;
    // Every folder entered, in order, including those reached by back and forward.
    QStringList recorded;
};

class HistorySteps
    : public NavigatorTest
    , public testing::WithParamInterface<HistoryCase> { };

TEST_P(HistorySteps, FollowTheHistoryRules)
{
    const HistoryCase &c = GetParam();
    const auto navigator = makeNavigator(QStringLiteral("/a"));
    for (const QString &step : c.steps) {
        // Dispatches on the first letter; the rest of an n step is the path, and any other letter
        // does nothing.
        switch (step.at(0).toLatin1()) {
        case 'n':
            navigator->navigate(step.mid(1));
            break;
        case 'b':
            navigator->goBack();
            break;
        case 'f':
            navigator->goForward();
            break;
        case 'p':
            navigator->goToParent();
            break;
        }
    }
    EXPECT_EQ(navigator->history(), c.history);
    EXPECT_EQ(navigator->historyIndex(), c.index);
    EXPECT_EQ(navigator->currentPath(), QString::fromLatin1(c.current));
    EXPECT_EQ(visits.visits, c.recorded);
}

// Back and forward each record a visit; navigating from index 0 drops /b and /c before appending
// /d; a move that cannot happen records nothing.
INSTANTIATE_TEST_SUITE_P(
    Steps, HistorySteps,
    testing::Values(
        HistoryCase {"navigateAppends", {"n/b", "n/c"}, {"/a", "/b", "/c"}, 2, "/c", {"/b", "/c"}},
        HistoryCase {"sameFolderAgainAddsAnEntry", {"n/a"}, {"/a", "/a"}, 1, "/a", {"/a"}},
        HistoryCase {"backAndForward",
                     {"n/b", "n/c", "b", "b", "f"},
                     {"/a", "/b", "/c"},
                     1,
                     "/b",
                     {"/b", "/c", "/b", "/a", "/b"}},
        HistoryCase {"navigateFromTheMiddleDropsTheForwardPart",
                     {"n/b", "n/c", "b", "b", "n/d"},
                     {"/a", "/d"},
                     1,
                     "/d",
                     {"/b", "/c", "/b", "/a", "/d"}},
        HistoryCase {"backAtTheStartDoesNothing", {"b"}, {"/a"}, 0, "/a", {}},
        HistoryCase {"forwardAtTheEndDoesNothing", {"n/b", "f"}, {"/a", "/b"}, 1, "/b", {"/b"}},
        HistoryCase {"parentEntersTheParent",
                     {"n/x/y/z", "p"},
                     {"/a", "/x/y/z", "/x/y"},
                     2,
                     "/x/y",
                     {"/x/y/z", "/x/y"}},
        HistoryCase {"parentOfAFolderInRootIsRoot", {"p"}, {"/a", "/"}, 1, "/", {"/"}},
        HistoryCase {"parentAtRootDoesNothing", {"n/", "p"}, {"/a", "/"}, 1, "/", {"/"}}),
    rowName);

TEST_F(History, NavigateResetsTheFolderViewButBackKeepsTheScrollOffset)
{
    auto navigator = loaded();
    // The settings below are made in /g, which has no listing.
    navigator->navigate(QStringLiteral("/g"));
    navigator->setScrollOffset(120);
    navigator->setSearchActive(true);
    navigator->setFilterQuery(QStringLiteral("a"));
    navigator->view().selectOnly(QStringLiteral("/g/x"));
    navigator->view().toggleMark(QStringLiteral("/g/x"));

    // Going back clears search, filter, selection, cursor, anchor and marks, but the scroll offset
    // stays at 120.
    navigator->goBack();
    EXPECT_EQ(navigator->scrollOffset(), 120);
    EXPECT_FALSE(navigator->isSearchActive());
    EXPECT_TRUE(navigator->filterQuery().isEmpty());
    EXPECT_TRUE(navigator->view().selectionIDs().isEmpty());
    EXPECT_FALSE(navigator->view().storedSelectedItemID());
    EXPECT_FALSE(navigator->view().anchorItemID());
    EXPECT_TRUE(navigator->view().markedItemIDs().isEmpty());

    // A new navigation resets the offset to 0.
    navigator->navigate(QStringLiteral("/h"));
    EXPECT_EQ(navigator->scrollOffset(), 0);
}

TEST_F(History, LockedNavigatorStaysButStillOpensFilesAndCopiesPaths)
{
    fileSystem.folders.insert(QStringLiteral("/f"),
                              {item(QStringLiteral("/f"), QStringLiteral("sub/")),
                               item(QStringLiteral("/f"), QStringLiteral("doc.txt"))});
    auto navigator = makeNavigator(QStringLiteral("/f"));
    navigator->reload();
    // Entering the same folder again adds a second entry, so going back leaves index 0 with one
    // forward entry.
    navigator->navigate(QStringLiteral("/f"));  // two entries, at the second
    navigator->goBack();
    navigator->setNavigationLocked(true);

    // While locked, forward reports unavailable even though an entry is there.
    EXPECT_FALSE(navigator->canGoForward());
    navigator->goForward();
    navigator->goBack();
    navigator->goToParent();
    navigator->navigate(QStringLiteral("/elsewhere"));
    // Opening a folder would navigate, so it is ignored too.
    navigator->view().select(at("sub"));
    navigator->openSelection();
    EXPECT_EQ(navigator->currentPath(), QStringLiteral("/f"));
    EXPECT_EQ(navigator->historyIndex(), 0);
    EXPECT_EQ(navigator->history().size(), 2);

    navigator->view().select(at("doc.txt"));
    navigator->openSelection();
    EXPECT_EQ(opener.opened, QStringList {at("doc.txt")});
    navigator->copyPath();
    EXPECT_EQ(clipboard.copied, QStringList {at("doc.txt")});

    // Unlocking makes the forward entry available again.
    navigator->setNavigationLocked(false);
    EXPECT_TRUE(navigator->canGoForward());
}

TEST_F(History, RestoredHistoryIsClampedAndNeverEmpty)
{
    auto navigator = makeNavigator(QStringLiteral("/a"));
    // An empty history falls back to the current path alone.
    navigator->setHistory({}, 3);
    EXPECT_EQ(navigator->history(), QStringList {"/a"});
    // Index 7 on three entries clamps to the last, 2.
    navigator->setHistory({"/a", "/b", "/c"}, 7);
    EXPECT_EQ(navigator->historyIndex(), 2);
    EXPECT_FALSE(navigator->canGoForward());
    // A negative index clamps to 0.
    navigator->setHistory({"/a", "/b"}, -4);
    EXPECT_EQ(navigator->historyIndex(), 0);
    navigator->goBack();  // must not step outside the list
    EXPECT_EQ(navigator->historyIndex(), 0);
}

TEST_F(History, OpenSelectionEntersAFolderAndOpensAFile)
{
    fileSystem.folders.insert(QStringLiteral("/f"),
                              {item(QStringLiteral("/f"), QStringLiteral("sub/")),
                               item(QStringLiteral("/f"), QStringLiteral("doc.txt"))});
    auto navigator = makeNavigator(QStringLiteral("/f"));
    // Nothing is loaded and no cursor is set, so this must do nothing.
    navigator->openSelection();  // no cursor
    navigator->reload();
    navigator->view().select(QStringLiteral("/f/gone"));
    navigator->openSelection();  // cursor names no loaded item
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_EQ(navigator->currentPath(), QStringLiteral("/f"));

    navigator->view().select(at("doc.txt"));
    navigator->openSelection();
    EXPECT_EQ(opener.opened, QStringList {at("doc.txt")});
    navigator->view().select(at("sub"));
    // A folder is entered and its visit recorded rather than handed to the opener.
    navigator->openSelection();
    EXPECT_EQ(navigator->currentPath(), at("sub"));
    EXPECT_EQ(visits.visits, QStringList {at("sub")});
}

// --- Loading ------------------------------------------------------------------

using Loading = NavigatorTest;

TEST_F(Loading, ListingFailuresBecomeLoadErrorsAndASuccessClearsThem)
{
    auto navigator = loaded();
    navigator->view().selectOnly(at("a"));
    navigator->view().toggleMark(at("b"));
    const quint64 generation = navigator->itemsGeneration();

    fileSystem.listErrors.insert(
        QStringLiteral("/f"),
        SysError::fromErrno(EACCES, QStringLiteral("open"), QStringLiteral("/f")));
    navigator->reload();
    // EACCES maps to permission denied; items, selection, cursor and marks are dropped and the
    // generation moves by exactly one.
    EXPECT_EQ(navigator->loadError(), NavigatorLoadError::permissionDenied());
    EXPECT_TRUE(navigator->items().isEmpty());
    EXPECT_TRUE(navigator->view().selectionIDs().isEmpty());
    EXPECT_FALSE(navigator->view().storedSelectedItemID());
    EXPECT_TRUE(navigator->view().markedItemIDs().isEmpty());
    EXPECT_EQ(navigator->itemsGeneration(), generation + 1);

    fileSystem.listErrors.insert(
        QStringLiteral("/f"),
        SysError::fromErrno(EPERM, QStringLiteral("open"), QStringLiteral("/f")));
    navigator->reload();
    // EPERM maps to the same error.
    EXPECT_EQ(navigator->loadError(), NavigatorLoadError::permissionDenied());

    const SysError missing
        = SysError::fromErrno(ENOENT, QStringLiteral("open"), QStringLiteral("/f"));
    fileSystem.listErrors.insert(QStringLiteral("/f"), missing);
    navigator->reload();
    // Other errors go through mapLoadError and carry a message.
    EXPECT_EQ(navigator->loadError(), mapLoadError(missing));
    EXPECT_FALSE(navigator->loadError()->message().isEmpty());

    fileSystem.listErrors.clear();
    navigator->reload();
    // A successful listing clears the error and brings back all five items.
    EXPECT_FALSE(navigator->loadError());
    EXPECT_EQ(navigator->items().size(), 5);
}

TEST_F(Loading, ReloadKeepsFolderHistoryFilterAndScroll)
{
    auto navigator = loaded();
    navigator->navigate(QStringLiteral("/f"));
    navigator->setFilterQuery(QStringLiteral("a"));
    navigator->setSearchActive(true);
    navigator->setScrollOffset(40);
    // Reloading the current folder leaves history, filter, search and scroll as they were.
    navigator->reload();
    EXPECT_EQ(navigator->currentPath(), QStringLiteral("/f"));
    EXPECT_EQ(navigator->history().size(), 2);
    EXPECT_EQ(navigator->filterQuery(), QStringLiteral("a"));
    EXPECT_TRUE(navigator->isSearchActive());
    EXPECT_EQ(navigator->scrollOffset(), 40);
}

TEST_F(Loading, SelectionFollowsItsItemByNfcWhileMarksNeedTheExactId)
{
    const QString composed = QStringLiteral("caf\u00e9");
    const QString decomposed = QStringLiteral("cafe\u0301");
    auto navigator = loaded({"a", composed});
    navigator->view().setSelection({at("a"), QStringLiteral("/f/") + composed});
    navigator->view().toggleMark(QStringLiteral("/f/") + composed);
    navigator->view().toggleMark(at("a"));

    // On disk the name turns out decomposed (as another system wrote it).
    fileSystem.folders.insert(QStringLiteral("/f"), items(QStringLiteral("/f"), {"a", decomposed}));
    // The selection finds the item by its NFC form and takes the new decomposed ID; the mark on
    // the composed ID has no exact match and goes, while a's mark stays.
    navigator->reload();
    EXPECT_EQ(navigator->view().selectionIDs(),
              (QSet<QString> {at("a"), QStringLiteral("/f/") + decomposed}));
    EXPECT_EQ(navigator->view().markedItemIDs(), QSet<QString> {at("a")});
}

TEST_F(Loading, VanishedItemsLeaveTheSelectionAndMarks)
{
    auto navigator = loaded();
    navigator->view().setSelection(paths({"b", "c"}));
    navigator->view().toggleMark(at("c"));
    navigator->view().toggleMark(at("d"));
    fileSystem.folders.insert(QStringLiteral("/f"), items(QStringLiteral("/f"), {"a", "b", "d"}));
    // c is gone: the selection shrinks to b, which also becomes cursor and anchor; c's mark goes
    // and d's stays.
    navigator->reload();
    EXPECT_EQ(navigator->view().selectionIDs(), paths({"b"}));
    EXPECT_EQ(navigator->view().storedSelectedItemID(), at("b"));
    EXPECT_EQ(navigator->view().anchorItemID(), at("b"));
    EXPECT_EQ(navigator->view().markedItemIDs(), paths({"d"}));
}

TEST_F(Loading, UnchangedSelectionLeavesCursorAndAnchorAlone)
{
    auto navigator = loaded();
    navigator->view().setSelection(paths({"b", "c"}));
    navigator->view().selectOnly(at("b"));
    navigator->view().extendSelection(+1);  // b..c, cursor c, anchor b
    // The same items in another order.
    fileSystem.folders.insert(QStringLiteral("/f"), items(QStringLiteral("/f"), {"c", "b"}));
    QSignalSpy selectionSpy(&navigator->view(), &ViewSelection::selectionIDsChanged);
    QSignalSpy cursorSpy(&navigator->view(), &ViewSelection::storedSelectedItemIDChanged);
    QSignalSpy anchorSpy(&navigator->view(), &ViewSelection::anchorItemIDChanged);
    navigator->reload();
    EXPECT_EQ(navigator->view().selectionIDs(), paths({"b", "c"}));
    EXPECT_EQ(navigator->view().storedSelectedItemID(), at("c"));
    EXPECT_EQ(navigator->view().anchorItemID(), at("b"));
    // Reordering without losing items must emit none of the three signals.
    EXPECT_EQ(selectionSpy.count() + cursorSpy.count() + anchorSpy.count(), 0);
}

TEST_F(Loading, IdenticalListingStillRecomputesTheDisplayList)
{
    auto navigator = loaded();
    const QList<FileItem> before = navigator->view().displayItems();
    QSignalSpy itemsSpy(navigator.get(), &Navigator::itemsChanged);
    navigator->reload();
    EXPECT_EQ(itemsSpy.count(), 0);  // the same items: nothing to redraw
    EXPECT_EQ(navigator->view().displayItems(), before);

    // The generation moved, so a changed item is seen even though a stale
    // cache would have had the same key otherwise.
    QList<FileItem> changed = items(QStringLiteral("/f"), {"a", "b", "c", "d", "e"});
    changed[0].size = 99;
    fileSystem.folders.insert(QStringLiteral("/f"), changed);
    // The changed size makes itemsChanged fire once and reaches the display list.
    navigator->reload();
    EXPECT_EQ(itemsSpy.count(), 1);
    EXPECT_EQ(navigator->view().displayItems().first().size, 99);
}

TEST_F(Loading, FirstFolderNeverShowsUnderTheSecondFoldersPath)
{
    fileSystem.folders.insert(QStringLiteral("/one"), items(QStringLiteral("/one"), {"x1", "x2"}));
    fileSystem.folders.insert(QStringLiteral("/two"), items(QStringLiteral("/two"), {"y"}));
    auto navigator = makeNavigator(QStringLiteral("/one"));

    // While /one is being read the user has already moved on to /two.
    fileSystem.duringListing = [&] {
        // Runs while /one is being listed; the nested navigate and reload finish first, and /one's
        // result must then be dropped.
        navigator->navigate(QStringLiteral("/two"));
        navigator->reload();
    };
    navigator->reload();
    EXPECT_EQ(navigator->currentPath(), QStringLiteral("/two"));
    EXPECT_EQ(namesOf(navigator->items()), QStringList {"y"});

    // And a listing overtaken by a newer one of the same folder is dropped too.
    fileSystem.folders.insert(QStringLiteral("/two"), items(QStringLiteral("/two"), {"y", "z"}));
    // The nested reload of the same folder sees newest; the outer listing, though started first,
    // must not replace it.
    fileSystem.duringListing = [&] {
        fileSystem.folders.insert(QStringLiteral("/two"),
                                  items(QStringLiteral("/two"), {"newest"}));
        navigator->reload();
    };
    navigator->reload();
    EXPECT_EQ(namesOf(navigator->items()), QStringList {"newest"});
}

TEST_F(Loading, HiddenFilesFollowTheFolderSettings)
{
    auto navigator = loaded({".env", "a"});
    // Dot files are hidden by default.
    EXPECT_EQ(namesOf(navigator->items()), QStringList {"a"});
    // Without stores the switch goes to the navigator's local settings.
    navigator->toggleHidden();
    EXPECT_TRUE(navigator->dotFilesVisible());
    EXPECT_TRUE(navigator->localSettings().dotFilesVisible);
    navigator->reload();
    EXPECT_EQ(namesOf(navigator->items()), (QStringList {".env", "a"}));
    // Toggling lists nothing by itself: only the two reloads listed, the second with hidden files.
    EXPECT_EQ(fileSystem.calls, (QStringList {"list /f visible", "list /f hidden"}));
}

TEST_F(Loading, ColumnLayoutIsKeptPerFolderInTheStoreOrLocally)
{
    auto local = makeNavigator("/f");
    QSignalSpy localSpy(local.get(), &Navigator::localSettingsChanged);
    local->setColumnLayout(QByteArray("widths"));
    local->setColumnLayout(QByteArray("widths"));
    // Setting the same layout twice emits one change.
    EXPECT_EQ(localSpy.count(), 1);
    EXPECT_EQ(local->effectiveFolderSettings().columnLayout, QByteArray("widths"));

    withStores = true;
    auto shared = makeNavigator("/f");
    // A store-backed navigator does not see the earlier navigator's local layout.
    EXPECT_FALSE(shared->effectiveFolderSettings().columnLayout);  // not the local one
    shared->setColumnLayout(QByteArray("narrow"));
    shared->toggleHidden();
    // Both the layout and the hidden-files switch land in the store for /f only, and localSettings
    // stays at its default.
    const FolderSettings stored = folderSettings.settingsForFolder("/f");
    EXPECT_EQ(stored.columnLayout, QByteArray("narrow"));
    EXPECT_TRUE(stored.dotFilesVisible);
    EXPECT_EQ(folderSettings.settingsForFolder("/g"), FolderSettings());
    EXPECT_EQ(shared->localSettings(), FolderSettings());
    // nullopt removes the stored layout.
    shared->setColumnLayout(std::nullopt);
    EXPECT_FALSE(folderSettings.settingsForFolder("/f").columnLayout);
}

// --- Item actions -------------------------------------------------------------

using Actions = NavigatorTest;

TEST_F(Actions, CopyPathPrefersSeveralMarksThenTheCursorThenTheFolder)
{
    auto navigator = loaded();
    // With no cursor the folder path is copied.
    navigator->copyPath();
    navigator->view().select(at("c"));
    navigator->copyPath();
    navigator->view().toggleMark(at("e"));
    navigator->copyPath();  // one mark is not used
    navigator->view().toggleMark(at("b"));
    navigator->view().toggleMark(QStringLiteral("/f/unlisted"));
    // Marks on b and e make two, so their paths are copied; the mark on /f/unlisted adds nothing.
    navigator->copyPath();  // listing order, no trailing newline
    EXPECT_EQ(clipboard.copied, (QStringList {"/f", at("c"), at("c"), at("b") + "\n" + at("e")}));
}

TEST_F(Actions, HandOffDirectoriesFollowTheCursor)
{
    fileSystem.folders.insert(QStringLiteral("/f"),
                              {item(QStringLiteral("/f"), QStringLiteral("sub/")),
                               item(QStringLiteral("/f"), QStringLiteral("doc.txt"))});
    auto navigator = makeNavigator(QStringLiteral("/f"));
    navigator->reload();
    // With no cursor both directories are the current folder.
    EXPECT_EQ(navigator->terminalDirectory(), QStringLiteral("/f"));
    EXPECT_EQ(navigator->launchDirectory(), QStringLiteral("/f"));
    navigator->view().select(at("doc.txt"));
    // A cursor on a file leaves both at the folder.
    EXPECT_EQ(navigator->terminalDirectory(), QStringLiteral("/f"));
    EXPECT_EQ(navigator->launchDirectory(), QStringLiteral("/f"));
    navigator->view().select(at("sub"));
    // A cursor on a folder gives that folder for both.
    EXPECT_EQ(navigator->terminalDirectory(), at("sub"));
    EXPECT_EQ(navigator->launchDirectory(), at("sub"));
}

}  // namespace
