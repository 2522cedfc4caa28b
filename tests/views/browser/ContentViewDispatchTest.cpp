/*
 * Tests how ContentView turns key presses and palette commands into actions on the navigator,
 * marks, tags, bookmarks, clipboard, terminal and the sheets and toasts it requests. The recording
 * fakes on the PaneTest fixture (opener, clipboard, terminal, alerts, bookmarks, tags) show what
 * each command asked for. A table of KeyCase rows sets up the pane, presses one key and checks the
 * result. Fixture tests cover signal order, refusals for names that are not valid UTF-8, preview,
 * keys that must pass on untouched, rebinding, logging, arrow movement and a window with two
 * panes. Each test starts with the pane shown and the cursor on a.txt.
 */
#include "PaneFixture.h"

#include "model/files/Paths.h"
#include "platform/files/NativeName.h"
#include "services/desktop/QuickLookPreviewController.h"
#include "services/logging/Log.h"
#include "support/RecordingSystemLog.h"
#include "views/browser/PaneContextMenu.h"
#include "views/browser/PaneToasts.h"
#include "views/common/Toast.h"

#include <QAction>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// One row of the dispatch table: a key pressed over the pane (in a tree
// with alpha/, beta/, a.txt, b.md and c.txt, cursor on a.txt unless the
// arrangement says otherwise), and what must follow.
struct KeyCase {
    // Becomes the gtest name suffix and is what PrintTo prints, so it must be a unique identifier.
    const char *label;
    // Optional. Runs after the cursor is put on a.txt, so it may move the cursor, navigate or mark
    // items.
    std::function<void(PaneTest &)> arrange;
    char key;  // a character key; 0 for `special`
    // Read only when key is 0, and then pressed as a non-character key.
    Qt::Key special;
    // Always called, so every row must supply one.
    std::function<void(PaneTest &)> check;
};

// Lets gtest print a failing row by its label instead of dumping the struct's bytes.
void PrintTo(const KeyCase &c, std::ostream *out)
{
    *out << c.label;
}

class DispatchTable
    : public PaneTest
    , public testing::WithParamInterface<KeyCase> {
protected:
    // The order is fixed: show the pane, put the cursor on a.txt, run the arrangement, then send
    // one key.
    void run()
    {
        // Holds the current row's KeyCase.
        const KeyCase &c = GetParam();
        ASSERT_NO_FATAL_FAILURE(showPane());
        putCursorOn(QStringLiteral("a.txt"));
        if (c.arrange)
            c.arrange(*this);
        // A character goes through type and anything else through press, so a row needs exactly
        // one of key or special.
        if (c.key)
            type(c.key);
        else
            press(c.special);
        c.check(*this);
    }
};

TEST_P(DispatchTable, ThePressRunsItsCommand)
{
    run();
}

// Waits for both the path and a non-empty listing, because the path can change before the listing
// arrives. On timeout it prints the path the navigator reached.
void waitForFolder(PaneTest &t, const QString &folder)
{
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return t.navigator().currentPath() == folder && !t.navigator().items().isEmpty(); },
        5000))
        << t.navigator().currentPath().toStdString();
}

// toggleMark flips each item, so marking a path that is already marked unmarks it.
void mark(PaneTest &t, const QStringList &relative)
{
    for (const QString &path : relative)
        t.navigator().view().toggleMark(t.path(path));
}

// Each row fills label, arrange, key, special and check in that order. An empty {} stands for no
// arrangement, or no special key when a character is typed.
const KeyCase keyCases[] {
    {"uGoesToTheParentAndListsIt",
     [](PaneTest &t) {
         // The reload makes alpha listed before 'u' is pressed, so going to the parent has a real
         // folder to leave.
         t.navigator().navigate(t.path(QStringLiteral("alpha")));
         t.navigator().reload();
     },
     'u',
     {},
     [](PaneTest &t) { waitForFolder(t, t.tree.root()); }},
    {"ReturnEntersTheCursorFolder", [](PaneTest &t) { t.putCursorOn(QStringLiteral("beta")); }, 0,
     Qt::Key_Return,
     [](PaneTest &t) {
         ASSERT_TRUE(QTest::qWaitFor(
             [&] { return t.navigator().currentPath() == t.path(QStringLiteral("beta")); }, 5000));
     }},
    {"ReturnOpensTheCursorFile",
     {},
     0,
     Qt::Key_Return,
     [](PaneTest &t) {
         EXPECT_EQ(t.opener.opened, QStringList {t.path(QStringLiteral("a.txt"))});
     }},
    {"bAndfGoBackAndForward",
     [](PaneTest &t) {
         t.navigator().navigate(t.path(QStringLiteral("alpha")));
         t.navigator().reload();
         // 'b' goes back to the start folder first, so that the 'f' under test has a forward entry
         // to follow.
         t.type('b');
         waitForFolder(t, t.tree.root());
     },
     'f',
     {},
     [](PaneTest &t) {
         ASSERT_TRUE(QTest::qWaitFor(
             [&] { return t.navigator().currentPath() == t.path(QStringLiteral("alpha")); }, 5000));
     }},
    {"DotShowsHiddenFilesAfterTheReload",
     [](PaneTest &t) { t.tree.addFile(QStringLiteral(".hidden")); },
     '.',
     {},
     [](PaneTest &t) {
         // The flag flips at once, but .hidden only appears after the reload the key starts, hence
         // the wait.
         EXPECT_TRUE(t.navigator().dotFilesVisible());
         ASSERT_TRUE(
             QTest::qWaitFor([&] { return t.rows().contains(QStringLiteral(".hidden")); }, 5000));
     }},
    {"pCopiesTheCursorPathAndShowsTheToast",
     {},
     'p',
     {},
     [](PaneTest &t) {
         EXPECT_EQ(t.clipboard.copied, QStringList {t.path(QStringLiteral("a.txt"))});
         // Starts from token 0, so a single copy raises it to 1.
         EXPECT_EQ(t.pane->pathCopiedToken(), 1);
         EXPECT_TRUE(t.pane->showPathCopied());
     }},
    {"tOpensTheCurrentFolderInTheTerminal",
     {},
     't',
     {},
     [](PaneTest &t) { EXPECT_EQ(t.terminal.opened, QStringList {t.tree.root()}); }},
    {"rAsksToRenameTheCursorItem",
     {},
     'r',
     {},
     [](PaneTest &t) {
         ASSERT_TRUE(t.pane->renameTarget());
         EXPECT_EQ(t.pane->renameTarget()->url, t.path(QStringLiteral("a.txt")));
         EXPECT_FALSE(t.pane->activeSheet());
     }},
    {"rWithOneMarkStillRenamesTheCursorItem",
     [](PaneTest &t) { mark(t, {QStringLiteral("c.txt")}); },
     'r',
     {},
     [](PaneTest &t) {
         ASSERT_TRUE(t.pane->renameTarget());
         EXPECT_EQ(t.pane->renameTarget()->url, t.path(QStringLiteral("a.txt")));
     }},
    {"rWithTwoMarksAsksForTheBatchRename",
     [](PaneTest &t) {
         mark(t, {QStringLiteral("a.txt"), QStringLiteral("b.md")});
     },
     'r',
     {},
     [](PaneTest &t) {
         // Once the folder's names are read on the worker.
         ASSERT_TRUE(QTest::qWaitFor([&t] { return t.pane->activeSheet().has_value(); }));
         EXPECT_EQ(t.pane->activeSheet()->identity(), QStringLiteral("batchRename"));
         const auto &sheet = std::get<ActiveSheet::BatchRename>(t.pane->activeSheet()->sheet);
         EXPECT_EQ(sheet.existingNames.size(), 5);
         EXPECT_FALSE(t.pane->renameTarget());
     }},
    {"rWithoutCursorOrMarksDoesNothing",
     [](PaneTest &t) { t.navigator().view().select(std::nullopt); },
     'r',
     {},
     [](PaneTest &t) {
         EXPECT_FALSE(t.pane->renameTarget());
         EXPECT_FALSE(t.pane->activeSheet());
     }},
    {"SpaceMarksTheSelection",
     {},
     0,
     Qt::Key_Space,
     [](PaneTest &t) {
         EXPECT_EQ(t.navigator().view().markedItemIDs(),
                   QSet<QString> {t.path(QStringLiteral("a.txt"))});
     }},
    {"EscapeClearsTheMarks", [](PaneTest &t) { mark(t, {QStringLiteral("b.md")}); }, 0,
     Qt::Key_Escape,
     [](PaneTest &t) { EXPECT_TRUE(t.navigator().view().markedItemIDs().isEmpty()); }},
    {"dAsksToDeleteTheMarkedItems",
     [](PaneTest &t) {
         mark(t, {QStringLiteral("a.txt"), QStringLiteral("c.txt")});
     },
     'd',
     {},
     [](PaneTest &t) {
         ASSERT_TRUE(t.pane->deleteRequest());
         // count equals the number of marked items. A non-null id lets a later request be told
         // apart from this one.
         EXPECT_EQ(t.pane->deleteRequest()->count, 2);
         EXPECT_FALSE(t.pane->deleteRequest()->id.isNull());
     }},
    {"dWithoutMarksDoesNothing",
     {},
     'd',
     {},
     [](PaneTest &t) { EXPECT_FALSE(t.pane->deleteRequest()); }},
    {"hRemovesTheCursorItemsTag",
     [](PaneTest &t) {
         t.tags.setAll({{t.path(QStringLiteral("a.txt")), QStringLiteral("red")}});
     },
     'h',
     {},
     [](PaneTest &t) { EXPECT_TRUE(t.tags.all().isEmpty()); }},
    {"yGivesTheFirstPaletteTag",
     {},
     'y',
     {},
     [](PaneTest &t) {
         EXPECT_EQ(t.tags.tagID(t.path(QStringLiteral("a.txt"))),
                   t.settings.settings().tagPalette.first().id);
     }},
    {"sStartsTheFilter",
     {},
     's',
     {},
     [](PaneTest &t) { EXPECT_TRUE(t.navigator().isSearchActive()); }},
    {"PlusBookmarksTheCurrentFolderAndShowsTheToast",
     {},
     '+',
     {},
     [](PaneTest &t) {
         ASSERT_EQ(t.bookmarks.bookmarks().size(), 1);
         EXPECT_EQ(t.bookmarks.bookmarks().first().url, t.tree.root());
         EXPECT_EQ(t.pane->bookmarkAddedToken(), 1);
         EXPECT_TRUE(t.pane->showBookmarkAdded());
     }},
    {"PlusOnAFolderBookmarksThatFolder",
     [](PaneTest &t) { t.putCursorOn(QStringLiteral("alpha")); },
     '+',
     {},
     [](PaneTest &t) {
         ASSERT_EQ(t.bookmarks.bookmarks().size(), 1);
         EXPECT_EQ(t.bookmarks.bookmarks().first().url, t.path(QStringLiteral("alpha")));
     }},
    {"nAsksForANewFile",
     {},
     'n',
     {},
     [](PaneTest &t) { EXPECT_EQ(t.pane->createItemKind(), CreateItemKind::file); }},
    {"ShiftNAsksForANewFolder",
     {},
     'N',
     {},
     [](PaneTest &t) { EXPECT_EQ(t.pane->createItemKind(), CreateItemKind::folder); }},
    {"QuestionMarkHidesTheHelpPanel",
     {},
     '?',
     {},
     [](PaneTest &t) { EXPECT_FALSE(t.state->isHelpPanelVisible()); }},
    {"vOpensTheViewOptions",
     {},
     'v',
     {},
     [](PaneTest &t) { EXPECT_TRUE(t.pane->showViewOptions()); }},
    {"gGroupsByTag",
     {},
     'g',
     {},
     [](PaneTest &t) { EXPECT_EQ(t.viewOptions.options().groupKey, GroupKey::tag); }},
    {"oSortsByTheNextKey",
     {},
     'o',
     {},
     [](PaneTest &t) { EXPECT_EQ(t.viewOptions.options().sortKey, SortKey::dateModified); }},
    {"ShiftLShowsTheThumbnailPanel",
     {},
     'L',
     {},
     [](PaneTest &t) { EXPECT_TRUE(t.state->isThumbnailPanelVisible()); }},
    {"lWithoutAPreviewHandleLeavesThePreviewClosed",
     {},
     'l',
     {},
     [](PaneTest &t) { EXPECT_FALSE(t.pane->isPreviewOpen()); }},
    {"BracketsSwitchTabs",
     [](PaneTest &t) {
         // addTab makes a second tab, and selecting index 0 again lets ']' move forward to index
         // 1.
         t.state->addTab();
         t.state->selectTab(0);
     },
     ']',
     {},
     [](PaneTest &t) { EXPECT_EQ(t.state->activeTabIndex(), 1); }},
};

// Names each test after its row's label.
INSTANTIATE_TEST_SUITE_P(Keys, DispatchTable, testing::ValuesIn(keyCases),
                         [](const auto &info) { return std::string(info.param.label); });

// --- Requests the later views show -------------------------------------------

class ContentViewDispatch : public PaneTest {
protected:
    // Every fixture test below starts with the pane shown and the cursor on a.txt.
    void SetUp() override
    {
        PaneTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(showPane());
        putCursorOn(QStringLiteral("a.txt"));
    }
};

// Without marks, 'm' and 'c' emit nothing. Once b.md is marked, each emits once, in key order,
// with the transfer mode as the first signal argument.
TEST_F(ContentViewDispatch, MoveAndCopyAskForADestinationOnlyWithMarks)
{
    QSignalSpy asked(pane.get(), &ContentView::destinationChoiceRequested);
    type('m');
    type('c');
    EXPECT_EQ(asked.size(), 0);
    navigator().view().toggleMark(path(QStringLiteral("b.md")));
    type('m');
    type('c');
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked.at(0).at(0).value<TransferMode>(), TransferMode::move);
    EXPECT_EQ(asked.at(1).at(0).value<TransferMode>(), TransferMode::copy);
}

TEST_F(ContentViewDispatch, kAsksForThePanesMenu)
{
    QSignalSpy asked(pane.get(), &ContentView::contextMenuRequested);
    type('k');
    EXPECT_EQ(asked.size(), 1);
}

// A second 'd' with the same marks still emits the change and carries a new id, so a sheet already
// showing the first request is replaced. The count of 1 is the one marked item.
TEST_F(ContentViewDispatch, EveryDeleteRequestIsAFreshSheet)
{
    navigator().view().toggleMark(path(QStringLiteral("b.md")));
    QSignalSpy changed(pane.get(), &ContentView::deleteRequestChanged);
    type('d');
    const QUuid first = pane->deleteRequest()->id;
    type('d');
    EXPECT_EQ(changed.size(), 2);
    EXPECT_NE(pane->deleteRequest()->id, first);
    EXPECT_EQ(pane->deleteRequest()->count, 1);
}

// Both lambdas record in emission order. The token changes before the toast is shown. The second
// copy raises the token to 2 but emits no second shown change, because the toast is already
// showing.
TEST_F(ContentViewDispatch, ACopiedPathRaisesTheTokenBeforeShowingTheToast)
{
    QStringList order;
    QObject::connect(pane.get(), &ContentView::pathCopiedTokenChanged, pane.get(),
                     [&order](int token) { order << QStringLiteral("token %1").arg(token); });
    QObject::connect(pane.get(), &ContentView::showPathCopiedChanged, pane.get(),
                     [&order](bool shown) { order << QStringLiteral("shown %1").arg(shown); });
    type('p');
    type('p');
    EXPECT_EQ(order,
              (QStringList {QStringLiteral("token 1"), QStringLiteral("shown 1"),
                            QStringLiteral("token 2")}));
    EXPECT_TRUE(pane->showPathCopied());
}

// Adding a folder that is already bookmarked leaves one bookmark, yet the toast still shows and
// the token still rises.
TEST_F(ContentViewDispatch, AnAlreadyBookmarkedFolderStillShowsTheToast)
{
    bookmarks.add(tree.root());
    type('+');
    EXPECT_EQ(bookmarks.bookmarks().size(), 1);
    EXPECT_EQ(pane->bookmarkAddedToken(), 1);
    EXPECT_TRUE(pane->showBookmarkAdded());
}

// The spy is attached after the first 's', so it only sees the second start, which must emit
// nothing.
TEST_F(ContentViewDispatch, StartingTheFilterTwiceChangesNothing)
{
    type('s');
    QSignalSpy changed(&navigator(), &Navigator::searchActiveChanged);
    pane->dispatch(KeyCommand::Case::startFuzzySearch);
    EXPECT_EQ(changed.size(), 0);
}

// Choosing the same sort key a second time turns the direction to descending. assignTag takes a
// 1-based number, so 2 picks palette entry 1. The terminal hand-off command records the current
// folder.
TEST_F(ContentViewDispatch, CommandsWithoutKeysRunFromThePalette)
{
    pane->dispatch(KeyCommand::sortBy(SortKey::size));
    EXPECT_EQ(viewOptions.options().sortKey, SortKey::size);
    pane->dispatch(KeyCommand::sortBy(SortKey::size));
    EXPECT_EQ(viewOptions.options().sortDirection, SortDirection::descending);
    pane->dispatch(KeyCommand::assignTag(2));
    EXPECT_EQ(tags.tagID(path(QStringLiteral("a.txt"))), settings.settings().tagPalette.at(1).id);
    pane->dispatch(KeyCommand::Case::sendToClaudeCode);
    EXPECT_EQ(terminal.claudeCode, QStringList {tree.root()});
}

// The same failure is set for both commands. Opening a terminal that fails only logs, while the
// other hand-off also shows the failure's localized description as a warning.
TEST_F(ContentViewDispatch, AFailedHandOffIsLoggedAndShownButATerminalFailureOnlyLogged)
{
    terminal.failure = TerminalServiceError::appNotFound(TerminalApp::wezterm);
    pane->dispatch(KeyCommand::Case::openInTerminal);
    EXPECT_TRUE(alerts.warnings.isEmpty());
    pane->dispatch(KeyCommand::Case::sendToClaudeCode);
    EXPECT_EQ(alerts.warnings, QStringList {language.text(terminal.failure->errorDescription())});
}

// A folder whose name is not valid UTF-8 ("dir\xfe"): handed to no other
// program, bookmarked nowhere, its path copied nowhere, not entered.
TEST_F(ContentViewDispatch, AnUndecodableFolderIsRefusedWithAMessage)
{
    // The name is built as raw bytes and created with mkdir, so the entry on disk has exactly
    // those bytes. Decoding them gives the QString id used for the cursor and marks. The
    // background reload lists the new folder.
    const QByteArray bytes = NativeName::encode(tree.root()) + "/dir\xfe";
    ASSERT_EQ(::mkdir(bytes.constData(), 0700), 0);
    const QString folder = NativeName::decode(bytes);
    navigator().reloadInBackground();
    putCursorOn(lastPathComponent(folder));
    const qsizetype bookmarked = bookmarks.bookmarks().size();
    // Each of the three commands refuses and warns once, so three identical warnings are expected
    // and nothing is handed off, bookmarked or copied.
    for (const KeyCommand::Case command :
         {KeyCommand::Case::sendToClaudeCode, KeyCommand::Case::addBookmark,
          KeyCommand::Case::copyPath}) {
        pane->dispatch(command);
    }
    EXPECT_TRUE(terminal.claudeCode.isEmpty());
    EXPECT_EQ(bookmarks.bookmarks().size(), bookmarked);
    EXPECT_TRUE(clipboard.copied.isEmpty());
    EXPECT_EQ(alerts.warnings, QStringList(3, "content.undecodableName.refused"));

    // Return does not go in (it cannot be listed) and says why, as the
    // pane says why a file was not opened; so does a bookmark to it, which
    // opens no tab.
    alerts.warnings.clear();
    // Return stays in the start folder and shows the notice toast instead of an alert. The toast
    // is dismissed so the next step can show it again.
    press(Qt::Key_Return);
    EXPECT_EQ(navigator().currentPath(), tree.root());
    EXPECT_TRUE(pane->toasts().notice().isVisible());
    EXPECT_EQ(pane->toasts().notice().text(), "content.open.undecodableName");
    pane->toasts().notice().dismiss();
    // Adding a tab for the folder is refused: the tab count stays 1 and the notice shows again.
    state->addTab(folder);
    EXPECT_EQ(state->tabCount(), 1);
    EXPECT_TRUE(pane->toasts().notice().isVisible());
    EXPECT_TRUE(alerts.warnings.isEmpty());

    // Reached all the same (a session saved there), it says why it shows
    // nothing.
    navigator().navigate(folder);
    ASSERT_TRUE(QTest::qWaitFor([this] { return navigator().loadError().has_value(); }));
    EXPECT_TRUE(
        navigator().loadError()->message().describe().contains("error.reason.undecodableName"));
    // The tab and the pane name it as shown.
    EXPECT_EQ(state->activeTab()->title(), "dir\uFFFD");
    EXPECT_EQ(pane->navigationTitle(), "dir\uFFFD");
    ::rmdir(bytes.constData());
}

// A copy refused for a name that is not valid UTF-8 says why in its alert;
// the clipboard keeps the earlier paths, so no toast may claim a copy. The
// key, the pane's menu and a set of marks holding the item all go through
// the same command.
TEST_F(ContentViewDispatch, ARefusedCopyShowsNoPathCopiedToast)
{
    // The first 'p' on a.txt fills the clipboard. The toast is then hidden and the token
    // remembered, so each refused copy below can be checked for leaving all three unchanged.
    tree.addRawFile("bad\xff.txt");
    const QString undecodable = NativeName::decode(tree.rawPath("bad\xff.txt"));
    navigator().reloadInBackground();
    type('p');
    ASSERT_EQ(clipboard.copied, QStringList {path(QStringLiteral("a.txt"))});
    pane->setShowPathCopied(false);
    const int token = pane->pathCopiedToken();

    // The three ways in are the key, the pane menu's copy action found by its text, and marks that
    // hold a.txt together with the undecodable item. In the last case the whole copy is refused,
    // not just the bad path.
    const std::function<void()> ways[] {
        [this] { type('p'); },
        [this] {
            for (QAction *action : pane->contextMenu().build()->actions()) {
                if (action->text() == QLatin1String("content.menu.copyPath"))
                    action->trigger();
            }
        },
        [this, undecodable] {
            navigator().view().toggleMark(path(QStringLiteral("a.txt")));
            navigator().view().toggleMark(undecodable);
            type('p');
        },
    };
    // The cursor and the warnings are reset before each way, so every way starts from the same
    // state.
    for (const std::function<void()> &copy : ways) {
        putCursorOn(lastPathComponent(undecodable));
        alerts.warnings.clear();
        copy();
        EXPECT_EQ(alerts.warnings, QStringList {"content.undecodableName.refused"});
        EXPECT_EQ(clipboard.copied, QStringList {path(QStringLiteral("a.txt"))});
        EXPECT_FALSE(pane->showPathCopied());
        EXPECT_FALSE(pane->toasts().pathCopied().isVisible());
        EXPECT_EQ(pane->pathCopiedToken(), token);
    }
}

TEST_F(ContentViewDispatch, ThePaletteRunsCommandsOnThePaneShownLast)
{
    // present binds the palette's dispatch to the pane shown last; without it keyCommandDispatch
    // would be empty.
    palette->present();
    ASSERT_TRUE(palette->keyCommandDispatch());
    (*palette->keyCommandDispatch())(KeyCommand::Case::createFolder);
    EXPECT_EQ(pane->createItemKind(), CreateItemKind::folder);

    // The palette outlives the pane: a command chosen afterwards finds nothing.
    pane.reset();
    (*palette->keyCommandDispatch())(KeyCommand::Case::createFile);
    SUCCEED();
}

TEST_F(ContentViewDispatch, PreviewStartsAtTheCursorFileAmongTheFiles)
{
    // Records what ContentView hands to the preview. The first IndexHandler is not kept; the
    // closing one is stored so the test can call it.
    struct RecordingPreview final : QuickLookPreviewControlling {
        QList<FileItem> files;
        qsizetype start = -1;
        IndexHandler onClose;
        void present(QList<FileItem> shown, qsizetype startIndex, IndexHandler,
                     IndexHandler closed) override
        {
            files = shown;
            start = startIndex;
            onClose = closed;
        }
    } preview;
    pane->setPreviewController(&preview, nullptr);
    putCursorOn(QStringLiteral("b.md"));
    type('l');
    // Only files are previewed, folders are left out, and start is b.md's index among them, which
    // is 1.
    EXPECT_EQ(
        namesOf(preview.files),
        (QStringList {QStringLiteral("a.txt"), QStringLiteral("b.md"), QStringLiteral("c.txt")}));
    EXPECT_EQ(preview.start, 1);
    ASSERT_TRUE(preview.onClose);
    // Closing at index 2 puts the cursor on c.txt and marks the preview closed.
    preview.onClose(2);
    EXPECT_EQ(cursor(), path(QStringLiteral("c.txt")));
    EXPECT_FALSE(pane->isPreviewOpen());

    // Resetting start to -1 shows whether present runs again. With a folder under the cursor, 'l'
    // does not call it.
    preview.start = -1;
    putCursorOn(QStringLiteral("alpha"));
    type('l');
    EXPECT_EQ(preview.start, -1) << "a folder under the cursor previews nothing";
}

// --- Keys that pass on ---------------------------------------------------------

TEST_F(ContentViewDispatch, EscapeWithNothingMarkedReachesTheWindow)
{
    // Counts Escape presses that reach the table. It returns false, so the key continues to the
    // table as usual.
    struct EscapeWatcher : QObject {
        int escapes = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::KeyPress
                && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
                ++escapes;
            return false;
        }
    } watcher;
    table().installEventFilter(&watcher);
    // With nothing marked, Escape reaches the table's filter. With a mark, it clears the mark and
    // never reaches the filter.
    press(Qt::Key_Escape);
    EXPECT_EQ(watcher.escapes, 1);
    navigator().view().toggleMark(path(QStringLiteral("a.txt")));
    press(Qt::Key_Escape);
    EXPECT_EQ(watcher.escapes, 1) << "with marks, Escape clears them and goes no further";
    EXPECT_TRUE(navigator().view().markedItemIDs().isEmpty());
}

// Keys with Ctrl or Alt run no pane command: 'u' does not go up and 'd' asks for no delete.
TEST_F(ContentViewDispatch, KeysWithCtrlOrAltAreTheMenus)
{
    type('u', Qt::ControlModifier);
    type('u', Qt::AltModifier);
    type('d', Qt::ControlModifier);
    EXPECT_EQ(navigator().currentPath(), tree.root());
    EXPECT_FALSE(pane->deleteRequest());
}

// A rebound command leaves its old key unbound. Space cannot be rebound and keeps marking.
TEST_F(ContentViewDispatch, AReboundKeyFollowsTheUserAndTheFixedKeysStay)
{
    settings.setKeyBinding(QStringLiteral("x"), KeyBinding::Command::createFile);
    type('n');
    EXPECT_FALSE(pane->createItemKind()) << "the default key is free once rebound";
    type('x');
    EXPECT_EQ(pane->createItemKind(), CreateItemKind::file);

    settings.setKeyBinding(QStringLiteral(" "), KeyBinding::Command::copyPath);
    press(Qt::Key_Space);
    EXPECT_FALSE(navigator().view().markedItemIDs().isEmpty()) << "Space stays the mark key";
}

TEST_F(ContentViewDispatch, AFieldBeingEditedGetsEveryKey)
{
    // A child line edit that has focus gets every key. Typed letters become its text, Escape keeps
    // the marks, and Down with or without Shift leaves the cursor on a.txt.
    auto *field = new QLineEdit(pane.get());
    field->show();
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([field] { return field->hasFocus(); }, 5000));
    navigator().view().toggleMark(path(QStringLiteral("a.txt")));
    type('u');
    type('d');
    press(Qt::Key_Escape);
    press(Qt::Key_Down);
    press(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(field->text(), QStringLiteral("ud"));
    EXPECT_EQ(navigator().currentPath(), tree.root());
    EXPECT_FALSE(pane->deleteRequest());
    EXPECT_FALSE(navigator().view().markedItemIDs().isEmpty());
    EXPECT_EQ(cursor(), path(QStringLiteral("a.txt")));
}

// While view options or the preview are open, 'n' creates nothing; after both close it asks for a
// new file.
TEST_F(ContentViewDispatch, WhileTheViewOptionsOrThePreviewAreOpenKeysPassOn)
{
    pane->setShowViewOptions(true);
    type('n');
    EXPECT_FALSE(pane->createItemKind());
    pane->setShowViewOptions(false);
    pane->setPreviewOpen(true);
    type('n');
    EXPECT_FALSE(pane->createItemKind());
    pane->setPreviewOpen(false);
    type('n');
    EXPECT_EQ(pane->createItemKind(), CreateItemKind::file);
}

TEST_F(ContentViewDispatch, KeyStrokesAreLoggedOnlyWithDebugLogging)
{
    // The destination override lasts only for this lambda's call, so each key is logged under its
    // own debug setting. The lines are joined so a failure prints them all.
    const auto loggedLines = [this](DebugLines debugLines, char key) {
        RecordingSystemLog log;
        const LogDestinationOverride destination(log, debugLines);
        type(key);
        QStringList lines;
        for (const SystemLogEntry &entry : log.entries())
            lines << entry.text;
        return lines.join(QLatin1Char('\n'));
    };
    // With debug lines dropped nothing is logged. With them written, both the raw key event and
    // the dispatched command name appear.
    EXPECT_EQ(loggedLines(DebugLines::dropped, 'n'), QString());
    const QString logged = loggedLines(DebugLines::written, 'N');
    EXPECT_TRUE(logged.contains(QStringLiteral("raw keyDown: keyCode="))) << logged.toStdString();
    EXPECT_TRUE(logged.contains(QStringLiteral("dispatch createFolder"))) << logged.toStdString();
}

// --- Arrows ----------------------------------------------------------------------

// Rows by name: a.txt, alpha, b.md, beta, c.txt.
TEST_F(ContentViewDispatch, DownOnTheLastRowWrapsToTheFirst)
{
    // Down from the last row, c.txt, wraps to the first, a.txt, and Up from the first wraps back
    // to the last.
    putCursorOn(QStringLiteral("c.txt"));
    press(Qt::Key_Down);
    EXPECT_EQ(cursor(), path(QStringLiteral("a.txt")));
    press(Qt::Key_Up);
    EXPECT_EQ(cursor(), path(QStringLiteral("c.txt")));
}

// Down and Up move the cursor one row, and the selection follows as that single item.
TEST_F(ContentViewDispatch, DownElsewhereMovesTheTablesCursor)
{
    press(Qt::Key_Down);
    EXPECT_EQ(cursor(), path(QStringLiteral("alpha")));
    press(Qt::Key_Down);
    press(Qt::Key_Up);
    EXPECT_EQ(cursor(), path(QStringLiteral("alpha")));
    EXPECT_EQ(navigator().view().selectionIDs(), QSet<QString> {path(QStringLiteral("alpha"))});
}

// Each Shift+Down adds one row, so two presses select three rows and leave the cursor on the last.
// The table's selection model agrees.
TEST_F(ContentViewDispatch, ShiftDownExtendsTheSelection)
{
    press(Qt::Key_Down, Qt::ShiftModifier);
    press(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(navigator().view().selectionIDs(),
              (QSet<QString> {path(QStringLiteral("a.txt")), path(QStringLiteral("alpha")),
                              path(QStringLiteral("b.md"))}));
    EXPECT_EQ(cursor(), path(QStringLiteral("b.md")));
    EXPECT_EQ(table().selectionModel()->selectedRows().size(), 3);
}

// Grouped by directory, Down steps over the group header from beta to a.txt, and from the last
// row, c.txt, it wraps to alpha.
TEST_F(ContentViewDispatch, DownInTheGroupedListFollowsTheGroups)
{
    viewOptions.setOptions({GroupKey::directory, SortKey::name, SortDirection::ascending, 1});
    putCursorOn(QStringLiteral("beta"));
    press(Qt::Key_Down);
    EXPECT_EQ(cursor(), path(QStringLiteral("a.txt"))) << "the header row is stepped over";
    putCursorOn(QStringLiteral("c.txt"));
    press(Qt::Key_Down);
    EXPECT_EQ(cursor(), path(QStringLiteral("alpha")));
}

// A new grouping clears the cursor. Focus is taken away and given back so that Down reaches the
// table, and the first Down lands on alpha, not on the header row.
TEST_F(ContentViewDispatch, WithoutACursorTheFirstDownTakesTheFirstItem)
{
    viewOptions.setOptions({GroupKey::directory, SortKey::name, SortDirection::ascending, 1});
    ASSERT_FALSE(cursor()) << "a new grouping starts without a cursor";
    table().clearFocus();
    table().setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return table().hasFocus(); }, 5000));
    press(Qt::Key_Down);
    EXPECT_EQ(cursor(), path(QStringLiteral("alpha"))) << "not the header row above it";
}

// --- One pane of several -----------------------------------------------------------

using ContentViewPanes = PaneTest;

// Two panes share one window for two tabs, and the second is hidden. A key sent to the focused
// widget reaches only the visible, focused pane.
TEST_F(ContentViewPanes, OnlyTheVisiblePaneOfAWindowTakesKeys)
{
    makeTabs({QString(), QStringLiteral("alpha")});
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    // Both views are built from the same environment and services, so the only difference between
    // them is the tab's navigator.
    const ViewEnvironment environment {language, *palette, scheduler, alerts};
    auto *first = new ContentView(state->tab(0).navigator(), *state, settings, bookmarks, tags,
                                  viewOptions, terminal, environment);
    auto *second = new ContentView(state->tab(1).navigator(), *state, settings, bookmarks, tags,
                                   viewOptions, terminal, environment);
    layout->addWidget(first);
    layout->addWidget(second);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    second->hide();
    first->fileTable().setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->fileTable().hasFocus(); }, 5000));

    // The key goes to whatever widget has focus, as a real key press would, rather than being sent
    // to a chosen pane.
    QTest::keyClick(QApplication::focusWidget(), 'n');
    EXPECT_EQ(first->createItemKind(), CreateItemKind::file);
    EXPECT_FALSE(second->createItemKind());
}

}  // namespace
