// The pane's file-changing flows end to end over a temporary tree: the keys a
// user presses, the chooser and sheets that come up, and what the disk, the
// table and the stores hold afterwards (also after every failure).

#include "PaneFixture.h"

#include "services/desktop/FinderHandoff.h"
#include "support/DataHomeOverride.h"
#include "support/LabeledRow.h"
#include "support/TreeSnapshot.h"
#include "support/TwinNames.h"
#include "views/browser/AddressBarView.h"
#include "views/browser/FileOperationFlows.h"
#include "views/browser/PaneBusyIndicator.h"
#include "views/browser/PaneSheets.h"
#include "views/browser/PaneToasts.h"
#include "views/browser/TransferFlow.h"
#include "views/common/DestinationChooser.h"
#include "views/common/SegmentedPicker.h"
#include "views/common/Style.h"
#include "views/common/Toast.h"
#include "views/sheets/SheetDialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

namespace {

// Answers the chooser the way the test says, on the next turn as the real
// one does; no answer is a cancelled chooser.
class ScriptedChooser final : public DestinationChooser {
public:
    // Copied into the timer's lambda when choose runs, so setting it again after a request does
    // not change an answer that is already queued.
    std::optional<QString> answer;
    // Each request in call order; the tests read the front one for its start folder, title,
    // message and prompt.
    QList<Request> requests;

    // The request is recorded whether or not an answer follows, so a cancelled chooser still
    // counts as one request.
    void choose(QWidget *owner, const Request &request, Chosen chosen) override
    {
        requests.append(request);
        // With owner as the timer's context object, Qt drops the queued call if owner is destroyed
        // before the next turn, so chosen only runs while the owner lives.
        if (answer)
            QTimer::singleShot(0, owner, [folder = *answer, chosen] { chosen(folder); });
    }
};

// Each reveal is recorded by path; when a failure is set, notRevealed is called at once, inside
// reveal, with the item's parent folder: revealing root/c.txt reports root.
class RecordingFinder final : public FinderHandoff {
public:
    QStringList revealed;
    // What every reveal answers: nothing, or why the folder was not shown.
    std::optional<FileOpenFailure> failure;
    void reveal(const QString &path, NotRevealed notRevealed) override
    {
        revealed.append(path);
        if (failure)
            notRevealed(QFileInfo(path).path(), *failure);
    }
};

// The clash in alpha/b.md ("old" against the top-level "bb") is what the conflict tests rely on,
// and each file's contents differ, so a copy, overwrite or rename can be told apart by reading
// them.
class FileOperationFlowsTest : public PaneTest {
public:
    FileOperationFlowsTest()
        : PaneTest({{"alpha/", ""},
                    {"alpha/b.md", "old"},
                    {"beta/", ""},
                    {"a.txt", "a"},
                    {"b.md", "bb"},
                    {"c.txt", "ccc"}})
    { }

    // The Trash lands under this tree, so the tests look for deleted items in its Trash/files
    // folder.
    TempTree dataHome;
    // Members are built in declaration order, so dataHome exists before its root is read here.
    DataHomeOverride trashHome {dataHome.root()};
    ScriptedChooser chooser;
    RecordingFinder finder;
    // Null until SetUp builds it.
    FileOperationFlows *flows = nullptr;

    void SetUp() override
    {
        PaneTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(showPane());
        // Built after showPane, so the pane already exists; every chooser request and every reveal
        // the flows make goes through the scripted chooser and the recording finder above.
        flows
            = new FileOperationFlows(*pane, {*state, chooser, alerts, finder, language, scheduler});
    }

    // Marks each item the way a user does: cursor on it, Space.
    void mark(const QStringList &relativePaths)
    {
        // Marks build up one path at a time in the order given, and the cursor ends on the last
        // one.
        for (const QString &relative : relativePaths) {
            putCursorOn(relative);
            press(Qt::Key_Space);
        }
    }

    // Stronger than visibility: it holds only when a focus widget exists and its window is the
    // sheet, so the keys a test presses next reach the sheet; a null sheet gives false.
    bool sheetHasFocus(const SheetDialog *sheet) const
    {
        const QWidget *focus = QApplication::focusWidget();
        return sheet && focus && focus->window() == sheet;
    }

    // On timeout the EXPECT records a failure but still returns whatever sheet is active, possibly
    // null, which is why callers ASSERT on the result.
    SheetDialog *waitForActiveSheet()
    {
        EXPECT_TRUE(
            QTest::qWaitFor([this] { return sheetHasFocus(flows->sheets().activeSheet()); }));
        return flows->sheets().activeSheet();
    }

    // The settle call after the work ends lets the events it queued (reloads, sheet updates) run
    // before the test checks the table or the stores.
    void waitForFileWork()
    {
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return !state->fileOperations().isFileWorkRunning(); }));
        settle();
    }

    // Only visible, non-empty labels painted in the style's error colour count, so titles and
    // plain text in a sheet are not taken for an error.
    static QStringList shownMessages(const QWidget *sheet)
    {
        QStringList shown;
        for (const QLabel *each : sheet->findChildren<QLabel *>()) {
            if (each->isVisible()
                && each->palette().color(QPalette::WindowText) == Style::error(each->palette())
                && !each->text().isEmpty())
                shown.append(each->text());
        }
        return shown;
    }

    // A file that cannot be opened reads as "missing", so an absent file is never mistaken for an
    // empty one.
    QByteArray contents(const QString &relative) const
    {
        QFile file(path(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
    }
};

// --- Move and copy through the chooser ----------------------------------------

TEST_F(FileOperationFlowsTest, MoveWithoutClashesRunsAtOnceAndTheTagsFollow)
{
    // The tag on a.txt checks that the store follows the item to its new path.
    tags.setAll({{path("a.txt"), QStringLiteral("red")}});
    mark({"a.txt", "c.txt"});
    chooser.answer = path("beta");
    type('m');
    // The wait is on the last marked item; waitForFileWork then makes sure the whole batch has
    // ended.
    ASSERT_TRUE(QTest::qWaitFor([this] { return tree.exists("beta/c.txt"); }));
    waitForFileWork();

    ASSERT_EQ(chooser.requests.size(), 1);
    // The chooser starts in the folder the pane shows, the tree's root.
    EXPECT_EQ(chooser.requests.front().startFolder, tree.root());
    EXPECT_EQ(chooser.requests.front().message, "content.panel.moveMessage");
    EXPECT_EQ(chooser.requests.front().title, "content.panel.moveTitle");
    EXPECT_EQ(chooser.requests.front().prompt, "content.panel.movePrompt");
    EXPECT_TRUE(tree.exists("beta/a.txt"));
    EXPECT_FALSE(tree.exists("a.txt"));
    // beta is empty, so nothing clashes and no conflict sheet appears.
    EXPECT_EQ(flows->sheets().activeSheet(), nullptr);
    EXPECT_TRUE(alerts.warnings.isEmpty());
    EXPECT_EQ(tags.tagID(path("beta/a.txt")), std::optional(QStringLiteral("red")));
    // The row leaves the table only after the folder is listed again, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !rows().contains("a.txt"); }));
}

TEST_F(FileOperationFlowsTest, CancellingTheChooserChangesNothing)
{
    // No answer is set, so the chooser is cancelled.
    mark({"a.txt"});
    const TreeSnapshot before = snapshotTree(tree.root());
    type('c');
    // A short wait gives the chooser's next turn a chance to run; nothing is queued, so nothing
    // may change.
    QTest::qWait(10);
    EXPECT_EQ(chooser.requests.size(), 1);
    EXPECT_EQ(chooser.requests.front().prompt, "content.panel.copyPrompt");
    EXPECT_EQ(snapshotTree(tree.root()), before);
    // The mark survives the cancel.
    EXPECT_EQ(navigator().view().markedItemIDs().size(), 1);
    EXPECT_FALSE(pane->activeSheet());
    EXPECT_TRUE(alerts.warnings.isEmpty());
}

// Each row gives a key ('m' moves, 'c' copies), the items to mark, a destination and the one alert
// expected.
struct RefusalCase : LabeledRow {
    char key;
    QStringList marked;
    const char *destination;  // relative to the tree, "/"-joined as typed
    const char *alert;
};

class TransferRefusals
    : public FileOperationFlowsTest
    , public testing::WithParamInterface<RefusalCase> { };

TEST_P(TransferRefusals, AlertAndLeaveEverythingAsItWas)
{
    // An inner folder and a symbolic link to alpha let the rows reach alpha/inner by a path that
    // does not name it.
    tree.add({{"alpha/inner/", ""}});
    QFile::link(path("alpha"), path("alias"));
    const RefusalCase &c = GetParam();
    mark(c.marked);
    const TreeSnapshot before = snapshotTree(tree.root());
    // An empty destination leaves root plus "/", the folder itself; "beta/../alpha/./inner"
    // resolves to alpha/inner, so the check must see through ".." and "." as well as through the
    // link.
    chooser.answer = tree.root() + QLatin1Char('/') + QString::fromUtf8(c.destination);
    type(c.key);
    // Refusals come as alerts, not sheets, and happen before any work: the tree, the marks and the
    // running state all stay as they were.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !alerts.warnings.isEmpty(); }));
    EXPECT_EQ(alerts.warnings, QStringList {QString::fromUtf8(c.alert)});
    EXPECT_EQ(snapshotTree(tree.root()), before);
    EXPECT_EQ(navigator().view().markedItemIDs().size(), c.marked.size());
    EXPECT_FALSE(pane->activeSheet());
    EXPECT_FALSE(state->fileOperations().isFileWorkRunning());
}

INSTANTIATE_TEST_SUITE_P(
    Flows, TransferRefusals,
    testing::Values(
        RefusalCase {{"moveIntoTheSameFolder"}, 'm', {"a.txt"}, "", "content.error.sameFolderMove"},
        RefusalCase {
            {"sameFolderWithTrailingSlash"}, 'm', {"a.txt"}, "./", "content.error.sameFolderMove"},
        RefusalCase {{"moveFolderIntoItself"},
                     'm',
                     {"alpha", "a.txt"},
                     "alpha",
                     "content.error.intoOwnSubfolder"},
        RefusalCase {{"copyFolderIntoItsSubfolder"},
                     'c',
                     {"alpha"},
                     "alpha/inner",
                     "content.error.intoOwnSubfolder"},
        RefusalCase {{"copyFolderThroughALinkToIt"},
                     'c',
                     {"alpha"},
                     "alias/inner",
                     "content.error.intoOwnSubfolder"},
        RefusalCase {{"copyFolderIntoItsSubfolderSpelledWithDots"},
                     'c',
                     {"alpha"},
                     "beta/../alpha/./inner",
                     "content.error.intoOwnSubfolder"}),
    rowName);

// The English bundle is set here because with the fixture's default language the texts read as
// their table keys, and a key would not contain the name.
TEST_F(FileOperationFlowsTest, AFailedImmediateCopyAlertsAndLeavesNoTrace)
{
    // With the English tables, so the message shows where the name goes.
    language.setBundle(LanguageEnvironment::bundleForLanguage(AppLanguage::en));
    mark({"a.txt", "c.txt"});
    const TreeSnapshot before = snapshotTree(tree.root());
    // The marked items come in the folder's loaded order, which decides which copy is second.
    const QString second = navigator().view().markedItems().at(1).name;  // loaded order
    // Counting from the steps already taken, step +1 (the first copy) succeeds and +2 fails; the
    // unchanged snapshot afterwards shows that the first copy was taken back.
    fs.ops.failStep(fs.ops.steps() + 2);  // the second copy
    chooser.answer = path("beta");
    type('c');
    ASSERT_TRUE(QTest::qWaitFor([this] { return !alerts.warnings.isEmpty(); }));
    waitForFileWork();
    // The message wraps the failed item's name in curly quotes.
    EXPECT_TRUE(
        alerts.warnings.front().contains(QStringLiteral("“") + second + QStringLiteral("”")))
        << alerts.warnings.front().toStdString();
    EXPECT_EQ(snapshotTree(tree.root()), before);
}

// Every marked item clashes with itself here, and overwriting an item with itself must not happen
// even when asked for.
TEST_F(FileOperationFlowsTest, CopyIntoTheCurrentFolderClashesEverywhereAndNeverReplacesItself)
{
    mark({"a.txt", "c.txt"});
    const TreeSnapshot before = snapshotTree(tree.root());
    chooser.answer = tree.root();
    type('c');
    SheetDialog *sheet = waitForActiveSheet();
    ASSERT_TRUE(sheet);
    QStringList conflicts = std::get<ActiveSheet::Conflict>(pane->activeSheet()->sheet).conflicts;
    // Sorting makes the comparison independent of the loaded order.
    conflicts.sort();  // in the folder's loaded order
    EXPECT_EQ(conflicts, (QStringList {path("a.txt"), path("c.txt")}));
    // Both rows to "overwrite": each choice one step left of "skip".
    for (SegmentedPicker *choice : sheet->findChildren<SegmentedPicker *>()) {
        choice->setFocus();
        press(Qt::Key_Left);
    }
    // Return with both rows set to overwrite; the sheet shows an error and stays open instead of
    // closing.
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shownMessages(sheet).isEmpty(); }));
    waitForFileWork();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(snapshotTree(tree.root()), before);
    // Nothing went to the Trash either: the item was never removed to make room for itself.
    EXPECT_FALSE(QFile::exists(dataHome.path("Trash/files/a.txt")));
}

// One row per choice in the only picker: no key leaves "skip", Left picks "overwrite", Right then
// Tab picks "rename to" and moves to its name field.
struct ConflictCase : LabeledRow {
    QList<Qt::Key> keys;  // pressed in the sheet before Return
    QString typed;  // then typed into the focused field
    QByteArray alphaB;  // what alpha/b.md holds afterwards
    const char *renamedTo;  // where b.md went besides, empty for nowhere
};

class ConflictFlow
    : public FileOperationFlowsTest
    , public testing::WithParamInterface<ConflictCase> { };

// a.txt has no twin in alpha, so it is copied without a question; only b.md gets a picker.
TEST_P(ConflictFlow, OnlyTheClashingItemIsAskedAbout)
{
    const ConflictCase &c = GetParam();
    mark({"a.txt", "b.md"});
    chooser.answer = path("alpha");
    type('c');
    SheetDialog *sheet = waitForActiveSheet();
    ASSERT_TRUE(sheet);
    const auto &conflict = std::get<ActiveSheet::Conflict>(pane->activeSheet()->sheet);
    EXPECT_EQ(conflict.conflicts, QStringList {path("b.md")});
    ASSERT_EQ(sheet->findChildren<SegmentedPicker *>().size(), 1);
    sheet->findChild<SegmentedPicker *>()->setFocus();
    for (Qt::Key key : c.keys)
        press(key);
    if (!c.typed.isEmpty()) {
        // Ctrl+A selects the suggested name in the field so the typed one replaces it.
        press(Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), c.typed);
    }
    // The sheet is destroyed when it closes; the QPointer turns null then, where a raw pointer
    // would dangle.
    QPointer<SheetDialog> guard(sheet);
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !guard; }));
    waitForFileWork();
    EXPECT_FALSE(pane->activeSheet());
    EXPECT_EQ(contents("alpha/a.txt"), "a");
    EXPECT_EQ(contents("alpha/b.md"), c.alphaB);
    // An empty renamedTo skips this check.
    if (*c.renamedTo) {
        EXPECT_EQ(contents(QStringLiteral("alpha/") + QString::fromUtf8(c.renamedTo)), "bb");
    }
    EXPECT_EQ(contents("b.md"), "bb");  // a copy leaves the source
    // Once the sheet is gone, focus goes back to the table.
    EXPECT_TRUE(QTest::qWaitFor([this] { return table().hasFocus(); }));
}

INSTANTIATE_TEST_SUITE_P(Flows, ConflictFlow,
                         testing::Values(ConflictCase {{"skip"}, {}, {}, "old", ""},
                                         ConflictCase {{"overwrite"}, {Qt::Key_Left}, {}, "bb", ""},
                                         ConflictCase {{"renameTo"},
                                                       {Qt::Key_Right, Qt::Key_Tab},
                                                       QStringLiteral("b2.md"),
                                                       "old",
                                                       "b2.md"}),
                         rowName);

// Same clash as the copy rows, but as a move, with overwrite picked, so the flow has to trash,
// move and undo.
TEST_F(FileOperationFlowsTest, AFailedMoveFromTheConflictSheetStaysInItWithTheTreeAsBefore)
{
    mark({"a.txt", "b.md"});
    chooser.answer = path("alpha");
    type('m');
    SheetDialog *sheet = waitForActiveSheet();
    ASSERT_TRUE(sheet);
    // Taken once the sheet shows, before anything has been moved.
    const TreeSnapshot before = snapshotTree(tree.root());
    sheet->findChild<SegmentedPicker *>()->setFocus();
    press(Qt::Key_Left);  // overwrite: trash alpha/b.md, move a.txt, move b.md
    // The third step is the move of b.md, after alpha/b.md went to the Trash and a.txt moved; the
    // snapshot check then shows that both earlier steps were undone.
    fs.ops.failStep(fs.ops.steps() + 3);
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shownMessages(sheet).isEmpty(); }));
    waitForFileWork();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(pane->activeSheet());
    EXPECT_EQ(snapshotTree(tree.root()), before);
    // Escape closes the sheet that stayed open after the failure.
    press(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !pane->activeSheet(); }));
}

// --- The busy indicator ---------------------------------------------------------

TEST_F(FileOperationFlowsTest, TheBusyIndicatorShowsOnlyAfterHalfASecond)
{
    mark({"a.txt"});
    PaneBusyIndicator &busy = flows->busyIndicator();
    // Held at its start, the copy runs however fast the worker is: a step the
    // worker has finished before the window asks for its result hands that
    // result over at once, without the event loop.
    fs.ops.holdCopies();
    // The transfer is started directly, without the chooser, so the test controls when it begins.
    flows->transfers().startTransfer(TransferMode::copy, path("beta"));
    EXPECT_TRUE(state->fileOperations().isFileWorkRunning());
    // The scheduler is the fake clock the flows run on: one millisecond short of the delay nothing
    // shows, and the last millisecond shows the indicator.
    scheduler.advance(PaneBusyIndicator::kDelay - std::chrono::milliseconds(1));
    EXPECT_FALSE(busy.isVisible());
    scheduler.advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(busy.isVisible());
    fs.ops.releaseCopies();
    // Once the held copies go ahead and finish, the indicator hides.
    waitForFileWork();
    EXPECT_FALSE(busy.isVisible());

    // A copy that ends in time never shows it.
    putCursorOn("c.txt");
    press(Qt::Key_Space);
    flows->transfers().startTransfer(TransferMode::copy, path("alpha"));
    waitForFileWork();
    // The second copy ends before the clock moves; advancing a full second afterwards must still
    // show nothing.
    scheduler.advance(std::chrono::seconds(1));
    EXPECT_FALSE(busy.isVisible());
}

// --- Create, rename and delete from the keys -------------------------------------

TEST_F(FileOperationFlowsTest, CreateRenameAndDeleteFromTheirKeys)
{
    // n: the create sheet; its name, Return.
    type('n');
    // The wait is on the create sheet holding focus, so the name typed next goes into its field.
    ASSERT_TRUE(QTest::qWaitFor([this] { return sheetHasFocus(flows->sheets().createSheet()); }));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("new.txt"));
    press(Qt::Key_Return);
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return tree.exists("new.txt") && !pane->createItemKind(); }));
    ASSERT_TRUE(QTest::qWaitFor([this] { return table().hasFocus(); }));
    // The cursor lands on the new item.
    ASSERT_TRUE(QTest::qWaitFor([this] { return cursor() == path("new.txt"); }));

    // r on the cursor: the rename sheet, a new name, Return.
    tags.setAll({{path("new.txt"), QStringLiteral("blue")}});
    // With only the cursor and no marks, r opens the single rename sheet.
    type('r');
    ASSERT_TRUE(QTest::qWaitFor([this] { return sheetHasFocus(flows->sheets().renameSheet()); }));
    // Ctrl+A selects the current name so the new one replaces it.
    press(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("renamed.txt"));
    press(Qt::Key_Return);
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return tree.exists("renamed.txt") && !pane->renameTarget(); }));
    waitForFileWork();
    EXPECT_EQ(tags.tagID(path("renamed.txt")), std::optional(QStringLiteral("blue")));

    // r, then Escape: nothing renamed, the request gone.
    ASSERT_TRUE(QTest::qWaitFor([this] { return table().hasFocus(); }));
    putCursorOn("c.txt");
    type('r');
    ASSERT_TRUE(QTest::qWaitFor([this] { return sheetHasFocus(flows->sheets().renameSheet()); }));
    press(Qt::Key_Escape);
    // Escape clears the rename request and gives the focus back to the table.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !pane->renameTarget() && table().hasFocus(); }));
    EXPECT_TRUE(tree.exists("c.txt"));

    // d with a mark: the confirmation, Return, into the Trash.
    mark({"renamed.txt"});
    type('d');
    ASSERT_TRUE(QTest::qWaitFor([this] { return sheetHasFocus(flows->sheets().deleteSheet()); }));
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !tree.exists("renamed.txt"); }));
    waitForFileWork();
    EXPECT_TRUE(QFile::exists(dataHome.path("Trash/files/renamed.txt")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !pane->deleteRequest(); }));
}

// "Show in File Manager" after a failed move to the Trash, with neither a
// file manager nor an application for folders: the sheet closes and the pane
// says why, as Return on a file nothing opens does.
TEST_F(FileOperationFlowsTest, ShowInFileManagerWithNothingToShowItSaysWhyInThePane)
{
    finder.failure = FileOpenFailure::noApplication();
    mark({"c.txt"});
    // The next step fails with EACCES, so the move to the Trash fails the way a permission error
    // does.
    fs.ops.failStep(fs.ops.steps() + 1, EACCES);
    type('d');
    ASSERT_TRUE(QTest::qWaitFor([this] { return sheetHasFocus(flows->sheets().deleteSheet()); }));
    press(Qt::Key_Return);
    // After the failure the sheet's focused button is the reveal one; texts read as their table
    // keys in these tests.
    ASSERT_TRUE(QTest::qWaitFor([this] {
        const auto *reveal = qobject_cast<QPushButton *>(QApplication::focusWidget());
        return reveal && reveal->text() == QLatin1String("delete.button.revealInFinder");
    }));
    // The failed work must end before Return goes to the reveal button.
    waitForFileWork();
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !pane->deleteRequest(); }));
    // The item's own path is revealed; the recording finder answers with its parent folder and the
    // no-application failure.
    EXPECT_EQ(finder.revealed, QStringList {path("c.txt")});
    EXPECT_TRUE(pane->toasts().notice().isVisible());
    EXPECT_EQ(pane->toasts().notice().text(), "content.open.noApplication");
}

// --- Names that read alike ----------------------------------------------------------

TEST_F(FileOperationFlowsTest, TwinNamesAreTwoRowsAndATrashOfTheUndecodableOneIsRefused)
{
    // Two files must exist whose names show alike; valid() and undecodable() give their item IDs.
    const TwinNames twins(tree.root());
    ASSERT_EQ(twins.made, 2);
    // The folder is listed again so both new files become rows.
    navigator().reloadInBackground();
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigator().positionOf(twins.valid()).has_value(); }));
    // The marked rows and what the status bar counts.
    const auto markedRows = [this] {
        QStringList marked;
        for (int row = 0; row < model().rowCount(); ++row) {
            const QModelIndex index = model().index(row, 0);
            if (index.data(FileTableModel::MarkedRole).toBool())
                marked << index.data(FileTableModel::ItemIdRole).toString();
        }
        return marked;
    };
    // Both names show with the replacement character, yet they stay two separate rows.
    EXPECT_EQ(rows().count("bad\uFFFD"), 2);

    // Space on the undecodable one ticks that row only.
    navigator().view().select(twins.undecodable());
    press(Qt::Key_Space);
    EXPECT_EQ(markedRows(), QStringList {twins.undecodable()});
    EXPECT_EQ(pane->addressBar().markedCount()->text(), "addressbar.markedCount.one");

    // d, Return: refused with the reason; both files and both rows stay.
    type('d');
    ASSERT_TRUE(QTest::qWaitFor([this] { return sheetHasFocus(flows->sheets().deleteSheet()); }));
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return !shownMessages(flows->sheets().deleteSheet()).isEmpty(); }));
    waitForFileWork();
    // The reason, "error.reason.undecodableName", is checked with the state.
    EXPECT_EQ(shownMessages(flows->sheets().deleteSheet()),
              QStringList {"delete.failure.refusedBecause"});
    EXPECT_TRUE(twins.untouched());
    press(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([this] { return table().hasFocus(); }));
    // A fresh listing keeps both rows and the mark on the same one.
    navigator().reloadInBackground();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !navigator().isListing(); }));
    settle();
    EXPECT_EQ(rows().count("bad\uFFFD"), 2);
    EXPECT_EQ(markedRows(), QStringList {twins.undecodable()});
    // A refusal offers nothing to reveal, so the finder is never called.
    EXPECT_TRUE(finder.revealed.isEmpty());

    // Return on it: not opened, and the user is told why.
    press(Qt::Key_Return);
    // The refused item is not opened, and a single warning says why.
    EXPECT_TRUE(opener.opened.isEmpty());
    ASSERT_EQ(alerts.warnings.size(), 1);
    EXPECT_EQ(alerts.warnings.first(), "content.undecodableName.refused");
}

// --- Batch rename from the keys ---------------------------------------------------

class BatchRenameFlow : public FileOperationFlowsTest {
public:
    // With several items marked, r opens the batch rename sheet rather than the single one.
    SheetDialog *openBatchRename(const QStringList &marked)
    {
        mark(marked);
        type('r');
        return waitForActiveSheet();
    }

    // Waits until Rename takes the fields as they stand, then presses Return.
    void confirm(SheetDialog *sheet)
    {
        // The button is found by its text key; the wait then lets it become enabled, so Return is
        // only pressed once Rename will act on it.
        QPushButton *rename = nullptr;
        for (QPushButton *each : sheet->findChildren<QPushButton *>()) {
            if (each->text() == QLatin1String("batchRename.button.rename"))
                rename = each;
        }
        ASSERT_TRUE(rename);
        ASSERT_TRUE(QTest::qWaitFor([rename] { return rename->isEnabled(); }));
        press(Qt::Key_Return);
    }
};

TEST_F(BatchRenameFlow, RenamesTheMarkedItemsAndTheirTagsFollow)
{
    tags.setAll({{path("c.txt"), QStringLiteral("green")}});
    SheetDialog *sheet = openBatchRename({"a.txt", "c.txt"});
    ASSERT_TRUE(sheet);
    QPointer<SheetDialog> guard(sheet);
    // Typed into the focused field of the default kind; the results below are note-01 and note-02,
    // keeping each extension.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("note-"));
    confirm(sheet);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !guard; }));
    waitForFileWork();
    // Numbered in the folder's loaded order.
    const QString cNow = contents("note-01.txt") == "ccc" ? QStringLiteral("note-01.txt")
                                                          : QStringLiteral("note-02.txt");
    EXPECT_EQ(contents(cNow), "ccc");
    EXPECT_EQ(contents(cNow == QLatin1String("note-01.txt") ? "note-02.txt" : "note-01.txt"), "a");
    EXPECT_FALSE(pane->activeSheet());
    // The tag moves with c.txt to its new name.
    EXPECT_EQ(tags.tagID(path(cNow)), std::optional(QStringLiteral("green")));
    EXPECT_TRUE(QTest::qWaitFor([this] { return rows().contains("note-01.txt"); }));
}

TEST_F(BatchRenameFlow, ASlashMovesTheItemsBelowTheFolderAndAMissingFolderUndoesAll)
{
    SheetDialog *sheet = openBatchRename({"a.txt", "c.txt"});
    ASSERT_TRUE(sheet);
    const TreeSnapshot before = snapshotTree(tree.root());
    // The tab bar picks the rename kind; index 2 is the one with prefix and suffix fields.
    auto *kinds = sheet->findChild<QTabBar *>();
    ASSERT_TRUE(kinds);
    kinds->setCurrentIndex(2);  // prefix and suffix
    QLineEdit *prefix = nullptr;
    for (QLineEdit *each : sheet->findChildren<QLineEdit *>()) {
        if (each->placeholderText() == QLatin1String("batchRename.field.prefix"))
            prefix = each;
    }
    ASSERT_TRUE(prefix);
    prefix->setFocus();
    // A prefix ending in a slash puts each item below that folder; "nowhere" does not exist, so
    // the rename fails, and the snapshot shows nothing moved at all.
    QTest::keyClicks(prefix, QStringLiteral("nowhere/"));
    confirm(sheet);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shownMessages(sheet).isEmpty(); }));
    waitForFileWork();
    EXPECT_EQ(snapshotTree(tree.root()), before);

    // Select all, then type, replaces the prefix; beta exists, so both items move into it and the
    // sheet closes.
    prefix->selectAll();
    QTest::keyClicks(prefix, QStringLiteral("beta/"));
    QPointer<SheetDialog> guard(sheet);
    confirm(sheet);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !guard; }));
    waitForFileWork();
    EXPECT_EQ(contents("beta/a.txt"), "a");
    EXPECT_EQ(contents("beta/c.txt"), "ccc");
    EXPECT_FALSE(tree.exists("a.txt"));
}

TEST_F(BatchRenameFlow, AFailedRenameStaysInTheSheetWithTheTreeAsBefore)
{
    SheetDialog *sheet = openBatchRename({"a.txt", "b.md", "c.txt"});
    ASSERT_TRUE(sheet);
    const TreeSnapshot before = snapshotTree(tree.root());
    // "x" typed into the focused field of the default kind, for three items.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
    // With three items, "the second of the final names" is step +5, which puts three steps before
    // the final names.
    fs.ops.failStep(fs.ops.steps() + 5);  // the second of the final names
    confirm(sheet);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shownMessages(sheet).isEmpty(); }));
    waitForFileWork();
    // The sheet stays open with its error, and Escape then closes it.
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(snapshotTree(tree.root()), before);
    press(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !pane->activeSheet(); }));
}

}  // namespace
