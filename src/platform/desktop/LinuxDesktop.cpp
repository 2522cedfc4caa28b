#include "platform/desktop/LinuxDesktop.h"

#include "platform/files/NativeName.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(lcDesktop, "marrowlight.desktop")

const QString kFileManagerService = QStringLiteral("org.freedesktop.FileManager1");
const QString kFileManagerPath = QStringLiteral("/org/freedesktop/FileManager1");

// xdg-open's status for "no method available": it found no application
// for the file, or a tool it needs is missing. Another application helps
// with none of its other failures. 2 and 5 say the file is gone or cannot be
// read, which any application would meet too. 4 says the application it
// picked failed, the default a caller's fallback would start too (both
// read the same lists): without a desktop session xdg-open runs it and waits
// for it, so 4 comes once it has shown its own error or the user has closed
// it, or at once when it could not start it (a terminal application
// without a terminal, said only on its standard error); a desktop's own
// opener (gio, kde-open) answers 4 when it cannot start it.
constexpr int kFoundNothing = 3;

// xdg-open finds nothing within a second or two; ten leave room for a
// loaded machine.
constexpr std::chrono::seconds kOpenerAnswerTime {10};

// xdg-open set to open `path`, not started yet. It deletes itself when it
// ends or cannot start, whoever its parent is then.
QProcess *startableOpener(const QString &program, const QString &path, QObject *parent)
{
    auto *process = new QProcess(parent);
    process->setProgram(program);
    process->setArguments({path});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    // A session of its own, as a detached start gives: a terminal
    // application that xdg-open starts must not take over the terminal the
    // program was started from.
    process->setChildProcessModifier([] { ::setsid(); });
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart)
                             process->deleteLater();
                     });
    return process;
}

}  // namespace

std::unique_ptr<Desktop> makeSystemDesktop()
{
    return std::make_unique<LinuxDesktop>(
        QDBusConnection::sessionBus(),
        LinuxDesktop::Opener {QStringLiteral("xdg-open"), kOpenerAnswerTime});
}

LinuxDesktop::LinuxDesktop(QDBusConnection bus, Opener opener, QObject *parent)
    : QObject(parent)
    , m_bus(std::move(bus))
    , m_opener(std::move(opener))
{ }

LinuxDesktop::~LinuxDesktop()
{
    // A process destroyed while it runs is killed. Without a desktop session
    // xdg-open waits for the application it started, which the user may
    // still be using when the program quits: such an opener is let go
    // (its own connections delete it when it ends).
    for (QProcess *opener : findChildren<QProcess *>(Qt::FindDirectChildrenOnly))
        opener->setParent(nullptr);
}

void LinuxDesktop::open(const QString &path, OpenFailed failed)
{
    // A name that is not valid UTF-8 would reach the opener as another name
    // (the window refuses it before it gets here).
    if (NativeName::isUndecodable(path)) {
        failed(DesktopOpenFailure::notOpened());
        return;
    }
    const QString program = m_opener.program.contains(QLatin1Char('/'))
        ? m_opener.program
        : QStandardPaths::findExecutable(m_opener.program);
    if (program.isEmpty()) {
        if (!m_noOpenerLogged) {
            m_noOpenerLogged = true;
            qCInfo(lcDesktop) << m_opener.program << "is not installed; opening falls back";
        }
        failed(DesktopOpenFailure::notOpened());
        return;
    }
    QProcess *process = startableOpener(program, path, this);
    connect(process, &QProcess::errorOccurred, this, [this, failed](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        qCInfo(lcDesktop) << m_opener.program << "did not start";
        failed(DesktopOpenFailure::notOpened());
    });
    QElapsedTimer started;
    started.start();
    connect(process, &QProcess::finished, this,
            [this, started, failed](int code, QProcess::ExitStatus status) {
                if (status != QProcess::NormalExit || code == 0)
                    return;
                const bool answered
                    = std::chrono::milliseconds(started.elapsed()) < m_opener.answerTime;
                if (code == kFoundNothing && answered) {
                    qCInfo(lcDesktop) << m_opener.program << "found nothing to open a file with";
                    failed(DesktopOpenFailure::notOpened());
                    return;
                }
                // An application had the file and has spoken for itself, or
                // none could open it: another one would open it a second
                // time, or fail the same way.
                qCInfo(lcDesktop).nospace() << m_opener.program << " ended with status " << code
                                            << "; no other application is started";
                // Its late "found nothing" follows applications it ran, each
                // of which has had its say.
                if (code != kFoundNothing)
                    failed(DesktopOpenFailure::openerFailed(code));
            });
    process->start();
}

void LinuxDesktop::reveal(const QString &path, std::function<void()> noFileManager)
{
    // An item whose name is not valid UTF-8 cannot be named to a file
    // manager.
    if (NativeName::isUndecodable(path)) {
        noFileManager();
        return;
    }
    if (!m_bus.isConnected()) {
        fallBack(noFileManager);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        kFileManagerService, kFileManagerPath, kFileManagerService, QStringLiteral("ShowItems"));
    call << QStringList {QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)} << QString();
    // Asynchronous: a file manager started on demand must not freeze the window.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, noFileManager = std::move(noFileManager)](QDBusPendingCallWatcher *finished) {
                finished->deleteLater();
                if (finished->isError())
                    fallBack(noFileManager);
            });
}

void LinuxDesktop::fallBack(const std::function<void()> &noFileManager)
{
    if (!m_fallbackLogged) {
        m_fallbackLogged = true;
        qCInfo(lcDesktop) << "No file manager answers on D-Bus; revealing falls back";
    }
    noFileManager();
}
