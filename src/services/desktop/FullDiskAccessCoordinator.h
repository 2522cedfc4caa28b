#pragma once

#include "platform/desktop/ProcessLauncher.h"
#include "services/stores/AppSettingsStore.h"

#include <QList>
#include <QObject>
#include <QUrl>

#include <functional>

// Decides when to ask the user for Full Disk Access, opens the settings page
// for it, notices the grant when the user comes back and offers a relaunch.
// It holds the state; the application shows the prompts that `pending`
// names. GUI thread only.
//
// Linux has no such grant: the probe checks that the home folder and the
// document folders in it can be listed (see privacyProbe), and there is no
// settings page to open.
class FullDiskAccessCoordinator final : public QObject {
    Q_OBJECT
public:
    struct Phase {
        enum class Case { idle, awaitingGrant, granted, denied, restartPending };

        static Phase idle() { return {Case::idle}; }
        // The settings page was opened while the grant was (not) there.
        static Phase awaitingGrant(bool baselineGranted)
        {
            return {Case::awaitingGrant, baselineGranted};
        }
        static Phase granted() { return {Case::granted}; }
        static Phase denied() { return {Case::denied}; }
        static Phase restartPending() { return {Case::restartPending}; }

        Case kind = Case::idle;
        bool baselineGranted = false;  // meaningful for awaitingGrant only

        friend bool operator==(const Phase &a, const Phase &b)
        {
            return a.kind == b.kind
                && (a.kind != Case::awaitingGrant || a.baselineGranted == b.baselineGranted);
        }
    };

    // The prompt the application is to show now.
    enum class Presentation { none, onboarding, restart, settingsUnavailable, relaunchFailed };

    // What the coordinator does to the world, fixed at construction.
    struct Environment {
        std::function<bool()> probe;  // whether the grant is there
        std::function<bool(const QUrl &)> openURL;  // true when the URL was accepted
        std::function<bool()> relaunch;  // starts the relauncher and quits; false when it could not
        QList<QUrl> settingsURLs;  // the settings pages to try, in order
    };

    // The program's environment: the probe of the home folders, the
    // desktop's URL opener, a relaunch of this program, and no settings page.
    static Environment defaultEnvironment();

    explicit FullDiskAccessCoordinator(AppSettingsStore &settings,
                                       Environment environment = defaultEnvironment(),
                                       QObject *parent = nullptr);

    const Phase &phase() const { return m_phase; }
    Presentation pending() const { return m_pending; }
    bool isGranted() const { return m_isGranted; }
    void setPending(Presentation pending);

    // The test at start-up: granted or denied; the onboarding prompt only
    // when it was never shown for this settings file.
    void checkOnLaunch();
    // Tries the settings pages in order and waits for the grant, with the
    // current grant as the baseline; settingsUnavailable when none opened.
    void openSystemSettings();
    // Waits for the grant without opening anything, with the current grant
    // as the baseline, and clears the pending prompt: the user mends the
    // folders' permissions themselves.
    void awaitGrant();
    // While waiting: probes again, and asks for a restart when the grant
    // appeared (not when it was already there at the baseline).
    void recheck();
    // Relaunches the program; relaunchFailed when it could not.
    void relaunchNow();
    // Probes again and shows the answer in isGranted, whatever the phase;
    // neither the phase nor the pending prompt changes (the privacy settings
    // do this each time they are shown).
    void probeNow();

Q_SIGNALS:
    // Each fires only when its value really changes.
    void phaseChanged();
    void pendingChanged();
    void isGrantedChanged();

private:
    void setPhase(Phase phase);
    void setGranted(bool granted);

    AppSettingsStore &m_settings;
    Environment m_environment;
    Phase m_phase;
    Presentation m_pending = Presentation::none;
    bool m_isGranted = false;
};

// The relauncher: a fixed script for /bin/sh that waits until the process
// `pid` has exited, then starts `programPath`. Both reach the script as
// positional arguments ($1, $2), never as part of its text.
QStringList relaunchArguments(qint64 pid, const QString &programPath);

// Starts the relauncher for this process and then asks the application to
// quit through `quit` (its normal quit sequence saves everything). False,
// without quitting, when the relauncher cannot be started.
bool relaunchApplication(ProcessLauncher &launcher, qint64 pid, const QString &programPath,
                         const std::function<void()> &quit);
