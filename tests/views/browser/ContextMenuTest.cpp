/*
 * Tests the browser pane's two context menus: the pane's own menu, which follows the cursor and
 * the marks, and the table's menu, which follows the rows that were clicked. The MenuTest fixture
 * puts a fake application registry into applications before the pane is shown, builds a fresh menu
 * per call and reads entries back by object name. Table-driven cases check which entries appear,
 * and what triggering one does to marks, cursor and side effects such as destinationsAsked,
 * deleteRequest, tags, clipboard and terminal. The last fixture swaps in a real
 * XdgApplicationRegistry over temporary folders and a recording script, so a path with shell
 * characters is checked end to end.
 */
#include "PaneFixture.h"

#include "platform/desktop/ApplicationRegistry.h"
#include "platform/desktop/ProcessLauncher.h"
#include "platform/desktop/XdgApplicationRegistry.h"
#include "support/LabeledRow.h"
#include "views/browser/FileTableContextMenu.h"
#include "views/browser/PaneContextMenu.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QFile>
#include <QMenu>

#include <functional>

namespace {

// Answers every query the same way whatever the type asked about: defaultApp and all are returned
// as set, open only records the call, and missingTerminal reports no error, so no process is
// started.
class FakeApplicationRegistry final : public ApplicationRegistry {
public:
    std::optional<DesktopApplication> defaultApp;
    QList<DesktopApplication> all;
    QStringList opened;  // "id path"

    std::optional<DesktopApplication> defaultApplication(const QString &) const override
    {
        return defaultApp;
    }
    QList<DesktopApplication> applications(const QString &) const override { return all; }
    void open(const QString &path, const DesktopApplication &application) override
    {
        // One entry per call, so a test can tell that exactly one application was opened, and with
        // which path.
        opened << application.id + QLatin1Char(' ') + path;
    }
    std::optional<ProcessLaunchError> missingTerminal(const DesktopApplication &) const override
    {
        return std::nullopt;
    }
};

// Builds an application whose command is the lowercased name plus " %f", for example "Editor"
// gives "editor %f"; the trailing member is left empty.
DesktopApplication app(const QString &id, const QString &name)
{
    return DesktopApplication {id, name, name.toLower() + QStringLiteral(" %f"), {}};
}

// The entries of a menu by object name, a separator as "-".
QStringList entries(const QMenu &menu)
{
    QStringList names;
    // Separators become kSep, so an expected list shows where the builder put them, even two in a
    // row.
    for (const QAction *action : menu.actions())
        names << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
    return names;
}

// Returns the first action with that object name, or nullptr; several callers dereference the
// result at once and so require the entry to exist.
QAction *entry(const QMenu &menu, const QString &name)
{
    for (QAction *action : menu.actions()) {
        if (action->objectName() == name)
            return action;
    }
    return nullptr;
}

// Visible texts in menu order, used where the order of application names matters rather than
// object names.
QStringList titles(const QMenu &menu)
{
    QStringList shown;
    for (const QAction *action : menu.actions())
        shown << action->text();
    return shown;
}

// Object names of the menu entries as entries() reports them; kSep is its separator marker.
const QString kNewFile = QStringLiteral("content.menu.newFile");
const QString kNewFolder = QStringLiteral("content.menu.newFolder");
const QString kOpenAs = QStringLiteral("content.menu.openAs");
const QString kCopyPath = QStringLiteral("content.menu.copyPath");
const QString kTag = QStringLiteral("content.menu.tag");
const QString kRename = QStringLiteral("content.menu.rename");
const QString kMove = QStringLiteral("content.menu.move");
const QString kCopy = QStringLiteral("content.menu.copy");
const QString kClaude = QStringLiteral("content.menu.sendToClaudeCode");
const QString kPreview = QStringLiteral("content.menu.preview");
const QString kTrash = QStringLiteral("content.menu.moveToTrash");
const QString kRemoveTag = QStringLiteral("content.menu.removeTag");
const QString kSep = QStringLiteral("-");

// A pane over alpha/, beta/, a.txt, b.md and c.txt whose menus ask a fake
// registry that offers one application for everything.
class MenuTest : public PaneTest {
public:
    // destinationsAsked collects the mode of every destinationChoiceRequested signal, so move and
    // copy entries can be checked without a dialog.
    FakeApplicationRegistry registry;
    QList<TransferMode> destinationsAsked;

protected:
    // The registry is filled and assigned to applications before showPane, so the shown pane
    // already sees the single application; the connection uses pane as context object, so it ends
    // when the pane is destroyed.
    void SetUp() override
    {
        PaneTest::SetUp();
        registry.all = {app(QStringLiteral("editor.desktop"), QStringLiteral("Editor"))};
        applications = &registry;
        ASSERT_NO_FATAL_FAILURE(showPane());
        QObject::connect(pane.get(), &ContentView::destinationChoiceRequested, pane.get(),
                         [this](TransferMode mode) { destinationsAsked << mode; });
    }
    // Drops the pane before the fixture's own members, such as registry, are destroyed.
    void TearDown() override { pane.reset(); }

public:
    // toggleMark flips the state, so a name listed twice would end unmarked; the cases list each
    // name once.
    void mark(const QStringList &names)
    {
        for (const QString &name : names)
            navigator().view().toggleMark(path(name));
    }
    // A set, so order and duplicates of the names are lost; the menus and mark checks compare as
    // sets.
    QSet<QString> paths(const QStringList &names) const
    {
        QSet<QString> set;
        for (const QString &name : names)
            set.insert(path(name));
        return set;
    }
    // Each call builds a new menu from the current cursor and marks; the pointer is dereferenced
    // without a check.
    QMenu &paneMenu() { return *pane->contextMenu().build(); }
    QMenu &tableMenu(const QStringList &clicked)
    {
        return *pane->tableContextMenu().build(paths(clicked));
    }
};

// --- Which entries ------------------------------------------------------------------

struct EntriesCase : LabeledRow {
    // withApplications false empties the registry list; in the cases this drops Open As together
    // with the separator after it. An empty clicked list stands for a click below the rows.
    bool tableMenu;
    QString cursor;  // empty: no cursor
    QStringList marked;
    QStringList clicked;  // the table's menu only
    bool withApplications;
    QStringList expected;
};

class MenuEntries
    : public MenuTest
    , public testing::WithParamInterface<EntriesCase> { };

// Sets or clears the cursor, marks, builds the chosen menu, then checks both its entries and that
// it is parented to the table or to the pane.
TEST_P(MenuEntries, FollowTheItemAndTheMarks)
{
    const EntriesCase &c = GetParam();
    if (!c.withApplications)
        registry.all.clear();
    navigator().view().select(c.cursor.isEmpty() ? std::nullopt : std::optional(path(c.cursor)));
    mark(c.marked);
    QMenu &menu = c.tableMenu ? tableMenu(c.clicked) : paneMenu();
    EXPECT_EQ(entries(menu), c.expected);
    EXPECT_EQ(menu.parentWidget(), c.tableMenu ? static_cast<QWidget *>(&table()) : pane.get());
}

// From the cases: with no cursor, or a table click below the rows, only the two creation entries
// appear whatever is marked; a folder gets no kPreview; when several items are marked (cursor
// among them) kClaude and kPreview go; one other mark leaves the pane's menu on the cursor file;
// only the table's menu has kTag; three clicked rows drop Open As but keep both separators around
// its place.
INSTANTIATE_TEST_SUITE_P(
    Menus, MenuEntries,
    testing::Values(
        EntriesCase {{"paneNoCursor"}, false, {}, {}, {}, true, {kNewFile, kNewFolder}},
        EntriesCase {{"paneFolderNoMarks"},
                     false,
                     "alpha",
                     {},
                     {},
                     true,
                     {kNewFile, kNewFolder, kSep, kOpenAs, kSep, kCopyPath, kSep, kRename, kMove,
                      kCopy, kClaude, kSep, kTrash}},
        EntriesCase {{"paneFileAmongThreeMarks"},
                     false,
                     "a.txt",
                     {"a.txt", "b.md", "c.txt"},
                     {},
                     true,
                     {kNewFile, kNewFolder, kSep, kOpenAs, kSep, kCopyPath, kSep, kRename, kMove,
                      kCopy, kSep, kTrash}},
        EntriesCase {{"paneFileOneOtherMarkedNoApplication"},
                     false,
                     "a.txt",
                     {"b.md"},
                     {},
                     false,
                     {kNewFile, kNewFolder, kSep, kCopyPath, kSep, kRename, kMove, kCopy, kClaude,
                      kPreview, kSep, kTrash}},
        EntriesCase {
            {"tableBelowTheRows"}, true, "a.txt", {"b.md"}, {}, true, {kNewFile, kNewFolder}},
        EntriesCase {{"tableFolder"},
                     true,
                     "a.txt",
                     {},
                     {"alpha"},
                     true,
                     {kNewFile, kNewFolder, kSep, kOpenAs, kSep, kCopyPath, kSep, kTag, kSep,
                      kRename, kMove, kCopy, kClaude, kSep, kTrash}},
        EntriesCase {{"tableFile"},
                     true,
                     {},
                     {},
                     {"b.md"},
                     true,
                     {kNewFile, kNewFolder, kSep, kOpenAs, kSep, kCopyPath, kSep, kTag, kSep,
                      kRename, kMove, kCopy, kClaude, kPreview, kSep, kTrash}},
        // Qt shows two separators in a row as one.
        EntriesCase {{"tableThreeRows"},
                     true,
                     "a.txt",
                     {},
                     {"a.txt", "b.md", "alpha"},
                     true,
                     {kNewFile, kNewFolder, kSep, kSep, kCopyPath, kSep, kTag, kSep, kRename, kMove,
                      kCopy, kSep, kTrash}}),
    rowName);

// The palette needs three entries since the third one's name is read; the checks are ids in
// palette order, then a separator and the removal entry, a text from the palette name, and an icon
// on the first entry; an empty palette leaves only the separator and removal.
TEST_F(MenuTest, TheTagSubmenuListsThePaletteThenTheRemoval)
{
    const QList<TagPaletteEntry> palette = settings.settings().tagPalette;
    ASSERT_GE(palette.size(), 3);
    const QMenu *tags = entry(tableMenu({"a.txt"}), kTag)->menu();
    ASSERT_TRUE(tags);
    QStringList expected;
    for (const TagPaletteEntry &tag : palette)
        expected << tag.id;
    EXPECT_EQ(entries(*tags), expected + QStringList({kSep, kRemoveTag}));
    EXPECT_EQ(tags->actions().at(2)->text(), palette.at(2).name);
    EXPECT_FALSE(tags->actions().at(0)->icon().isNull());

    settings.setTagPalette({});
    EXPECT_EQ(entries(*entry(tableMenu({"a.txt"}), kTag)->menu()),
              (QStringList {kSep, kRemoveTag}));
}

// The default application is also in the full list, yet must appear only once and first; the rest
// follow by name, Alpha before beta. Triggering index 1 therefore opens with a.desktop.
TEST_F(MenuTest, OpenAsListsTheDefaultOnceFirstAndOpensTheItem)
{
    registry.defaultApp = app(QStringLiteral("zed.desktop"), QStringLiteral("Zed"));
    registry.all = {app(QStringLiteral("b.desktop"), QStringLiteral("beta")),
                    app(QStringLiteral("zed.desktop"), QStringLiteral("Zed")),
                    app(QStringLiteral("a.desktop"), QStringLiteral("Alpha"))};
    putCursorOn(QStringLiteral("c.txt"));
    QAction *openAs = entry(paneMenu(), kOpenAs);
    ASSERT_TRUE(openAs);
    // Both menus are expected to give the submenu entry the key itself as text.
    EXPECT_EQ(openAs->text(), kOpenAs) << "the same table text as the right-click menu's";
    EXPECT_EQ(titles(*openAs->menu()), (QStringList {"Zed", "Alpha", "beta"}));
    openAs->menu()->actions().at(1)->trigger();
    EXPECT_EQ(registry.opened, QStringList {"a.desktop " + path(QStringLiteral("c.txt"))});
    EXPECT_EQ(navigator().view().markedItemIDs(), QSet<QString>()) << "opening marks nothing";

    EXPECT_EQ(entry(tableMenu({"b.md"}), kOpenAs)->text(), kOpenAs);
}

// --- What the entries do ------------------------------------------------------------

struct ActionCase : LabeledRow {
    // marksAfter and cursorAfter are the state expected right after the trigger; check adds the
    // case's own expectations on the fixture.
    bool tableMenu;
    QString cursor;
    QStringList marked;
    QStringList clicked;
    QString entry;  // "tag:N" for the N-th palette entry (from 0)
    QStringList marksAfter;
    QString cursorAfter;
    std::function<void(MenuTest &)> check;
};

class MenuActions
    : public MenuTest
    , public testing::WithParamInterface<ActionCase> { };

TEST_P(MenuActions, MarkAndMoveTheCursorThenRunTheCommand)
{
    const ActionCase &c = GetParam();
    // Every case sets a cursor, so this always places one before marking.
    putCursorOn(c.cursor);
    mark(c.marked);
    QMenu &menu = c.tableMenu ? tableMenu(c.clicked) : paneMenu();
    QAction *chosen = nullptr;
    // The prefix is four characters, so "tag:2" gives index 2, the third action of the tag submenu
    // and thus the third palette entry.
    if (c.entry.startsWith(QLatin1String("tag:"))) {
        const int index = c.entry.mid(4).toInt();
        chosen = entry(menu, kTag)->menu()->actions().at(index);
    } else {
        chosen = entry(menu, c.entry);
    }
    ASSERT_TRUE(chosen) << c.entry.toStdString();
    chosen->trigger();
    // Compared as sets of paths, so the order in which marks were made does not matter here.
    EXPECT_EQ(navigator().view().markedItemIDs(), paths(c.marksAfter));
    EXPECT_EQ(cursor(), path(c.cursorAfter));
    c.check(*this);
}

const QString kA = QStringLiteral("a.txt");

// From the cases: acting on an unmarked row replaces the marks with that row and leaves the
// cursor; acting on a marked row keeps all marks, so trash counts 3; a single rename or preview or
// kClaude moves the cursor to the row instead; new file leaves marks and cursor alone.
INSTANTIATE_TEST_SUITE_P(
    Table, MenuActions,
    testing::Values(ActionCase {{"moveOnAnUnmarkedRowMarksOnlyIt"},
                                true,
                                kA,
                                {"a.txt", "b.md", "beta"},
                                {"c.txt"},
                                kMove,
                                {"c.txt"},
                                kA,
                                [](MenuTest &t) {
                                    // One request, carrying the move mode, for the c.txt mark
                                    // alone.
                                    EXPECT_EQ(t.destinationsAsked,
                                              QList<TransferMode> {TransferMode::move});
                                }},
                    ActionCase {{"trashOnAMarkedRowCountsAllMarks"},
                                true,
                                kA,
                                {"a.txt", "b.md", "c.txt"},
                                {"b.md"},
                                kTrash,
                                {"a.txt", "b.md", "c.txt"},
                                kA,
                                [](MenuTest &t) { EXPECT_EQ(t.pane->deleteRequest()->count, 3); }},
                    ActionCase {{"tagEntryThreeAssignsTheThirdPaletteEntry"},
                                true,
                                kA,
                                {},
                                {"b.md"},
                                "tag:2",
                                {"b.md"},
                                kA,
                                [](MenuTest &t) {
                                    // Only the clicked row is tagged; the cursor row a.txt keeps
                                    // no tag.
                                    EXPECT_EQ(t.tags.tagID(t.path(QStringLiteral("b.md"))),
                                              t.settings.settings().tagPalette.at(2).id);
                                    EXPECT_EQ(t.tags.tagID(t.path(QStringLiteral("a.txt"))),
                                              std::nullopt);
                                }},
                    ActionCase {{"renameOneRowPutsTheCursorOnIt"},
                                true,
                                kA,
                                {},
                                {"c.txt"},
                                kRename,
                                {"c.txt"},
                                "c.txt",
                                [](MenuTest &t) {
                                    // A single row gets the inline rename target and the cursor,
                                    // per cursorAfter.
                                    EXPECT_EQ(t.pane->renameTarget(),
                                              RenameTarget {t.path(QStringLiteral("c.txt"))});
                                }},
                    ActionCase {{"renameTwoRowsMarksBothForTheBatch"},
                                true,
                                kA,
                                {},
                                {"b.md", "c.txt"},
                                kRename,
                                {"b.md", "c.txt"},
                                kA,
                                [](MenuTest &t) {
                                    // The batch sheet shows up later, so it is polled; with it
                                    // open no single-row target is set.
                                    ASSERT_TRUE(QTest::qWaitFor(
                                        [&t] { return t.pane->activeSheet().has_value(); }));
                                    EXPECT_FALSE(t.pane->renameTarget());
                                }},
                    ActionCase {{"previewMovesTheCursorAndKeepsTheMarks"},
                                true,
                                kA,
                                {"a.txt"},
                                {"c.txt"},
                                kPreview,
                                {"a.txt"},
                                "c.txt",
                                [](MenuTest &) {}},
                    ActionCase {{"claudeCodeGetsTheClickedFolder"},
                                true,
                                kA,
                                {"b.md"},
                                {"alpha"},
                                kClaude,
                                {"b.md"},
                                "alpha",
                                [](MenuTest &t) {
                                    // The clicked folder itself is passed, not the pane's folder.
                                    EXPECT_EQ(t.terminal.claudeCode,
                                              QStringList {t.path(QStringLiteral("alpha"))});
                                }},
                    ActionCase {{"copyPathOfAnUnmarkedRowMarksIt"},
                                true,
                                kA,
                                {},
                                {"c.txt"},
                                kCopyPath,
                                {"c.txt"},
                                kA,
                                [](MenuTest &t) {
                                    // The unmarked row becomes the only mark and its path alone is
                                    // copied.
                                    EXPECT_EQ(t.clipboard.copied,
                                              QStringList {t.path(QStringLiteral("c.txt"))});
                                }},
                    ActionCase {{"newFileMarksNothing"},
                                true,
                                kA,
                                {"b.md"},
                                {"c.txt"},
                                kNewFile,
                                {"b.md"},
                                kA,
                                [](MenuTest &t) {
                                    // Creation marks nothing, so b.md stays the only mark and only
                                    // the item kind is set.
                                    EXPECT_EQ(t.pane->createItemKind(), CreateItemKind::file);
                                }}),
    rowName);

// The pane's menu acts on the cursor item unless several are marked.
INSTANTIATE_TEST_SUITE_P(
    Pane, MenuActions,
    testing::Values(ActionCase {{"trashWithOneOtherMarkedTakesTheCursorFileAlone"},
                                false,
                                kA,
                                {"b.md"},
                                {},
                                kTrash,
                                {"a.txt"},
                                kA,
                                [](MenuTest &t) { EXPECT_EQ(t.pane->deleteRequest()->count, 1); }},
                    ActionCase {{"moveWithThreeMarkedMovesThem"},
                                false,
                                kA,
                                {"a.txt", "b.md", "c.txt"},
                                {},
                                kMove,
                                {"a.txt", "b.md", "c.txt"},
                                kA,
                                [](MenuTest &t) { EXPECT_EQ(t.destinationsAsked.size(), 1); }},
                    ActionCase {{"copyPathWithThreeMarkedCopiesThemInListingOrder"},
                                false,
                                kA,
                                {"c.txt", "a.txt", "b.md"},
                                {},
                                kCopyPath,
                                {"a.txt", "b.md", "c.txt"},
                                kA,
                                [](MenuTest &t) {
                                    // The listing as the screen shows it, not as the
                                    // folder hands it out.
                                    QStringList listed;
                                    for (const FileItem &item :
                                         t.navigator().view().displayItems()) {
                                        // Only names with a dot are kept, which picks the three
                                        // files and drops the folders alpha and beta; the marks
                                        // were made as c, a, b but the clipboard must follow this
                                        // listing.
                                        if (item.name.contains(QLatin1Char('.')))
                                            listed << item.url;
                                    }
                                    // One clipboard write holding all three URLs joined by
                                    // newlines, not three writes.
                                    EXPECT_EQ(t.clipboard.copied, QStringList {listed.join('\n')});
                                    // A single copy raises the token to 1 and turns on the copied
                                    // notice.
                                    EXPECT_EQ(t.pane->pathCopiedToken(), 1);
                                    EXPECT_TRUE(t.pane->showPathCopied());
                                }},
                    ActionCase {{"renameOpensTheSheetForTheCursorItem"},
                                false,
                                "b.md",
                                {},
                                {},
                                kRename,
                                {},
                                "b.md",
                                [](MenuTest &t) {
                                    // The pane's menu renames the cursor item with no marks
                                    // involved.
                                    EXPECT_EQ(t.pane->renameTarget(),
                                              RenameTarget {t.path(QStringLiteral("b.md"))});
                                }},
                    ActionCase {{"claudeCodeGetsTheFilesFolder"},
                                false,
                                kA,
                                {},
                                {},
                                kClaude,
                                {},
                                kA,
                                [](MenuTest &t) {
                                    // For a file the pane's menu hands over the folder being
                                    // shown, the tree root, unlike the table's folder case.
                                    EXPECT_EQ(t.terminal.claudeCode, QStringList {t.tree.root()});
                                }}),
    rowName);

// --- Opening the menus ----------------------------------------------------------------

TEST_F(MenuTest, TheMenuKeyOpensThePanesMenuAtTheCursorRow)
{
    // Typing 'k' is expected to open the pane's menu; it is shown asynchronously, hence the
    // polling for up to five seconds.
    putCursorOn(QStringLiteral("b.md"));
    type('k');
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return pane->contextMenu().menu() && pane->contextMenu().menu()->isVisible(); },
        5000));
    QMenu &menu = *pane->contextMenu().menu();
    EXPECT_TRUE(entry(menu, kPreview));
    // The expected spot is the viewport's left edge at the top of the cursor row, mapped to screen
    // coordinates and shifted 8 pixels right.
    const QRect row = table().visualRect(table().currentIndex());
    const QPoint expected = table().viewport()->mapToGlobal(QPoint(0, row.top())) + QPoint(8, 0);
    EXPECT_EQ(pane->contextMenu().location(), expected);

    // Closing with Escape must leave no marks behind.
    QTest::keyClick(&menu, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&menu] { return !menu.isVisible(); }, 5000));
    EXPECT_EQ(navigator().view().markedItemIDs(), QSet<QString>());

    // Without a cursor the location falls back to the mouse position.
    navigator().view().select(std::nullopt);
    EXPECT_EQ(pane->contextMenu().location(), QCursor::pos());
}

TEST_F(MenuTest, ARightClickOpensTheTablesMenuForTheRowWithoutSelectingIt)
{
    putCursorOn(QStringLiteral("a.txt"));
    // Five rows: two folders and three files; the click needs the layout in place.
    ASSERT_TRUE(QTest::qWaitFor([this] { return rows().size() == 5; }, 5000));
    const int row = int(rows().indexOf(QStringLiteral("c.txt")));
    const QPoint at = table().visualRect(model().index(row, 0)).center();
    QTest::mouseClick(table().viewport(), Qt::RightButton, {}, at);
    // Where the platform asks for menus on its own, the click already did.
    if (!pane->tableContextMenu().menu()) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, table().viewport()->mapToGlobal(at));
        QApplication::sendEvent(table().viewport(), &event);
    }

    QMenu *menu = pane->tableContextMenu().menu();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 5000));
    // The right click leaves the cursor and selection on a.txt, while menuTargets marks c.txt for
    // as long as the menu is open.
    EXPECT_EQ(cursor(), path(QStringLiteral("a.txt")));
    EXPECT_EQ(navigator().view().selectionIDs(), paths({"a.txt"}));
    EXPECT_EQ(table().menuTargets(), paths({"c.txt"})) << "the row the menu is for stands out";
    // Move on the unmarked row marks it; closing the menu then clears menuTargets.
    entry(*menu, kMove)->trigger();
    menu->close();
    EXPECT_TRUE(table().menuTargets().isEmpty());
    EXPECT_EQ(navigator().view().markedItemIDs(), paths({"c.txt"}));

    // On a selected row, the menu is for the whole selection.
    EXPECT_EQ(table().contextItemsAt(table().visualRect(table().currentIndex()).center()),
              paths({"a.txt"}));
    EXPECT_EQ(table().contextItemsAt(QPoint(5, table().viewport()->height() - 2)), QSet<QString>());
}

// --- The desktop's own applications ---------------------------------------------------

// A real registry over temporary XDG folders; the default application's
// command is a script that writes each argument it receives on a line.
class DesktopOpenAsTest : public PaneTest {
public:
    // The first file name holds a space, a quote and a $( ) sequence, so any shell reading of the
    // path would change what the application receives.
    DesktopOpenAsTest()
        : PaneTest({{"a b'$(x).txt", "text"}, {"other.txt", "x"}})
    { }

protected:
    // Temporary folders that stand in for the config and data folders given to the registry.
    TempTree xdg {{"config/", ""}, {"data/applications/", ""}};
    // A real launcher, so opening runs the desktop entry's command.
    std::unique_ptr<ProcessLauncher> launcher = makeProcessLauncher();
    std::unique_ptr<XdgApplicationRegistry> registry;

    void SetUp() override
    {
        PaneTest::SetUp();
        // The script takes the output path first and prints each further argument in brackets on
        // its own line; it writes to a .part file and then renames it, so the output file appears
        // only when complete, which the test's wait on its existence relies on.
        xdg.addFile(QStringLiteral("record"),
                    "#!/bin/sh\nout=$1; shift\n"
                    "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$out.part\"\n"
                    "mv \"$out.part\" \"$out\"\n");
        // Owner read and execute are enough for the launcher to run the script.
        QFile::setPermissions(xdg.path(QStringLiteral("record")),
                              QFile::ReadOwner | QFile::ExeOwner);
        // The default application's command quotes the script and output paths and passes the file
        // as %f; Alpha uses %U, beta takes no file field, and gone is removed from text/plain in
        // mimeapps.list.
        addApplication("zed", "Zed",
                       "\"" + xdg.path(QStringLiteral("record")).toUtf8() + "\" \""
                           + xdg.path(QStringLiteral("out")).toUtf8() + "\" %f");
        addApplication("Alpha", "Alpha", "alpha %U");
        addApplication("beta", "beta", "beta");
        addApplication("gone", "Gone", "gone %f");
        xdg.addFile(QStringLiteral("config/mimeapps.list"),
                    "[Default Applications]\ntext/plain=zed.desktop\n"
                    "[Removed Associations]\ntext/plain=gone.desktop;\n");
        // Only the temporary config and data folders are given; the other fields stay empty.
        registry = std::make_unique<XdgApplicationRegistry>(
            *launcher,
            XdgFolders {
                xdg.path(QStringLiteral("config")), {}, xdg.path(QStringLiteral("data")), {}, {}});
        applications = registry.get();
        ASSERT_NO_FATAL_FAILURE(showPane());
    }
    void TearDown() override { pane.reset(); }

    // Writes a desktop entry of that id whose only MIME type is text/plain, so every entry answers
    // for the .txt files.
    void addApplication(const char *id, const char *name, const QByteArray &exec) const
    {
        xdg.addFile(QStringLiteral("data/applications/%1.desktop").arg(QLatin1String(id)),
                    QByteArray("[Desktop Entry]\nType=Application\nName=") + name + "\nExec=" + exec
                        + "\nMimeType=text/plain;\n");
    }
};

// Gone is left out by the removed association; the rest are listed with the default first, then
// Alpha and beta.
TEST_F(DesktopOpenAsTest, DefaultFirstThenByNameAndTheApplicationGetsTheExactPath)
{
    const QString file = path(QStringLiteral("a b'$(x).txt"));
    putCursorOn(QStringLiteral("a b'$(x).txt"));
    QMenu *openAs = entry(*pane->contextMenu().build(), kOpenAs)->menu();
    ASSERT_TRUE(openAs);
    EXPECT_EQ(titles(*openAs), (QStringList {"Zed", "Alpha", "beta"}));

    // Triggers the default application, whose output must hold exactly one bracketed line equal to
    // the full path, unchanged; the wait allows ten seconds for the process.
    openAs->actions().at(0)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([this] { return xdg.exists(QStringLiteral("out")); }, 10000));
    EXPECT_EQ(QString::fromUtf8(xdg.read(QStringLiteral("out"))), "[" + file + "]\n");
}

}  // namespace
