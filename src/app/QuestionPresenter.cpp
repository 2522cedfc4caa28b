/*
 * Answers QuestionPresenter with a blocking, application-modal QMessageBox over the active window;
 * makeMessageBoxQuestionPresenter hands out one of these.
 */
#include "app/QuestionPresenter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

class MessageBoxQuestionPresenter final : public QuestionPresenter {
public:
    int ask(const AlertQuestion &question) override
    {
        QMessageBox box(QMessageBox::Information, question.title, question.message,
                        QMessageBox::NoButton, QApplication::activeWindow());
        box.setWindowModality(Qt::ApplicationModal);
        QList<QAbstractButton *> buttons;
        for (const QString &title : question.buttons) {
            // The first button gets AcceptRole and every later button gets RejectRole.
            const auto role = buttons.isEmpty() ? QMessageBox::AcceptRole : QMessageBox::RejectRole;
            buttons << box.addButton(title, role);
        }
        if (!buttons.isEmpty())
            box.setDefaultButton(qobject_cast<QPushButton *>(buttons.first()));
        box.exec();
        // indexOf gives -1 when no button of ours was clicked. With three buttons, pressing the
        // second returns 1.
        return int(buttons.indexOf(box.clickedButton()));
    }
};

}  // namespace

std::unique_ptr<QuestionPresenter> makeMessageBoxQuestionPresenter()
{
    return std::make_unique<MessageBoxQuestionPresenter>();
}
