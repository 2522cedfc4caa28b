/*
 * Warnings as a QMessageBox, opened window-modal over the owner's window one event-loop turn after
 * the call.
 */
#include "views/common/AlertPresenter.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace {

class MessageBoxAlertPresenter final : public AlertPresenter {
public:
    void showWarning(QWidget *owner, const QString &message) override
    {
        // With `owner` as the timer's context, a widget destroyed before the timer fires takes the
        // pending call with it, and no box appears.
        QTimer::singleShot(0, owner, [owner, message] {
            auto *box = new QMessageBox(QMessageBox::Warning, QString(), message, QMessageBox::Ok,
                                        owner->window());
            // The button's title is fixed, in every language.
            box->button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
            // Closing frees the box, which open() leaves running without a nested loop.
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->setWindowModality(Qt::WindowModal);
            box->open();
        });
    }
};

}  // namespace

std::unique_ptr<AlertPresenter> makeMessageBoxAlertPresenter()
{
    return std::make_unique<MessageBoxAlertPresenter>();
}
