#pragma once

#include <QObject>

class QGuiApplication;
class QSessionManager;
class QuitCoordinator;
class TerminationSignals;
class QWidget;

// Routes every way of ending the program into the quit sequence: closing the
// main window (the close is refused; the quit ends the program once the data
// files are written), SIGTERM, SIGINT and SIGHUP, and the session manager's
// request to save, which flushes without quitting (it ends the program
// itself if it wants to). A request while a flush runs is dropped by the
// coordinator. GUI thread.
class QuitRequests final : public QObject {
    Q_OBJECT
public:
    QuitRequests(QuitCoordinator &quit, QObject *parent = nullptr);

    // Closing `window` quits; the last window closing no longer ends the
    // event loop behind the quit sequence's back.
    void watchWindow(QWidget &window);
    // Installs the process's handlers of the three signals.
    void watchSignals();
    void watchSessionManager(QGuiApplication &application);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QuitCoordinator &m_quit;
};
