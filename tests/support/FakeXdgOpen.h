#pragma once

#include "platform/desktop/LinuxDesktop.h"
#include "support/TempTree.h"

#include <QString>

#include <chrono>

// A stand-in for xdg-open: writes each argument it gets on a line of its
// own to "arguments" beside itself, then ends with `status`; one that
// starts `whenLetGo` first waits for letGo, as xdg-open waits for the
// application it started where there is no desktop session.
class FakeXdgOpen {
public:
    enum class Start { atOnce, whenLetGo };
    // What the application it runs ends with.
    struct ApplicationEnding {
        int status;
    };
    // What it says on its standard error before it ends with `status`.
    struct Complaint {
        QByteArray line;
        int status;
    };

    explicit FakeXdgOpen(int status = 0,
                         std::chrono::milliseconds answerTime = std::chrono::hours(1),
                         Start start = Start::atOnce);
    // xdg-open without a desktop session that found an application for the
    // file: it runs the application on it, waits for it, and ends as
    // xdg-open does, with 0 when the application succeeded and 4 when it
    // failed.
    explicit FakeXdgOpen(ApplicationEnding application,
                         std::chrono::milliseconds answerTime = std::chrono::hours(1));
    // xdg-open without a desktop session that could not start the
    // application it picked ("x-terminal-emulator: not found" for a
    // terminal application without a terminal): it says so only on its
    // standard error, and ends at once with the complaint's status (4 for
    // xdg-open).
    explicit FakeXdgOpen(Complaint complaint,
                         std::chrono::milliseconds answerTime = std::chrono::hours(1));

    QString program() const { return m_tree.path(QStringLiteral("xdg-open")); }
    LinuxDesktop::Opener opener() const { return {program(), m_answerTime}; }
    // One a line, as it got them; empty while it has not run.
    QString arguments() const;
    // The file of each run of its application, one a line.
    QString applicationRuns() const;

    // Lets an opener that waits go on; false when none is waiting.
    bool letGo() const;

private:
    void write(const QByteArray &beforeExit, const QByteArray &exit) const;

    TempTree m_tree;
    std::chrono::milliseconds m_answerTime;
};

// Once the desktop has heard every opener it started end, `notOpened` has
// run where it is to run.
bool openersEnded(const LinuxDesktop &desktop);
