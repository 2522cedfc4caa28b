#pragma once

#include <QObject>

class LanguageEnvironment;
class QuitCoordinator;
class QWidget;
class Scheduler;
class Toast;
struct LocalizedText;

// Says in the window, over its lower edge, what a quit waits for ("Waiting
// for the move to finish…"), so that a window that stays after Quit or a
// close is not taken for a hung one. The notice stays until the program
// ends, fitted to the window's width as it is resized. GUI thread;
// everything handed in outlives it.
class QuitNotice final : public QObject {
    Q_OBJECT
public:
    QuitNotice(QWidget &window, QuitCoordinator &quit, LanguageEnvironment &language,
               Scheduler &scheduler);

    // The notice's toast once it has been shown; null before.
    Toast *toast() const { return m_toast; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void show(const LocalizedText &notice);
    void place();

    QWidget &m_window;
    LanguageEnvironment &m_language;
    Scheduler &m_scheduler;
    Toast *m_toast = nullptr;
};
