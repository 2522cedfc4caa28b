/*
 * Builds shell scripts in a TempTree that imitate xdg-open. Each constructor chooses what runs
 * before the exit: a wait on a named pipe, a nested application, or a message on standard error.
 * write then assembles the script, which records its arguments and ends. The accessors read back
 * the files the script leaves, and letGo releases a waiting script through the pipe.
 */
#include "FakeXdgOpen.h"

#include <QFile>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FakeXdgOpen::FakeXdgOpen(int status, std::chrono::milliseconds answerTime, Start start)
    : m_answerTime(answerTime)
{
    QByteArray wait;
    if (start == Start::whenLetGo) {
        // A FIFO makes the script's read block until letGo writes a line into it.
        EXPECT_EQ(mkfifo(QFile::encodeName(m_tree.path(QStringLiteral("go"))).constData(), 0600),
                  0);
        wait = "read line < \"$(dirname \"$0\")/go\"\n";
    }
    write(wait, "exit " + QByteArray::number(status) + "\n");
}

FakeXdgOpen::FakeXdgOpen(ApplicationEnding application, std::chrono::milliseconds answerTime)
    : m_answerTime(answerTime)
{
    m_tree.addFile(QStringLiteral("application"),
                   "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$(dirname \"$0\")/runs\"\nexit "
                       + QByteArray::number(application.status) + "\n");
    QFile::setPermissions(m_tree.path(QStringLiteral("application")),
                          QFile::ReadOwner | QFile::ExeOwner);
    // Passes the application's success through as 0 and turns any failure into 4. For example,
    // application status 1 gives exit 4.
    write({}, "\"$(dirname \"$0\")/application\" \"$@\" && exit 0\nexit 4\n");
}

FakeXdgOpen::FakeXdgOpen(Complaint complaint, std::chrono::milliseconds answerTime)
    : m_answerTime(answerTime)
{
    m_tree.addFile(QStringLiteral("complaint"), complaint.line + "\n");
    write({},
          "cat \"$(dirname \"$0\")/complaint\" >&2\nexit " + QByteArray::number(complaint.status)
              + "\n");
}

void FakeXdgOpen::write(const QByteArray &beforeExit, const QByteArray &exit) const
{
    // The arguments go to a .part file first and are then moved into place. arguments() therefore
    // reads either nothing or the whole list, never a partial one.
    m_tree.addFile(QStringLiteral("xdg-open"),
                   "#!/bin/sh\n" + beforeExit
                       + "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.part\"\n"
                         "mv \"$0.part\" \"$(dirname \"$0\")/arguments\"\n"
                       + exit);
    QFile::setPermissions(program(), QFile::ReadOwner | QFile::ExeOwner);
}

QString FakeXdgOpen::arguments() const
{
    return QString::fromUtf8(m_tree.read(QStringLiteral("arguments")));
}

QString FakeXdgOpen::applicationRuns() const
{
    return QString::fromUtf8(m_tree.read(QStringLiteral("runs")));
}

bool FakeXdgOpen::letGo() const
{
    const QByteArray go = QFile::encodeName(m_tree.path(QStringLiteral("go")));
    int fd = -1;
    // Opening a pipe to write fails at once while nobody reads it.
    if (!QTest::qWaitFor(
            [&] {
                // Polled until the script reaches its read, for up to 20 seconds. A timeout
                // returns false, meaning no opener was waiting.
                fd = ::open(go.constData(), O_WRONLY | O_NONBLOCK);
                return fd >= 0;
            },
            20'000))
        return false;
    const bool written = ::write(fd, "\n", 1) == 1;
    ::close(fd);
    return written;
}

bool openersEnded(const LinuxDesktop &desktop)
{
    // Polls for up to 20 seconds until the desktop has no QProcess children left.
    return QTest::qWaitFor([&] { return desktop.findChildren<QProcess *>().isEmpty(); }, 20'000);
}
