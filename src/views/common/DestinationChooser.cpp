#include "views/common/DestinationChooser.h"

#include <QFileDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

class FileDialogDestinationChooser final : public DestinationChooser {
public:
    void choose(QWidget *owner, const Request &request, Chosen chosen) override
    {
        QTimer::singleShot(0, owner, [owner, request, chosen = std::move(chosen)] {
            auto *dialog = new QFileDialog(owner->window(), request.message, request.startFolder);
            dialog->setFileMode(QFileDialog::Directory);
            dialog->setOption(QFileDialog::ShowDirsOnly);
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
