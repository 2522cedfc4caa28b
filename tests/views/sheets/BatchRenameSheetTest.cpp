// The batch-rename sheet: the fields read as the rule, the preview that
// follows every edit (computed off the GUI thread, the newest edit winning),
// and the confirmation with its answers.

#include "views/sheets/BatchRenameSheet.h"
#include "services/language/LanguageBundle.h"
#include "services/language/LanguageEnvironment.h"
#include "support/LabeledRow.h"
#include "views/sheets/BatchRenamePreviewModel.h"
#include "views/sheets/BatchRenamePreviewer.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace {

using Validity = BatchRenamePreviewRow::Validity;

// One typed text together with the start number and digit count the sheet reads from it.
struct NumberCase : LabeledRow {
    QString typed;
    qint64 start;
    qint64 digits;
};

class NumberFields : public testing::TestWithParam<NumberCase> { };

TEST_P(NumberFields, ReadAsTheRuleTakesThem)
{
    // As the cases show, spaces or tabs around the text, a sign and ASCII digits are read: "+7" is
    // 7, while "7\n" and a fullwidth digit read 0. One past the largest qint64 reads 0 rather than
    // wrapping. A negative start such as -3 is kept, but it gives zero digits.
    EXPECT_EQ(BatchRenameSheet::startNumber(GetParam().typed), GetParam().start);
    EXPECT_EQ(BatchRenameSheet::digitCount(GetParam().typed), GetParam().digits);
}

INSTANTIATE_TEST_SUITE_P(Sheet, NumberFields,
                         testing::Values(NumberCase {{"plain"}, "7", 7, 7},
                                         NumberCase {{"spacesAndTabsAround"}, " \t7 ", 7, 7},
                                         NumberCase {{"plusSign"}, "+7", 7, 7},
                                         NumberCase {{"minusSign"}, "-3", -3, 0},
                                         NumberCase {{"zero"}, "0", 0, 0},
                                         NumberCase {{"empty"}, "", 0, 0},
                                         NumberCase {{"loneSign"}, "+", 0, 0},
                                         NumberCase {{"trailingLetter"}, "7a", 0, 0},
                                         NumberCase {{"lineBreakIsNotTrimmed"}, "7\n", 0, 0},
                                         NumberCase {{"fullwidthDigit"}, "\uFF17", 0, 0},
                                         NumberCase {{"pastTheRange"}, "9223372036854775808", 0, 0},
                                         NumberCase {{"largest"},
                                                     "9223372036854775807",
                                                     Q_INT64_C(9223372036854775807),
                                                     Q_INT64_C(9223372036854775807)}),
                         rowName);

// The numbers are trimmed (" 9" gives 9 and "3 " gives 3), while the texts stay as typed, leading
// spaces and all. A field left unset reads as an empty string.
TEST(BatchRenameRuleFrom, TakesTextsAsTypedExceptTheNumbers)
{
    BatchRenameSheet::Fields fields;
    fields.sequentialBase = QStringLiteral("  photo-");
    fields.sequentialStartText = QStringLiteral(" 9");
    fields.sequentialDigitsText = QStringLiteral("3 ");
    fields.replaceFind = QStringLiteral(" ");
    fields.affixSuffix = QStringLiteral(" x");
    fields.regexPattern = QStringLiteral("(a)");
    fields.regexTemplate = QStringLiteral("$1$1");
    using K = BatchRenameSheet::RuleKind;
    EXPECT_EQ(BatchRenameSheet::ruleFrom(K::sequential, fields),
              BatchRenameRule::sequential(QStringLiteral("  photo-"), 9, 3));
    EXPECT_EQ(BatchRenameSheet::ruleFrom(K::replace, fields),
              BatchRenameRule::replace(QStringLiteral(" "), QString()));
    EXPECT_EQ(BatchRenameSheet::ruleFrom(K::affix, fields),
              BatchRenameRule::affix(QString(), QStringLiteral(" x")));
    EXPECT_EQ(BatchRenameSheet::ruleFrom(K::regex, fields),
              BatchRenameRule::regex(QStringLiteral("(a)"), QStringLiteral("$1$1")));
}

// A plain file item named by the last path segment. Its other fields are fixed, so items differ
// only in path and name.
FileItem itemAt(const QString &path)
{
    const QString name = path.section(QLatin1Char('/'), -1);
    return FileItem {path, name, false, 0, std::nullopt, QStringLiteral("Plain Text")};
}

// Puts every item in one folder, "/d/", so their names alone tell them apart.
QList<FileItem> itemsIn(const QStringList &names)
{
    QList<FileItem> items;
    for (const QString &name : names)
        items.append(itemAt(QStringLiteral("/d/") + name));
    return items;
}

// Each sheet opens over a shown 700 × 600 window. Its confirmations are recorded here, and the
// answer is held back so a test can decide when and how the renaming ends.
class BatchRenameSheetTest : public testing::Test {
protected:
    LanguageEnvironment language {LanguageBundle {}};
    QWidget window;
    QList<BatchRenameRule> confirmed;
    // The sheet's answer waits here until the test gives it.
    BatchRenameSheet::Answer pendingAnswer;

    // activateWindow() lets the sheet opened over this window take the keyboard focus.
    void SetUp() override
    {
        window.resize(700, 600);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    BatchRenameSheet *open(const QStringList &names, QSet<QString> others = {})
    {
        // The batch's own names join the folder's names, so `others` need hold only the names
        // beside the batch, such as "c" for the collision case.
        const QList<FileItem> items = itemsIn(names);
        for (const QString &name : names)
            others.insert(name);
        auto *sheet = new BatchRenameSheet(
            items, others,
            [this](const BatchRenameRule &rule, BatchRenameSheet::Answer answer) {
                confirmed.append(rule);
                pendingAnswer = std::move(answer);
            },
            language, &window);
        sheet->present();
        // Keys typed next go to the focus widget, so the sheet's window must hold the focus before
        // the test goes on.
        EXPECT_TRUE(QTest::qWaitFor([sheet] {
            return QApplication::focusWidget() && QApplication::focusWidget()->window() == sheet;
        }));
        return sheet;
    }

    static void type(const QString &text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    static void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

    // Buttons and fields are found by their text or placeholder, which under the fallback language
    // is the key itself.
    static QPushButton *button(BatchRenameSheet *sheet, const char *label)
    {
        for (QPushButton *each : sheet->findChildren<QPushButton *>()) {
            if (each->text() == QLatin1String(label))
                return each;
        }
        return nullptr;
    }

    static QLineEdit *field(BatchRenameSheet *sheet, const char *placeholder)
    {
        for (QLineEdit *each : sheet->findChildren<QLineEdit *>()) {
            if (each->placeholderText() == QLatin1String(placeholder))
                return each;
        }
        return nullptr;
    }

    // Waits until the preview of the fields as they stand is shown.
    static QList<std::pair<QString, Validity>> previewOf(BatchRenameSheet *sheet)
    {
        // Waits out any pending preview, up to qWaitFor's default of five seconds, before reading
        // the rows, so each result matches the fields as they stand.
        EXPECT_TRUE(QTest::qWaitFor([sheet] { return !sheet->isPreviewPending(); }));
        QList<std::pair<QString, Validity>> shown;
        for (const BatchRenamePreviewRow &row : sheet->preview().rows())
            shown.append({row.newName, row.validity});
        return shown;
    }

    static QString message(BatchRenameSheet *sheet, int row)
    {
        const BatchRenamePreviewModel &model = sheet->preview();
        // The message column of one row, which is empty for a valid row.
        return model.index(row, BatchRenamePreviewModel::message).data().toString();
    }
};

TEST_F(BatchRenameSheetTest, StartsNumberingWithTheBaseFieldFocused)
{
    QPointer sheet = open({"a.jpg", "b.jpg"});
    EXPECT_EQ(QApplication::focusWidget(), field(sheet, "batchRename.field.baseName"));
    // Numbering starts at 1 with 2 digits, so "photo-" gives "photo-01.jpg" and "photo-02.jpg",
    // with the extension kept.
    EXPECT_EQ(field(sheet, "batchRename.field.startNumber")->text(), "1");
    EXPECT_EQ(field(sheet, "batchRename.field.digits")->text(), "2");
    type(QStringLiteral("photo-"));
    EXPECT_EQ(previewOf(sheet),
              (QList<std::pair<QString, Validity>> {{"photo-01.jpg", Validity::ok},
                                                    {"photo-02.jpg", Validity::ok}}));
    EXPECT_TRUE(button(sheet, "batchRename.button.rename")->isEnabled());
    // Return confirms with the rule read from the fields, since the preview shows every row valid.
    press(Qt::Key_Return);
    ASSERT_EQ(confirmed, QList {BatchRenameRule::sequential(QStringLiteral("photo-"), 1, 2)});
    // While it runs, neither Escape nor the inputs do anything.
    press(Qt::Key_Escape);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_FALSE(button(sheet, "batchRename.button.cancel")->isEnabled());
    EXPECT_FALSE(field(sheet, "batchRename.field.baseName")->isEnabled());
    // A successful answer closes and deletes the sheet, which the QPointer sees by turning null.
    pendingAnswer(std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isNull(); }));
}

TEST_F(BatchRenameSheetTest, EveryFieldShowsWhatItIsFor)
{
    QPointer sheet = open({"a", "b"});
    for (QLineEdit *field : sheet->findChildren<QLineEdit *>()) {
        if (!field->isVisible())
            continue;
        // A visible field counts as labelled through a buddy label with text or, while the field
        // is empty, through its placeholder. The start number's field holds "1", so it needs a
        // label.
        bool labelled = field->text().isEmpty() && !field->placeholderText().isEmpty();
        for (QLabel *label : sheet->findChildren<QLabel *>()) {
            if (label->buddy() == field && label->isVisible() && !label->text().isEmpty())
                labelled = true;
        }
        EXPECT_TRUE(labelled) << field->placeholderText().toStdString();
    }
    EXPECT_EQ(field(sheet, "batchRename.field.startNumber")->text(), "1");
    sheet->close();
}

TEST_F(BatchRenameSheetTest, InvalidRowsShowTheirMessageAndBlockRenaming)
{
    QPointer sheet = open({"a1", "a2", "b"}, {"c"});
    // Tab indices follow RuleKind, so the enum value selects the regex kind.
    sheet->findChild<QTabBar *>()->setCurrentIndex(int(BatchRenameSheet::RuleKind::regex));
    field(sheet, "batchRename.field.regexPattern")->setFocus();
    type(QStringLiteral("\\d"));
    // \d with an empty template strips the digit: a1 and a2 both become "a" and clash within the
    // batch, while b is untouched and valid.
    EXPECT_EQ(previewOf(sheet),
              (QList<std::pair<QString, Validity>> {{"a", Validity::duplicateInBatch},
                                                    {"a", Validity::duplicateInBatch},
                                                    {"b", Validity::ok}}));
    EXPECT_EQ(message(sheet, 0), "batchRename.error.duplicate");
    EXPECT_EQ(message(sheet, 2), "");
    EXPECT_FALSE(button(sheet, "batchRename.button.rename")->isEnabled());
    // With any invalid row, Rename is disabled and Return confirms nothing.
    press(Qt::Key_Return);
    EXPECT_TRUE(confirmed.isEmpty());

    // "(" does not compile: every row keeps its name.
    field(sheet, "batchRename.field.regexPattern")->setText(QStringLiteral("("));
    EXPECT_EQ(previewOf(sheet),
              (QList<std::pair<QString, Validity>> {{"a1", Validity::invalidRegex},
                                                    {"a2", Validity::invalidRegex},
                                                    {"b", Validity::invalidRegex}}));
    EXPECT_EQ(message(sheet, 1), "batchRename.error.invalidRegex");

    // A name outside the batch collides.
    field(sheet, "batchRename.field.regexPattern")->setText(QStringLiteral("^b$"));
    field(sheet, "batchRename.field.regexTemplate")->setText(QStringLiteral("c"));
    EXPECT_EQ(previewOf(sheet).at(2), std::pair(QStringLiteral("c"), Validity::collidesExisting));
    EXPECT_EQ(message(sheet, 2), "batchRename.error.conflict");
    sheet->close();
}

TEST_F(BatchRenameSheetTest, SwitchingKindsKeepsEveryText)
{
    QPointer sheet = open({"a.txt"});
    type(QStringLiteral("base"));
    auto *kinds = sheet->findChild<QTabBar *>();
    // Each kind keeps its own texts, and the current rule follows the selected tab. Switching back
    // therefore gives the sequential rule with "base" and the default numbers.
    kinds->setCurrentIndex(int(BatchRenameSheet::RuleKind::replace));
    field(sheet, "batchRename.field.findString")->setText(QStringLiteral(" "));
    EXPECT_EQ(sheet->currentRule(), BatchRenameRule::replace(QStringLiteral(" "), QString()));
    kinds->setCurrentIndex(int(BatchRenameSheet::RuleKind::sequential));
    EXPECT_EQ(field(sheet, "batchRename.field.baseName")->text(), "base");
    EXPECT_EQ(sheet->currentRule(), BatchRenameRule::sequential(QStringLiteral("base"), 1, 2));
    sheet->close();
}

TEST_F(BatchRenameSheetTest, AFailureStaysInTheSheetUntilTheNextTry)
{
    QPointer sheet = open({"a", "b"});
    type(QStringLiteral("n"));
    previewOf(sheet);
    press(Qt::Key_Return);
    ASSERT_EQ(confirmed.size(), 1);
    // A failure message leaves the sheet open, with its fields enabled and still holding what was
    // typed.
    pendingAnswer(QStringLiteral("it failed"));
    QLabel *failure = nullptr;
    for (QLabel *label : sheet->findChildren<QLabel *>()) {
        if (label->text() == QLatin1String("it failed"))
            failure = label;
    }
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->isVisible());
    EXPECT_EQ(field(sheet, "batchRename.field.baseName")->text(), "n");
    EXPECT_TRUE(field(sheet, "batchRename.field.baseName")->isEnabled());
    field(sheet, "batchRename.field.baseName")->setFocus();
    type(QStringLiteral("x"));  // the message stays while editing
    previewOf(sheet);
    EXPECT_TRUE(failure->isVisible());
    // The next Return hides the message and confirms again, so two rules end up recorded.
    press(Qt::Key_Return);
    EXPECT_FALSE(failure->isVisible());
    ASSERT_EQ(confirmed.size(), 2);
    pendingAnswer(std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isNull(); }));
}

// Return pressed right after an edit (a paste, then Return within a
// millisecond) comes before the preview of the edited fields: it acts on the
// fields as they stand once that preview is in, renaming when every row is
// valid and doing nothing otherwise. It used to find Rename disabled while
// the preview was computed, and was lost.
struct ReturnAtOnceCase {
    // Names the case, both in the test's name and in gtest's output.
    const char *label;
    QStringList others;  // names of the folder beside the items
    std::optional<BatchRenameRule> confirmed;
};

// Lets gtest print a case by its label instead of its raw bytes.
void PrintTo(const ReturnAtOnceCase &c, std::ostream *out)
{
    *out << c.label;
}

class ReturnAtOnce
    : public BatchRenameSheetTest
    , public testing::WithParamInterface<ReturnAtOnceCase> { };

TEST_P(ReturnAtOnce, ActsOnTheFieldsAsTheyStand)
{
    const QStringList others = GetParam().others;
    QPointer sheet = open({"a.jpg", "b.jpg"}, QSet<QString>(others.cbegin(), others.cend()));
    // The opened sheet's preview is awaited first, so the one still pending after typing is the
    // preview of the edited fields.
    previewOf(sheet);
    type(QStringLiteral("photo-"));
    ASSERT_TRUE(sheet->isPreviewPending()) << "the Return must come before the rows";
    press(Qt::Key_Return);
    previewOf(sheet);
    // With every row valid, the late Return confirms sequential "photo-" from 1 with 2 digits.
    // When "photo-02.jpg" already lies beside the items, b's new name collides and nothing is
    // confirmed; the sheet stays open with its inputs enabled.
    if (GetParam().confirmed) {
        ASSERT_EQ(confirmed, QList {*GetParam().confirmed});
        pendingAnswer(std::nullopt);
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isNull(); }));
        return;
    }
    EXPECT_TRUE(confirmed.isEmpty());
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_FALSE(button(sheet, "batchRename.button.rename")->isEnabled());
    EXPECT_TRUE(field(sheet, "batchRename.field.baseName")->isEnabled());
    sheet->close();
}

INSTANTIATE_TEST_SUITE_P(Sheet, ReturnAtOnce,
                         testing::Values(
                             ReturnAtOnceCase {
                                 "everyRowValid", {}, BatchRenameRule::sequential("photo-", 1, 2)},
                             ReturnAtOnceCase {"aNewNameTaken", {"photo-02.jpg"}, std::nullopt}),
                         [](const auto &info) { return std::string(info.param.label); });

TEST_F(BatchRenameSheetTest, NoItemsCountsZeroAndNeverConfirms)
{
    // With no items the preview is empty, Rename stays disabled and Return confirms nothing;
    // Escape then closes and deletes the sheet.
    QPointer sheet = open({});
    EXPECT_TRUE(previewOf(sheet).isEmpty());
    EXPECT_FALSE(button(sheet, "batchRename.button.rename")->isEnabled());
    press(Qt::Key_Return);
    EXPECT_TRUE(confirmed.isEmpty());
    press(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isNull(); }));
}

TEST_F(BatchRenameSheetTest, TypingOverManyItemsNeverWaitsForThePreviewAndTheLastEditWins)
{
    QStringList names;
    // 100000 names, each 24 a's followed by a number: the pattern typed below makes each preview
    // slow enough that typing must not wait for it.
    for (int i = 0; i < 100000; ++i)
        names.append(QStringLiteral("aaaaaaaaaaaaaaaaaaaaaaaa%1").arg(i));
    QPointer sheet = open(names);
    previewOf(sheet);
    sheet->findChild<QTabBar *>()->setCurrentIndex(int(BatchRenameSheet::RuleKind::regex));
    field(sheet, "batchRename.field.regexPattern")->setFocus();
    // A pattern that backtracks on every name, then the one the user meant.
    type(QStringLiteral("(a|aa)+$"));
    // The keystrokes returned with the preview still to come: it is not
    // computed inside the key handler.
    EXPECT_TRUE(sheet->isPreviewPending());
    EXPECT_FALSE(button(sheet, "batchRename.button.rename")->isEnabled());
    // Setting both fields replaces the slow pattern, and the preview finally shown must be of
    // these fields, with "^a+" to "n" turning name 7 into "n7".
    field(sheet, "batchRename.field.regexPattern")->setText(QStringLiteral("^a+"));
    field(sheet, "batchRename.field.regexTemplate")->setText(QStringLiteral("n"));
    // A long timeout, sized for a preview over 100000 rows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->isPreviewPending(); }, 60000));
    EXPECT_EQ(sheet->preview().rows().size(), names.size());
    EXPECT_EQ(sheet->preview().rows().at(7).newName, "n7");
    EXPECT_TRUE(button(sheet, "batchRename.button.rename")->isEnabled());
    sheet->close();
}

// A sheet closed while its preview is being computed: the rows come back to
// no previewer at all. Delivering them through the deleted previewer raced
// its deletion (a sanitized run reports the freed receiver; a plain one
// crashes now and then in a later test's event loop).
TEST(BatchRenamePreviewerTest, PreviewersDeletedMidComputationAreNeverReached)
{
    // Runs 3000 rounds of a previewer deleted right after its request. On odd rounds pending
    // events are processed before the deletion, which varies how far each computation has come
    // when its previewer goes.
    const QList<FileItem> one = itemsIn({QStringLiteral("file-0.txt")});
    // A single item: each computation ends about when its previewer goes.
    for (int round = 0; round < 3000; ++round) {
        auto previewer = std::make_unique<BatchRenamePreviewer>(one, QSet<QString>());
        previewer->request(BatchRenameRule::replace(QStringLiteral("file"), QStringLiteral("f")));
        if (round % 2 == 1)
            QCoreApplication::processEvents();
        previewer.reset();
    }
    // Waits for every task on the global pool to end, then delivers whatever those tasks posted,
    // so a delivery to a deleted previewer would happen here, inside this test.
    QThreadPool::globalInstance()->waitForDone();
    // What was posted for the deleted previewers reaches nothing.
    QCoreApplication::sendPostedEvents();

    QStringList names;
    for (int i = 0; i < 2000; ++i)
        names.append(QStringLiteral("file-%1.txt").arg(i));
    BatchRenamePreviewer kept(itemsIn(names), {});
    QList<QList<BatchRenamePreviewRow>> seen;
    QObject::connect(&kept, &BatchRenamePreviewer::previewReady,
                     [&seen](const BatchRenameRule &, const QList<BatchRenamePreviewRow> &rows) {
                         seen.append(rows);
                     });
    // Makes two requests back to back. Only one previewReady arrives, and its rows are the second
    // rule's, with "file-0.txt" becoming "g-0.txt".
    kept.request(BatchRenameRule::replace(QStringLiteral("file"), QStringLiteral("f")));
    kept.request(BatchRenameRule::replace(QStringLiteral("file"), QStringLiteral("g")));
    ASSERT_TRUE(QTest::qWaitFor([&kept] { return !kept.isPending(); }, 20'000));
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen.first().first().newName, QStringLiteral("g-0.txt"));
}

}  // namespace
