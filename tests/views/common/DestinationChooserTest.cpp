#include "views/common/DestinationChooser.h"

#include "model/basics/DateText.h"
#include "model/settings/AppLanguage.h"
#include "services/language/LanguageEnvironment.h"
#include "support/TempTree.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// The real chooser over a shown window, on a temporary folder tree.
class DestinationChooserTest : public testing::Test {
protected:
    void SetUp() override
    {
        owner.resize(600, 400);
        owner.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    }

    // Opens the chooser at the tree's root; its dialog, once it is up.
    QFileDialog *open(const LanguageEnvironment &language, DestinationChooser::Chosen chosen)
    {
        chooser = makeFileDialogDestinationChooser(language);
        chooser->choose(
            &owner, {tree.root(), QStringLiteral("t"), QStringLiteral("m"), QStringLiteral("p")},
            std::move(chosen));
        QFileDialog *dialog = nullptr;
        return QTest::qWaitFor([&] { return (dialog = owner.findChild<QFileDialog *>()); }, 5000)
            ? dialog
            : nullptr;
    }

    TempTree tree;
    QWidget owner;
    std::unique_ptr<DestinationChooser> chooser;
};

// The folder chooser of Copy To and Move To in a Japanese window: Qt's own
// dialog, whose listing would write the kind in English and the date in the
// system's locale, and whose labels say ディレクトリ, タイプ and 更新日.
TEST_F(DestinationChooserTest, ListsKindsAndDatesInTheInterfaceLanguage)
{
    struct RestoredLocale {
        QLocale previous;
        ~RestoredLocale() { QLocale::setDefault(previous); }
    } restored;
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    const LanguageEnvironment japanese {LanguageEnvironment::bundleForLanguage(AppLanguage::ja)};
    tree.addFolder(QStringLiteral("sub"));

    QFileDialog *dialog = open(japanese, [](const QString &) {});
    ASSERT_TRUE(dialog);
    auto *list = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
    ASSERT_TRUE(list);
    QModelIndex sub;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QAbstractItemModel *shown = list->model();
            for (int row = 0; row < shown->rowCount(list->rootIndex()); ++row) {
                const QModelIndex name = shown->index(row, 0, list->rootIndex());
                if (name.data().toString() == QLatin1String("sub"))
                    sub = name;
            }
            return sub.isValid();
        },
        5000));
    const QDateTime modified = QFileInfo(tree.path(QStringLiteral("sub"))).lastModified();
    EXPECT_EQ(sub.siblingAtColumn(2).data().toString(), QStringLiteral("フォルダ"));
    EXPECT_EQ(sub.siblingAtColumn(3).data().toString(),
              dateText(modified, QLocale(QLocale::Japanese, QLocale::Japan)));

    // Its own words are the window's: a folder is フォルダ, not ディレクトリ,
    // and the columns are titled as the file table's.
    QStringList titles;
    for (int column = 0; column < 4; ++column)
        titles << list->model()->headerData(column, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList {"名前", "サイズ", "種類", "変更日"}));
    EXPECT_EQ(dialog->labelText(QFileDialog::FileName), QStringLiteral("フォルダ:"));
    EXPECT_EQ(dialog->labelText(QFileDialog::FileType), QStringLiteral("種類:"));
    auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    ASSERT_TRUE(types);
    EXPECT_EQ(types->currentText(), QStringLiteral("フォルダ"));
    dialog->reject();
}

// A folder typed into the chooser's field opens Qt's completion list; Return
// takes the folder and closes the dialog, and the list must go with it: left
// up, it holds the keyboard, and the browser window never becomes active
// again (its menu keys then do nothing).
TEST_F(DestinationChooserTest, ClosesItsCompletionListWithIt)
{
    const LanguageEnvironment english {LanguageEnvironment::bundleForLanguage(AppLanguage::en)};
    tree.addFolder(QStringLiteral("destination"));

    QString chosen;
    const QPointer<QFileDialog> dialog
        = open(english, [&](const QString &folder) { chosen = folder; });
    ASSERT_TRUE(dialog);
    auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(field);
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->isVisible(); }, 5000));
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    field->setFocus();
    // Typed as a user types: the folder's names are read in the background
    // while the path is typed, and the next letters bring the list up.
    QTest::keyClicks(field, tree.root() + QLatin1Char('/'));
    ASSERT_TRUE(field->completer());
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->completer()->completionCount() > 0; }, 5000));
    QTest::keyClicks(field, QStringLiteral("dest"));
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 5000))
        << "the completion list never opened";
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ination"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !chosen.isEmpty(); }, 5000));
    EXPECT_EQ(chosen, tree.path(QStringLiteral("destination")));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    if (dialog)
        dialog->reject();
}

}  // namespace
