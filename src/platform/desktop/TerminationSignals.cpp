/*
 * Turns SIGTERM, SIGINT and SIGHUP into a Qt signal through a pipe. The C handler writes the
 * signal number as a byte, and a notifier on the read end calls drain from the event loop, which
 * emits terminationRequested once per byte. The pipe sits in globals because the handler cannot
 * reach the object.
 */
#include "platform/desktop/TerminationSignals.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 3> kSignals {SIGTERM, SIGINT, SIGHUP};

// [0] read end, [1] write end; -1 while no object is installed.
int gPipe[2] = {-1, -1};

extern "C" void writeSignalByte(int signal)
{
    // The handler can interrupt code that is about to read errno, so write's errno is undone.
    const int savedErrno = errno;
    const char byte = char(signal);
    // A full pipe already holds a pending request: dropping this one is fine.
    [[maybe_unused]] const ssize_t written = ::write(gPipe[1], &byte, 1);
    errno = savedErrno;
}

void installHandler(int signal, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

}  // namespace

TerminationSignals::TerminationSignals(QObject *parent)
    : QObject(parent)
{
    int ends[2] = {-1, -1};
    // A second object finds the pipe taken and stays inert, with no notifier.
    if (gPipe[0] != -1 || ::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_readEnd = Descriptor(ends[0]);
    m_writeEnd = Descriptor(ends[1]);
    gPipe[0] = ends[0];
    gPipe[1] = ends[1];
    m_notifier = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::drain);
    for (const int signal : kSignals)
        installHandler(signal, writeSignalByte);
}

TerminationSignals::~TerminationSignals()
{
    if (!m_notifier)
        return;
    // The handlers go back to default before gPipe is reset, so none writes to a closed end.
    for (const int signal : kSignals)
        installHandler(signal, SIG_DFL);
    delete m_notifier;
    // The ends close after this, when the members go.
    gPipe[0] = gPipe[1] = -1;
}

void TerminationSignals::drain()
{
    char bytes[16];
    ssize_t count = 0;
    // The read end is non-blocking, so the loop ends once the pipe is empty instead of waiting.
    while ((count = ::read(gPipe[0], bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < count; ++i)
            Q_EMIT terminationRequested(int(bytes[i]));
    }
}
