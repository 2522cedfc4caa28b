#pragma once

#include "platform/files/Descriptor.h"

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into a signal on the GUI thread, so that a
// desktop logout, `kill` or Ctrl+C in the terminal saves the data files like
// the Quit command does. The handler only writes one byte into a pipe (all a
// signal handler may safely do); a socket notifier reads it in the event
// loop. One object per process: it installs the process's handlers and puts
// the default ones back when it goes.
class TerminationSignals final : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    // Whether the pipe and the handlers were set up.
    bool isActive() const { return m_notifier != nullptr; }

Q_SIGNALS:
    // Once per signal received; `signal` is its number.
    void terminationRequested(int signal);

private:
    void drain();

    // The pipe's ends; the handler reaches them through a copy of their
    // numbers, while this object is installed.
    Descriptor m_readEnd;
    Descriptor m_writeEnd;
    QSocketNotifier *m_notifier = nullptr;
};
