#pragma once

#include <QString>

#include <memory>

class QWidget;

// Shows the warnings the views raise themselves ("Could not start Claude
// Code"): a message and one "OK" button, window-modal over the owner's
// window. Tests hand in a recorder.
class AlertPresenter {
public:
    virtual ~AlertPresenter() = default;
    // Returns at once; the alert comes up on the next turn of the event loop,
    // so no nested loop runs inside a key handler. Nothing shows once `owner`
    // is gone.
    virtual void showWarning(QWidget *owner, const QString &message) = 0;
};

// Alerts as QMessageBox.
std::unique_ptr<AlertPresenter> makeMessageBoxAlertPresenter();
