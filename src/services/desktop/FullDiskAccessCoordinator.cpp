/*
 * Runs the Full Disk Access flow as a small state machine. checkOnLaunch sets granted or denied
 * from the probe; openSystemSettings and awaitGrant enter awaitingGrant with the current grant as
 * the baseline; recheck moves to restartPending once the grant appears; relaunchNow asks the
 * environment to restart. Every change goes through setPhase, setPending and setGranted, which
 * emit only when the value really differs. All effects on the world go through the Environment,
 * and the default one wires the home-folder probe, the desktop URL opener and a shell relauncher.
 */
#include "services/desktop/FullDiskAccessCoordinator.h"

#include "platform/desktop/PrivacyProbe.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>

#include <utility>

namespace {

// The shell receives the process id and the program's path as $1 and $2: a
// path with quotes, "$" or spaces cannot change what the script does.
const QString kRelaunchScript
    = QStringLiteral("while kill -0 \"$1\" 2>/dev/null; do sleep 0.1; done; exec \"$2\"");

}  // namespace

FullDiskAccessCoordinator::Environment FullDiskAccessCoordinator::defaultEnvironment()
{
    // Held by shared_ptr because std::function needs a copyable lambda; every copy of the
    // Environment shares this one launcher.
    auto launcher = std::shared_ptr<ProcessLauncher>(makeProcessLauncher());
    return {
        [] { return privacyProbe(QDir::homePath()); },
        [](const QUrl &url) { return QDesktopServices::openUrl(url); },
        [launcher] {
            return relaunchApplication(*launcher, QCoreApplication::applicationPid(),
                                       QCoreApplication::applicationFilePath(),
                                       [] { QCoreApplication::quit(); });
        },
        // Linux desktops have no page for a grant that does not exist.
        {},
    };
}

FullDiskAccessCoordinator::FullDiskAccessCoordinator(AppSettingsStore &settings,
                                                     Environment environment, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_environment(std::move(environment))
{ }

void FullDiskAccessCoordinator::setPending(Presentation pending)
{
    if (pending == m_pending)
        return;
    m_pending = pending;
    Q_EMIT pendingChanged();
}

void FullDiskAccessCoordinator::checkOnLaunch()
{
    setGranted(m_environment.probe());
    setPhase(m_isGranted ? Phase::granted() : Phase::denied());
    // The flag is stored as soon as onboarding is pending, so a later launch without the grant
    // only shows denied, with no prompt.
    if (!m_isGranted && !m_settings.settings().hasShownFullDiskAccessPrompt) {
        setPending(Presentation::onboarding);
        m_settings.setHasShownFullDiskAccessPrompt(true);
    }
}

void FullDiskAccessCoordinator::openSystemSettings()
{
    // Cleared first so that an earlier prompt such as onboarding does not stay up. With
    // defaultEnvironment's empty URL list the loop never runs, and the result is always
    // settingsUnavailable.
    setPending(Presentation::none);
    bool opened = false;
    for (const QUrl &url : m_environment.settingsURLs) {
        if (m_environment.openURL(url)) {
            opened = true;
            break;
        }
    }
    if (!opened)
        setPending(Presentation::settingsUnavailable);
    // The baseline is the grant as last probed, not a fresh probe.
    setPhase(Phase::awaitingGrant(m_isGranted));
}

void FullDiskAccessCoordinator::awaitGrant()
{
    setPending(Presentation::none);
    setPhase(Phase::awaitingGrant(m_isGranted));
}

void FullDiskAccessCoordinator::recheck()
{
    // In any other phase, restartPending included, this does nothing, so the restart prompt comes
    // at most once for each entry into awaitingGrant.
    if (m_phase.kind != Phase::Case::awaitingGrant)
        return;
    const bool baseline = m_phase.baselineGranted;
    setGranted(m_environment.probe());
    // Example: awaitingGrant(false) with the probe now true gives restart. awaitingGrant(true)
    // with the probe true keeps the phase and raises no prompt.
    if (!baseline && m_isGranted) {
        setPending(Presentation::restart);
        setPhase(Phase::restartPending());
    }
}

void FullDiskAccessCoordinator::relaunchNow()
{
    // True means the relauncher started and quit was already requested.
    setPending(m_environment.relaunch() ? Presentation::none : Presentation::relaunchFailed);
}

void FullDiskAccessCoordinator::probeNow()
{
    setGranted(m_environment.probe());
}

void FullDiskAccessCoordinator::setPhase(Phase phase)
{
    if (phase == m_phase)
        return;
    m_phase = phase;
    Q_EMIT phaseChanged();
}

void FullDiskAccessCoordinator::setGranted(bool granted)
{
    if (granted == m_isGranted)
        return;
    m_isGranted = granted;
    Q_EMIT isGrantedChanged();
}

QStringList relaunchArguments(qint64 pid, const QString &programPath)
{
    // The "sh" becomes $0, so the pid is $1 and the path is $2. For pid 4242 and /opt/app: /bin/sh
    // -c script sh 4242 /opt/app.
    return {QStringLiteral("/bin/sh"), QStringLiteral("-c"), kRelaunchScript,
            QStringLiteral("sh"),      QString::number(pid), programPath};
}

bool relaunchApplication(ProcessLauncher &launcher, qint64 pid, const QString &programPath,
                         const std::function<void()> &quit)
{
    const QStringList arguments = relaunchArguments(pid, programPath);
    try {
        // The first element is the program and the rest are its arguments.
        launcher.startDetached(arguments.first(), arguments.mid(1));
    } catch (const ProcessLaunchError &) {
        return false;
    }
    // Quit only after the detached start succeeded. The script polls kill -0 every 0.1 s, so the
    // new instance starts only once this process has exited.
    quit();
    return true;
}
