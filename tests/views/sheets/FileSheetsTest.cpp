// The create, rename and delete sheets over a real temporary tree: the keys a
// user presses, what the sheet shows, and what the disk and stores hold after.

#include "state/AppStateFixture.h"

#include "services/desktop/FinderHandoff.h"
#include "services/language/LanguageBundle.h"
#include "services/language/LanguageEnvironment.h"
#include "views/common/SegmentedPicker.h"
#include "views/sheets/BatchRenameSheet.h"
#include "views/sheets/ConflictResolutionSheet.h"
#include "views/sheets/CreateItemSheet.h"
#include "views/sheets/DeleteConfirmSheet.h"
#include "views/sheets/RenameSheet.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <sys/stat.h>

namespace {

// Drives the create, rename, delete, conflict and batch-rename sheets with real key presses and
// then checks what they show and what the temporary tree and stores hold. FileSheets shows a host
// window in SetUp, and the sheets are parented to it. present() waits until focus has moved into
// the sheet, because type() and press() send keys to whatever widget has focus at that moment.
// button() finds controls by their text, and shownMessages() reads the visible labels. Sheets
// delete themselves on closing, so tests hold them in QPointer and wait for it to become null.
// RecordingFinder keeps every path it is asked to reveal.
class RecordingFinder final : public FinderHandoff {
public:
    void reveal(const QString &path, NotRevealed) override { revealed.append(path); }
    QStringList revealed;
};

class FileSheets : public AppStateTest {
protected:
    // Built from an empty bundle; every expected text in these tests is written as a message key,
    // such as create.error.invalidChar.
    LanguageEnvironment lang {LanguageBundle {}};
    QWidget window;
    RecordingFinder finder;

    // The window must be shown and exposed before any sheet is made, or a sheet parented to it
    // could not take focus. An ASSERT here stops the test before its body runs.
    void SetUp() override
    {
        window.resize(600, 400);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Shows the sheet and waits until its field or button has the focus.
    template<typename Sheet>
    Sheet *present(Sheet *sheet)
    {
        sheet->present();
        // Polls until the focused widget's top-level window is the sheet itself. An EXPECT rather
        // than an ASSERT lets a template return the sheet even when focus never arrives.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            QWidget *focus = QApplication::focusWidget();
            return focus && focus->window() == sheet;
        }));
        return sheet;
    }

    // Both helpers act on the current focus widget, so they depend on present() having moved focus
    // into the sheet first.
    static void type(const QString &text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    static void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

    template<typename Sheet>
    static QPushButton *button(Sheet *sheet, const char *label)
    {
        // The template keyword is needed because Sheet is a dependent type. The first button whose
        // text equals the label wins. Null comes back when none matches, and callers use the
        // result without checking it.
        for (QPushButton *each : sheet->template findChildren<QPushButton *>()) {
            if (each->text() == QLatin1String(label))
                return each;
        }
        return nullptr;
    }
    template<typename Sheet>
    static QStringList shownMessages(Sheet *sheet)
    {
        QStringList shown;
        for (QLabel *each : sheet->template findChildren<QLabel *>()) {
            // A message is any visible, non-bold label with text. Bold labels are left out, so the
            // tests count only the rows that come and go.
            if (each->isVisible() && each->font().bold() == false && !each->text().isEmpty())
                shown.append(each->text());
        }
        return shown;
    }
};

// --- Create ------------------------------------------------------------------

struct NameCase {
    const char *name;
    const char *typed;
    bool enabled;
    // An empty message means the sheet must show no message row at all.
    const char *message;  // the check's message, empty for none
};

class CreateNames
    : public FileSheets
    , public testing::WithParamInterface<NameCase> { };

// The name is typed key by key, so the check runs on every edit. The tree holds a taken name and a
// hidden file, which the cases below rely on.
TEST_P(CreateNames, TheCheckFollowsEachEdit)
{
    tree.add({{"taken.txt", "keep"}, {".hidden", "secret"}});
    makeState({""});
    auto *sheet = present(new CreateItemSheet(CreateItemKind::file, state->fileOperations(),
                                              active(), lang, &window));
    type(QString::fromUtf8(GetParam().typed));
    EXPECT_EQ(button(sheet, "create.button.create")->isEnabled(), GetParam().enabled);
    const QString message = QString::fromUtf8(GetParam().message);
    EXPECT_EQ(shownMessages(sheet), message.isEmpty() ? QStringList {} : QStringList {message});
    sheet->close();
}

// A colon is allowed here, unlike in the rename sheet. The name check is case-sensitive and does
// not trim, so Taken.txt and " taken.txt" are both free. Each instantiation is named after its
// case's name field.
INSTANTIATE_TEST_SUITE_P(
    Names, CreateNames,
    testing::Values(NameCase {"empty", "", false, ""}, NameCase {"spaces", "   ", false, ""},
                    NameCase {"slash", "a/b", false, "create.error.invalidChar"},
                    NameCase {"dotDot", "..", false, "create.error.reservedName"},
                    NameCase {"colon", "a:b", true, ""},
                    NameCase {"taken", "taken.txt", false, "create.error.alreadyExists"},
                    NameCase {"otherCase", "Taken.txt", true, ""},
                    NameCase {"spacedTaken", " taken.txt", true, ""}),
    [](const auto &info) { return std::string(info.param.name); });

// Spaces around the name are kept on disk. After Return the sheet closes itself. The active pane's
// stored selection then points at the new folder.
TEST_F(FileSheets, CreatesWithSpacesKeptAndPutsTheCursorOnIt)
{
    makeState({""});
    QPointer sheet = present(new CreateItemSheet(CreateItemKind::folder, state->fileOperations(),
                                                 active(), lang, &window));
    type(QStringLiteral(" new "));
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isNull(); }));
    EXPECT_TRUE(QFileInfo(tree.path(" new ")).isDir());
    EXPECT_EQ(active().view().storedSelectedItemID(), std::optional(tree.path(" new ")));
}

// The sheet's own check does not know about the hidden .env, so the button is enabled. The clash
// is found only when creating. The sheet then stays open with one message, and the file's content
// is left as it was.
TEST_F(FileSheets, AHiddenNamesakeIsNeverEmptied)
{
    tree.add({{".env", "secret"}});
    makeState({""});
    QPointer sheet = present(new CreateItemSheet(CreateItemKind::file, state->fileOperations(),
                                                 active(), lang, &window));
    type(QStringLiteral(".env"));
    ASSERT_TRUE(button(sheet.data(), "create.button.create")->isEnabled());  // not loaded
    press(Qt::Key_Return);
    ASSERT_FALSE(sheet.isNull());
    EXPECT_EQ(shownMessages(sheet.data()).size(), 1);
    EXPECT_EQ(tree.read(".env"), "secret");
    press(Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return sheet.isNull(); }));
}

// --- Rename ------------------------------------------------------------------

TEST_F(FileSheets, RenameCarriesTheNewPathIntoEveryStore)
{
    tree.add({{"old/inner.txt", "x"}});
    makeState({""});
    // A tag on a child and a bookmark on the folder let the test check that both follow the
    // rename.
    tags.setAll({{tree.path("old/inner.txt"), QStringLiteral("red")}});
    bookmarks.add(tree.path("old"));
    auto *sheet
        = present(new RenameSheet(tree.path("old"), state->fileOperations(), lang, &window));
    QPointer guard(sheet);
    // The field opens holding the current name. Ctrl+A selects it all, so the typed text replaces
    // it.
    EXPECT_EQ(qobject_cast<QLineEdit *>(QApplication::focusWidget())->text(), "old");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("new"));
    press(Qt::Key_Return);
    // Closed at once, before the rename has finished: it still completes.
    if (guard)
        guard->close();
    // The rename runs as file work; waiting for that work to end is what makes the disk and store
    // checks below valid.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state->fileOperations().isFileWorkRunning(); }));
    EXPECT_TRUE(tree.exists("new/inner.txt"));
    EXPECT_FALSE(tree.exists("old"));
    EXPECT_EQ(tags.tagID(tree.path("new/inner.txt")), std::optional(QStringLiteral("red")));
    EXPECT_EQ(bookmarks.bookmarks().front().url, tree.path("new"));
}

// A refused name disables the button and says why, as the create sheet
// does; after a collision, a refused name's reason takes the collision's
// place, which concerned another name.
TEST_F(FileSheets, RenameRefusalsAndCollisions)
{
    tree.add({{"a.txt", "a"}, {"b.txt", "b"}});
    makeState({""});
    QPointer sheet
        = present(new RenameSheet(tree.path("a.txt"), state->fileOperations(), lang, &window));
    QPushButton *confirm = button(sheet.data(), "rename.button.confirm");
    // Ctrl+A followed by Backspace empties the field. Typing nothing would then leave it empty,
    // which the empty-name check below needs.
    const auto retype = [&](const char *name) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        press(Qt::Key_Backspace);
        type(QString::fromUtf8(name));
    };
    // Return on a disabled confirm button must leave the sheet open.
    const auto expectRefused = [&](const char *name, const char *reason) {
        retype(name);
        EXPECT_FALSE(confirm->isEnabled()) << name;
        EXPECT_EQ(shownMessages(sheet.data()), QStringList {reason}) << name;
        press(Qt::Key_Return);
        EXPECT_FALSE(sheet.isNull());
    };
    expectRefused("x/y", "create.error.invalidChar");
    expectRefused("x:y", "rename.error.colon");
    expectRefused("..", "create.error.reservedName");
    expectRefused(".", "create.error.reservedName");
    // An empty name disables the button but shows no reason.
    retype("");
    EXPECT_FALSE(confirm->isEnabled());
    EXPECT_TRUE(shownMessages(sheet.data()).isEmpty());

    // b.txt passes the local checks. The collision comes from the attempted rename, so the test
    // waits for its message, and neither file changes.
    retype("b.txt");
    EXPECT_TRUE(shownMessages(sheet.data()).isEmpty());
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shownMessages(sheet.data()).isEmpty(); }));
    EXPECT_EQ(shownMessages(sheet.data()), QStringList {"rename.failure.collision"});
    EXPECT_TRUE(confirm->isEnabled());
    EXPECT_EQ(tree.read("a.txt"), "a");
    EXPECT_EQ(tree.read("b.txt"), "b");
    // Typing an acceptable name keeps the failure until the next try.
    retype("b2.txt");
    EXPECT_EQ(shownMessages(sheet.data()), QStringList {"rename.failure.collision"});
    expectRefused("..", "create.error.reservedName");
    expectRefused("a/b", "create.error.invalidChar");
    retype("c.txt");
    EXPECT_TRUE(confirm->isEnabled());
    EXPECT_TRUE(shownMessages(sheet.data()).isEmpty());
    sheet->close();
}

// --- Delete ------------------------------------------------------------------

TEST_F(FileSheets, DeleteMovesToTheTrashAndCloses)
{
    tree.add({{"a.txt", "a"}, {"b.txt", "b"}});
    makeState({""});
    // Marks a.txt in the active pane; the 1 passed below is the number of items to delete.
    markInActive({"a.txt"});
    QPointer sheet
        = present(new DeleteConfirmSheet(1, state->fileOperations(), finder, {}, lang, &window));
    // Return activates the confirm button; b.txt surviving shows that only the marked item goes.
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isNull(); }));
    EXPECT_FALSE(tree.exists("a.txt"));
    EXPECT_TRUE(tree.exists("b.txt"));
}

TEST_F(FileSheets, ADeletionThatFailsStaysOpenWithRevealAndKeepsTheItems)
{
    tree.add({{"a.txt", "a"}});
    makeState({""});
    markInActive({"a.txt"});
    // The first file-system step fails with a permission error, so nothing is moved to the trash.
    fs.ops.failStep(1, EACCES);
    QPointer sheet
        = present(new DeleteConfirmSheet(1, state->fileOperations(), finder, {}, lang, &window));
    press(Qt::Key_Return);
    // After the failure the delete button gives way to a close button, with two messages and a
    // reveal button.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return button(sheet.data(), "delete.button.close")->isVisible(); }));
    EXPECT_EQ(shownMessages(sheet.data()).size(), 2)
        << shownMessages(sheet.data()).join("|").toStdString();
    ASSERT_TRUE(button(sheet.data(), "delete.button.revealInFinder")->isVisible())
        << shownMessages(sheet.data()).join("|").toStdString();
    EXPECT_TRUE(tree.exists("a.txt"));
    EXPECT_FALSE(button(sheet.data(), "delete.button.delete")->isVisible());
    EXPECT_TRUE(button(sheet.data(), "delete.button.close")->isVisible());
    // This Return closes the sheet, and the finder is asked to reveal exactly the item that
    // failed.
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isNull(); }));
    EXPECT_EQ(finder.revealed, QStringList {tree.path("a.txt")});
}

TEST_F(FileSheets, EscapeWhileDeletingClosesAndTheDeletionFinishes)
{
    tree.add({{"a.txt", "a"}});
    makeState({""});
    markInActive({"a.txt"});
    QPointer sheet
        = present(new DeleteConfirmSheet(1, state->fileOperations(), finder, {}, lang, &window));
    press(Qt::Key_Return);
    // Escape goes straight to the sheet, if it still exists, while the deletion may still be
    // running. The wait requires both that the sheet is closed and that the file work has ended.
    if (sheet)
        QTest::keyClick(sheet.data(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return sheet.isNull() && !state->fileOperations().isFileWorkRunning(); }));
    EXPECT_FALSE(tree.exists("a.txt"));
    // The listing must refresh before the pane's items show the deletion.
    awaitListings();
    EXPECT_TRUE(active().items().isEmpty());
}

}  // namespace

namespace {

// --- Conflicts ---------------------------------------------------------------

class ConflictSheet : public FileSheets {
protected:
    // asked gets one entry per callback call, holding that call's answers in row order. answer is
    // what the callback sends back through reply: an empty value lets the sheet close, and a text
    // keeps it open showing that text.
    QList<QList<ConflictResolution>> asked;
    std::optional<QString> answer;

    ConflictResolutionSheet *open(const QStringList &names)
    {
        QStringList conflicts;
        for (const QString &name : names)
            conflicts.append(tree.path(name));
        // The destination already holds a 2.txt and every conflicting name. Suggestions and typed
        // names are checked against this set.
        QSet<QString> taken {"a 2.txt"};
        for (const QString &name : names)
            taken.insert(name);
        // Each confirm calls the callback, which records the answers and replies with the current
        // answer.
        return present(new ConflictResolutionSheet(
            conflicts, QStringLiteral("dest"), taken,
            [this](const QList<ConflictResolution> &answers,
                   ConflictResolutionSheet::Answer reply) {
                asked.append(answers);
                reply(answer);
            },
            lang, &window));
    }
};

TEST_F(ConflictSheet, PassesOneAnswerPerItemInOrder)
{
    QPointer sheet = open({"a.txt", "b.txt", "c.txt"});
    const auto choices = sheet->findChildren<SegmentedPicker *>();
    const auto fields = sheet->findChildren<QLineEdit *>();
    ASSERT_EQ(choices.size(), 3);
    // Row 1 keeps the default choice, which turns out as skip in the expected list.
    choices[0]->setCurrentIndex(int(ConflictResolutionSheet::Choice::overwrite));
    choices[2]->setCurrentIndex(int(ConflictResolutionSheet::Choice::rename));
    // Surrounding space and the tab are trimmed, so the answer carries "c 2". Return from the
    // field submits the sheet.
    fields[2]->setText(QStringLiteral(" c 2\t"));
    fields[2]->setFocus();
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isNull(); }));
    EXPECT_EQ(asked,
              (QList<QList<ConflictResolution>> {
                  {ConflictResolution::overwrite(), ConflictResolution::skip(),
                   ConflictResolution::rename(QStringLiteral("c 2"))}}));
}

TEST_F(ConflictSheet, RefusesNamesThatLeaveTheFolderAndShowsErrors)
{
    QPointer sheet = open({"a.txt"});
    QPushButton *confirm = button(sheet.data(), "conflict.button.confirm");
    auto *choice = sheet->findChild<SegmentedPicker *>();
    auto *field = sheet->findChild<QLineEdit *>();
    choice->setCurrentIndex(int(ConflictResolutionSheet::Choice::rename));
    // The refused names are a path separator, the two dot names, spaces only, and a name with an
    // embedded NUL. Each one disables confirm.
    for (const QString &refused :
         {QStringLiteral("a/b"), QStringLiteral(".."), QStringLiteral("."), QStringLiteral("  "),
          QString(QStringLiteral("a") + QChar(u'\0'))}) {
        field->setText(refused);
        EXPECT_FALSE(confirm->isEnabled()) << refused.toStdString();
    }
    // Skip needs no name, so confirm is enabled again even though the field still holds a refused
    // name.
    choice->setCurrentIndex(int(ConflictResolutionSheet::Choice::skip));
    EXPECT_TRUE(confirm->isEnabled());
    // A failure reply keeps the sheet open and adds the failure text after the header and the
    // item's name. Confirm stays enabled for another try.
    answer = QStringLiteral("it failed");
    confirm->click();
    EXPECT_FALSE(sheet.isNull());
    EXPECT_EQ(shownMessages(sheet.data()),
              (QStringList {"conflict.message.withDest.one", "a.txt", "it failed"}));
    EXPECT_EQ(choice->optionText(int(ConflictResolutionSheet::Choice::rename)),
              "conflict.choice.rename");
    EXPECT_TRUE(confirm->isEnabled());
    sheet->close();
}

TEST_F(ConflictSheet, ThePickerMovesWithTheArrowsAndAClashingNameIsRefused)
{
    QPointer sheet = open({"a.txt", "b.txt"});
    const auto choices = sheet->findChildren<SegmentedPicker *>();
    const auto fields = sheet->findChildren<QLineEdit *>();
    QPushButton *confirm = button(sheet.data(), "conflict.button.confirm");
    choices[0]->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return choices[0]->hasFocus(); }));
    // From the default skip, Left reaches overwrite and stops there. Two Rights reach rename,
    // which shows the row's name field.
    press(Qt::Key_Left);
    EXPECT_EQ(choices[0]->currentIndex(), int(ConflictResolutionSheet::Choice::overwrite));
    press(Qt::Key_Left);  // no wrap at the ends
    EXPECT_EQ(choices[0]->currentIndex(), int(ConflictResolutionSheet::Choice::overwrite));
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    ASSERT_EQ(choices[0]->currentIndex(), int(ConflictResolutionSheet::Choice::rename));
    ASSERT_TRUE(fields[0]->isVisible());
    // "a 2.txt" is taken in the destination; the next free number is offered.
    EXPECT_EQ(fields[0]->text(), "a 3.txt");
    EXPECT_EQ(fields[1]->text(), "b 2.txt");
    EXPECT_TRUE(confirm->isEnabled());

    // The leading space is trimmed before the check, so " a 2.txt" clashes as well. b.txt clashes
    // because it is a conflicting name in the destination.
    for (const QString &clash : {QStringLiteral("b.txt"), QStringLiteral(" a 2.txt")}) {
        fields[0]->setText(clash);
        EXPECT_FALSE(confirm->isEnabled()) << clash.toStdString();
        EXPECT_TRUE(shownMessages(sheet.data()).contains("conflict.error.nameTaken"));
    }
    // Two rows may not take the same new name either.
    choices[1]->setCurrentIndex(int(ConflictResolutionSheet::Choice::rename));
    // The same new name on both rows disables confirm. Changing one of them re-enables it and
    // clears the taken message.
    fields[0]->setText(QStringLiteral("c.txt"));
    fields[1]->setText(QStringLiteral("c.txt"));
    EXPECT_FALSE(confirm->isEnabled());
    fields[1]->setText(QStringLiteral("d.txt"));
    EXPECT_TRUE(confirm->isEnabled());
    EXPECT_FALSE(shownMessages(sheet.data()).contains("conflict.error.nameTaken"));
    confirm->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isNull(); }));
    EXPECT_EQ(
        asked,
        (QList<QList<ConflictResolution>> {{ConflictResolution::rename(QStringLiteral("c.txt")),
                                            ConflictResolution::rename(QStringLiteral("d.txt"))}}));
}

TEST_F(ConflictSheet, DownStepsTheFirstChoiceAndAFewRowsStayAtTheTop)
{
    QPointer sheet = open({"a.txt", "b.txt"});
    const auto choices = sheet->findChildren<SegmentedPicker *>();
    auto *list = sheet->findChild<QScrollArea *>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return choices[0]->hasFocus(); }));

    // Two rows in a list that has room for more: each at its own height,
    // one under the other at the rows' spacing, from the top.
    QWidget *first = choices[0]->parentWidget();
    QWidget *second = choices[1]->parentWidget();
    // The list must be taller than both rows, plus the 10 between them and a 2 margin above and
    // below. Otherwise the layout checks below would measure a scrolled list.
    ASSERT_GT(list->viewport()->height(), first->sizeHint().height() * 2 + 10 + 4);
    EXPECT_EQ(first->geometry().top(), 2);
    EXPECT_EQ(first->height(), first->sizeHint().height());
    // bottom() is top plus height minus 1. With the first row at top 2 and height h, the second
    // starts at 2 + h + 10, and the gap computes to 10.
    EXPECT_EQ(second->geometry().top() - first->geometry().bottom() - 1, 10);

    // The sheet opens with the first answer focused; Down and Up step it
    // and never scroll the list, also at the ends.
    press(Qt::Key_Down);
    EXPECT_EQ(choices[0]->currentIndex(), int(ConflictResolutionSheet::Choice::rename));
    press(Qt::Key_Down);
    EXPECT_EQ(choices[0]->currentIndex(), int(ConflictResolutionSheet::Choice::rename));
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    EXPECT_EQ(choices[0]->currentIndex(), int(ConflictResolutionSheet::Choice::overwrite));
    EXPECT_EQ(list->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(choices[0]->hasFocus());
}

// --- Every sheet's width -----------------------------------------------------

TEST_F(FileSheets, EverySheetKeepsItsWidthWhenAMessageRowAppears)
{
    tree.add({{"a.txt", "a"}, {"b.txt", "b"}});
    makeState({""});
    markInActive({"a.txt"});
    const auto selectAllAndType = [](const QString &text) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        type(text);
    };
    // Each case holds a sheet's fixed width, a factory, and an action that should add a message
    // row without closing the sheet.
    struct Case {
        const char *label;
        int width;
        std::function<SheetDialog *()> make;
        std::function<void(SheetDialog *)> bringMessage;
    };
    const Case cases[] = {
        {"create", 360,
         [&] {
             return new CreateItemSheet(CreateItemKind::file, state->fileOperations(), active(),
                                        lang, &window);
         },
         [&](SheetDialog *) { type(QStringLiteral("b.txt")); }},
        {"rename", 360,
         [&] {
             return new RenameSheet(tree.path("a.txt"), state->fileOperations(), lang, &window);
         },
         [&](SheetDialog *) {
             selectAllAndType(QStringLiteral("b.txt"));
             // The rename collision only appears after Return.
             press(Qt::Key_Return);
         }},
        {"conflict", 460,
         [&] {
             return new ConflictResolutionSheet(
                 {tree.path("a.txt")}, QStringLiteral("dest"), {"a.txt", "b.txt"},
                 [](const QList<ConflictResolution> &, const ConflictResolutionSheet::Answer &) {},
                 lang, &window);
         },
         [&](SheetDialog *sheet) {
             // Renaming the row to b.txt clashes with a taken name in the destination.
             sheet->findChild<SegmentedPicker *>()->setCurrentIndex(
                 int(ConflictResolutionSheet::Choice::rename));
             sheet->findChild<QLineEdit *>()->setText(QStringLiteral("b.txt"));
         }},
        {"batchRename", 520,
         [&] {
             return new BatchRenameSheet(
                 active().items(), {"a.txt", "b.txt"},
                 [](const BatchRenameRule &, const BatchRenameSheet::Answer &answer) {
                     // Every batch rename replies with a failure, so the sheet stays open and
                     // shows it.
                     answer(QStringLiteral("it failed"));
                 },
                 lang, &window);
         },
         [&](SheetDialog *sheet) {
             type(QStringLiteral("n"));
             QPushButton *rename = button(sheet, "batchRename.button.rename");
             // The rename button becomes enabled after typing, which the test waits for before
             // clicking.
             ASSERT_TRUE(QTest::qWaitFor([&] { return rename->isEnabled(); }));
             rename->click();
         }},
        {"delete", 360,
         [&] {
             // Fails the step after those already taken by earlier cases, so this delete fails and
             // shows its error.
             fs.ops.failStep(fs.ops.steps() + 1, EACCES);
             return new DeleteConfirmSheet(1, state->fileOperations(), finder, {}, lang, &window);
         },
         [&](SheetDialog *) { press(Qt::Key_Return); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // Made and presented one at a time; each sheet is closed and gone before the next is made.
        QPointer<SheetDialog> sheet = present(c.make());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.data()));
        EXPECT_EQ(sheet->width(), c.width);
        const qsizetype messages = shownMessages(sheet.data()).size();
        const int height = sheet->height();
        c.bringMessage(sheet.data());
        // The wait also ends if the sheet closed, so the next ASSERT reports that case instead of
        // a timeout.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return !sheet
                || (shownMessages(sheet.data()).size() > messages && sheet->height() > height);
        }));
        ASSERT_TRUE(sheet) << "closed instead of showing a message";
        EXPECT_EQ(sheet->width(), c.width);
        // The height must fit the whole layout at the fixed width, so the new message row is not
        // clipped.
        EXPECT_GE(sheet->height(), sheet->layout()->totalHeightForWidth(c.width));
        sheet->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isNull(); }));
    }
}

}  // namespace
