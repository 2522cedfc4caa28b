#include "views/common/DestinationChooser.h"

#include "model/basics/DateText.h"
#include "services/language/LanguageEnvironment.h"
#include "views/common/KindText.h"
#include "views/common/TextKey.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// The dialog's listing with the kind and the date written as everywhere else
// in the interface: Qt's file model writes the kind of a folder in English
// whatever translation is loaded, and its dates in the system's locale
// rather than the interface's. Its column titles are the file table's.
class ChooserListing final : public QIdentityProxyModel {
public:
    ChooserListing(const LanguageEnvironment &language, QObject *parent)
        : QIdentityProxyModel(parent)
        , m_language(language)
    { }

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        if (index.column() == kindColumn && files->isDir(source))
            return kindText(m_language, QStringLiteral("Folder"));
        if (index.column() == dateColumn)
            return dateText(files->lastModified(source));
        return QIdentityProxyModel::data(index, role);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        const QString titles[] {textKey("fileList.column.name"), textKey("fileList.column.size"),
                                textKey("fileList.column.kind"),
                                textKey("fileList.column.dateModified")};
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
            || section >= int(std::size(titles)))
            return QIdentityProxyModel::headerData(section, orientation, role);
        return m_language.text(titles[section]);
    }

private:
    // QFileSystemModel's columns: name, size, kind, date modified.
    static constexpr int kindColumn = 2;
    static constexpr int dateColumn = 3;

    const LanguageEnvironment &m_language;
};

class FileDialogDestinationChooser final : public DestinationChooser {
public:
    explicit FileDialogDestinationChooser(const LanguageEnvironment &language)
        : m_language(language)
    { }

    void choose(QWidget *owner, const Request &request, Chosen chosen) override
    {
        QTimer::singleShot(0, owner, [this, owner, request, chosen = std::move(chosen)] {
            auto *dialog = new QFileDialog(owner->window(), request.title, request.startFolder);
            dialog->setFileMode(QFileDialog::Directory);
            dialog->setOption(QFileDialog::ShowDirsOnly);
            // Qt's own dialog speaks the interface language (a desktop's
            // native one follows the system's) and can show the sentence that
            // says what the folder is for: without a window manager a title is
            // never seen.
            dialog->setOption(QFileDialog::DontUseNativeDialog);
            dialog->setProxyModel(new ChooserListing(m_language, dialog));
            if (auto *grid = qobject_cast<QGridLayout *>(dialog->layout())) {
                auto *message = new QLabel(request.message, dialog);
                message->setObjectName(QStringLiteral("destinationChooser.message"));
                message->setWordWrap(true);
                grid->addWidget(message, grid->rowCount(), 0, 1, grid->columnCount());
            }
            dialog->setLabelText(QFileDialog::Accept, request.prompt);
            useTheWindowsWords(*dialog);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->setWindowModality(Qt::WindowModal);
            const QPointer<QWidget> guard(owner);
            QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                             [guard, chosen](const QString &folder) {
                                 if (guard && !folder.isEmpty())
                                     chosen(folder);
                             });
            // Return in the folder field takes the folder while Qt's
            // completion list is up, and the list outlives the dialog: it
            // keeps the keyboard, and the browser window never becomes the
            // active window again (its menu keys then do nothing).
            QObject::connect(dialog, &QDialog::finished, dialog, [dialog] {
                for (QCompleter *completer : dialog->findChildren<QCompleter *>()) {
                    if (QAbstractItemView *list = completer->popup())
                        list->hide();
                }
            });
            dialog->open();
        });
    }

private:
    // Qt's own words for a folder ("Directory", and its Japanese for it)
    // and its kind are not the window's.
    void useTheWindowsWords(QFileDialog &dialog) const
    {
        dialog.setLabelText(QFileDialog::FileName, text("chooser.label.folder"));
        dialog.setLabelText(QFileDialog::FileType, text("chooser.label.kind"));
        // The one entry Qt puts in the type list of a folder chooser.
        if (auto *types = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo")))
            types->setItemText(0, text("kind.folder"));
        if (auto *parent = dialog.findChild<QWidget *>(QStringLiteral("toParentButton")))
            parent->setToolTip(text("nav.goToParent"));
    }
    QString text(const char *key) const { return m_language.text(QString::fromLatin1(key)); }

    const LanguageEnvironment &m_language;
};

}  // namespace

std::unique_ptr<DestinationChooser>
makeFileDialogDestinationChooser(const LanguageEnvironment &language)
{
    return std::make_unique<FileDialogDestinationChooser>(language);
}
