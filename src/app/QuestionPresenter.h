#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// An application-modal alert with a title, a message and one or more
// buttons, the first being the default.
struct AlertQuestion {
    QString title;
    QString message;
    QStringList buttons;
};

// Asks the user an AlertQuestion and waits for the answer. Tests hand in a
// scripted one.
class QuestionPresenter {
public:
    virtual ~QuestionPresenter() = default;
    // The index of the button pressed (0: the first); -1 when the alert was
    // closed without one.
    virtual int ask(const AlertQuestion &question) = 0;
};

// Asks with a QMessageBox over whatever window is active.
std::unique_ptr<QuestionPresenter> makeMessageBoxQuestionPresenter();
