#include "views/common/DestinationChooser.h"

#include "model/basics/DateText.h"
#include "model/settings/AppLanguage.h"
#include "services/language/LanguageEnvironment.h"
#include "support/TempTree.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// The folder chooser of Copy To and Move To in a Japanese window: Qt's own
// dialog, whose listing would write the kind in English and the date in the
// system's locale, and whose labels say ディレクトリ, タイプ and 更新日.
TEST(DestinationChooser, ListsKindsAndDatesInTheInterfaceLanguage)
{
    struct RestoredLocale {
        QLocale previous;
        ~RestoredLocale() { QLocale::setDefault(previous); }
    } restored;
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    const LanguageEnvironment japanese {LanguageEnvironment::bundleForLanguage(AppLanguage::ja)};
    TempTree tree;
    tree.addFolder(QStringLiteral("sub"));
    QWidget owner;
    owner.resize(600, 400);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));

    const std::unique_ptr<DestinationChooser> chooser = makeFileDialogDestinationChooser(japanese);
    chooser->choose(&owner,
                    {tree.root(), QStringLiteral("t"), QStringLiteral("m"), QStringLiteral("p")},
                    [](const QString &) {});
    QFileDialog *dialog = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (dialog = owner.findChild<QFileDialog *>()); }, 5000));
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

}  // namespace
