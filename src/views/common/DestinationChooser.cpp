#include "views/common/DestinationChooser.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

class FileDialogDestinationChooser final : public DestinationChooser {
public:
    void choose(QWidget *owner, const Request &request, Chosen chosen) override
    {
        QTimer::singleShot(0, owner, [owner, request, chosen = std::move(chosen)] {
            auto *dialog = new QFileDialog(owner->window(), request.title, request.startFolder);
            dialog->setFileMode(QFileDialog::Directory);
            dialog->setOption(QFileDialog::ShowDirsOnly);
            // Qt's own dialog speaks the interface language (a desktop's
            // native one follows the system's) and can show the sentence that
            // says what the folder is for: without a window manager a title is
            // never seen.
            dialog->setOption(QFileDialog::DontUseNativeDialog);
            if (auto *grid = qobject_cast<QGridLayout *>(dialog->layout())) {
                auto *message = new QLabel(request.message, dialog);
                message->setObjectName(QStringLiteral("destinationChooser.message"));
                message->setWordWrap(true);
                grid->addWidget(message, grid->rowCount(), 0, 1, grid->columnCount());
            }
            dialog->setLabelText(QFileDialog::Accept, request.prompt);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->setWindowModality(Qt::WindowModal);
            const QPointer<QWidget> guard(owner);
            QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                             [guard, chosen](const QString &folder) {
                                 if (guard && !folder.isEmpty())
                                     chosen(folder);
                             });
            dialog->open();
        });
    }
};

}  // namespace

std::unique_ptr<DestinationChooser> makeFileDialogDestinationChooser()
{
    return std::make_unique<FileDialogDestinationChooser>();
}
