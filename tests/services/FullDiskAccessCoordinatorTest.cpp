/*
 * Tests FullDiskAccessCoordinator, which tracks whether full disk access is granted and which
 * prompt the interface should show. It runs over an Environment of scripted functions: a grant
 * probe, a page opener and a relaunch starter, plus the settings pages to try. The fixture counts
 * each probe, opened page and relaunch, so tests check side effects as well as the resulting phase
 * and pending presentation. The usual flow is checkOnLaunch, then openSystemSettings, then recheck
 * until the grant appears, then relaunchNow; the prompt-shown flag lives in AppSettingsStore,
 * whose save runs through the manual scheduler. A second group tests the relaunch helpers, down to
 * running the generated shell script for real.
 */
#include "services/desktop/FullDiskAccessCoordinator.h"
#include "support/FakePersistenceService.h"
#include "support/LabeledRow.h"
#include "support/ManualScheduler.h"
#include "support/TempTree.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <sys/stat.h>

// Found by argument-dependent lookup, so outside the anonymous namespace.
inline void PrintTo(const FullDiskAccessCoordinator::Phase &phase, std::ostream *out)
{
    *out << "phase " << static_cast<int>(phase.kind) << '/' << phase.baselineGranted;
}

namespace {

using Phase = FullDiskAccessCoordinator::Phase;
using Presentation = FullDiskAccessCoordinator::Presentation;

// The order matters: openSystemSettings tries the pages in this order and stops at the first one
// the opener accepts.
const QUrl kFirstPage("settings:first");
const QUrl kSecondPage("settings:second");
const QUrl kThirdPage("settings:third");

// A coordinator over a scripted world: the grant, which settings pages open
// and whether the relaunch starts are the test's to set.
class FullDiskAccessTest : public testing::Test {
protected:
    // Each lambda reads the fixture's fields when it is called, so a test can change granted,
    // accepted or relaunchStarts midway to change what the coordinator sees next.
    FullDiskAccessCoordinator::Environment environment()
    {
        return {
            [this] {
                ++probes;
                return granted;
            },
            [this](const QUrl &url) {
                tried << url;
                return accepted.contains(url);
            },
            [this] {
                ++relaunches;
                return relaunchStarts;
            },
            {kFirstPage, kSecondPage, kThirdPage},
        };
    }

    bool granted = false;
    int probes = 0;
    QList<QUrl> accepted;
    QList<QUrl> tried;
    int relaunches = 0;
    bool relaunchStarts = true;

    FakePersistenceService persistence;
    ManualScheduler scheduler;
    AppSettingsStore settings {persistence, scheduler};
    // Members are built in declaration order, so settings and the fields the lambdas read through
    // this already exist when the coordinator is built.
    FullDiskAccessCoordinator coordinator {settings, environment()};
};

struct LaunchCase : LabeledRow {
    bool granted;
    bool promptShownBefore;
    Phase phase;
    Presentation pending;
    bool savesSettings;
};

class CheckOnLaunch
    : public FullDiskAccessTest
    , public testing::WithParamInterface<LaunchCase> { };

TEST_P(CheckOnLaunch, PromptsAtMostOncePerSettingsFile)
{
    const LaunchCase &c = GetParam();
    granted = c.granted;
    // The argument is built by an immediately invoked lambda: the current settings with only the
    // prompt flag changed.
    settings.setSettings([&] {
        AppSettings initial = settings.settings();
        initial.hasShownFullDiskAccessPrompt = c.promptShownBefore;
        return initial;
    }());

    coordinator.checkOnLaunch();

    EXPECT_EQ(coordinator.phase(), c.phase);
    EXPECT_EQ(coordinator.pending(), c.pending);
    EXPECT_EQ(coordinator.isGranted(), c.granted);
    // checkOnLaunch sets the flag exactly when it shows onboarding; a flag that is already set
    // stays set.
    EXPECT_EQ(settings.settings().hasShownFullDiskAccessPrompt,
              c.promptShownBefore || c.pending == Presentation::onboarding);
    // Advancing lets any scheduled save of the store run; only the first launch without a grant
    // changes the settings, so only that row saves.
    scheduler.advance(std::chrono::milliseconds {500});
    EXPECT_EQ(persistence.saves.contains("app-settings.json"), c.savesSettings);
}

INSTANTIATE_TEST_SUITE_P(Table, CheckOnLaunch,
                         testing::Values(LaunchCase {"firstLaunchWithoutGrant", false, false,
                                                     Phase::denied(), Presentation::onboarding,
                                                     true},
                                         LaunchCase {"laterLaunchWithoutGrant", false, true,
                                                     Phase::denied(), Presentation::none, false},
                                         LaunchCase {"launchWithGrant", true, false,
                                                     Phase::granted(), Presentation::none, false}),
                         rowName);

TEST_F(FullDiskAccessTest, OpensTheFirstSettingsPageThatIsAccepted)
{
    // kFirstPage is refused and kSecondPage accepted, so kThirdPage is never tried.
    accepted = {kSecondPage, kThirdPage};
    coordinator.setPending(Presentation::onboarding);
    coordinator.openSystemSettings();
    EXPECT_EQ(tried, (QList<QUrl> {kFirstPage, kSecondPage}));
    EXPECT_EQ(coordinator.pending(), Presentation::none);
    EXPECT_EQ(coordinator.phase(), Phase::awaitingGrant(false));
    EXPECT_EQ(probes, 0);  // the baseline is the grant as last probed
}

TEST_F(FullDiskAccessTest, NoPageOpeningStillWaitsForTheGrant)
{
    coordinator.openSystemSettings();
    // With no page accepted, all three pages are tried, and the coordinator still waits so a later
    // recheck can find the grant.
    EXPECT_EQ(tried.size(), 3);
    EXPECT_EQ(coordinator.pending(), Presentation::settingsUnavailable);
    EXPECT_EQ(coordinator.phase(), Phase::awaitingGrant(false));
}

TEST_F(FullDiskAccessTest, TheProgramsEnvironmentHasNoPageToOpen)
{
    // Built without an Environment, it has no page to try and goes straight to
    // settingsUnavailable.
    FullDiskAccessCoordinator linux {settings};
    linux.openSystemSettings();
    EXPECT_EQ(linux.pending(), Presentation::settingsUnavailable);
    EXPECT_EQ(linux.phase(), Phase::awaitingGrant(false));
}

TEST_F(FullDiskAccessTest, GrantAppearingWhileWaitingAsksForARestart)
{
    coordinator.checkOnLaunch();
    coordinator.openSystemSettings();
    // While waiting with baseline false and still no grant, recheck changes nothing.
    coordinator.recheck();
    EXPECT_EQ(coordinator.phase(), Phase::awaitingGrant(false));

    granted = true;
    // The grant turning from the false baseline to true moves the phase to restartPending and asks
    // for the restart prompt.
    coordinator.recheck();
    EXPECT_TRUE(coordinator.isGranted());
    EXPECT_EQ(coordinator.pending(), Presentation::restart);
    EXPECT_EQ(coordinator.phase(), Phase::restartPending());

    const int before = probes;
    coordinator.recheck();  // no longer waiting: no probe
    EXPECT_EQ(probes, before);
}

TEST_F(FullDiskAccessTest, RecheckWithoutWaitingProbesNothing)
{
    coordinator.checkOnLaunch();
    coordinator.setPending(Presentation::none);
    granted = true;
    // checkOnLaunch probed once. In denied nothing is awaited, so recheck does not probe and the
    // new grant goes unseen.
    coordinator.recheck();
    EXPECT_EQ(probes, 1);
    EXPECT_EQ(coordinator.phase(), Phase::denied());
    EXPECT_EQ(coordinator.pending(), Presentation::none);
}

TEST_F(FullDiskAccessTest, GrantedBaselineNeverLeadsToARestart)
{
    granted = true;
    coordinator.checkOnLaunch();
    coordinator.openSystemSettings();
    EXPECT_EQ(coordinator.phase(), Phase::awaitingGrant(true));
    coordinator.setPending(Presentation::none);

    // With baseline true, recheck follows the grant both ways but never asks for a restart,
    // because the grant was already there when the wait began.
    granted = false;
    coordinator.recheck();
    EXPECT_FALSE(coordinator.isGranted());
    granted = true;
    coordinator.recheck();
    EXPECT_TRUE(coordinator.isGranted());
    EXPECT_EQ(coordinator.phase(), Phase::awaitingGrant(true));
    EXPECT_EQ(coordinator.pending(), Presentation::none);
}

TEST_F(FullDiskAccessTest, OpeningAgainStartsANewWaitFromTheCurrentGrant)
{
    coordinator.openSystemSettings();
    granted = true;
    coordinator.recheck();
    ASSERT_EQ(coordinator.phase(), Phase::restartPending());
    // The last probe saw the grant, so the new wait starts with baseline true and can no longer
    // lead to a restart.
    coordinator.openSystemSettings();
    EXPECT_EQ(coordinator.phase(), Phase::awaitingGrant(true));
}

TEST_F(FullDiskAccessTest, RelaunchClearsThePromptOrReportsItsFailure)
{
    coordinator.openSystemSettings();
    granted = true;
    coordinator.recheck();

    // A relaunch that does not start keeps the program running and shows relaunchFailed; a retry
    // that starts clears it. The phase stays restartPending either way.
    relaunchStarts = false;
    coordinator.relaunchNow();
    EXPECT_EQ(coordinator.pending(), Presentation::relaunchFailed);
    relaunchStarts = true;
    coordinator.relaunchNow();
    EXPECT_EQ(coordinator.pending(), Presentation::none);
    EXPECT_EQ(relaunches, 2);
    EXPECT_EQ(coordinator.phase(), Phase::restartPending());
}

TEST_F(FullDiskAccessTest, ObserversHearOnlyRealChanges)
{
    QSignalSpy pending(&coordinator, &FullDiskAccessCoordinator::pendingChanged);
    QSignalSpy phase(&coordinator, &FullDiskAccessCoordinator::phaseChanged);
    QSignalSpy grant(&coordinator, &FullDiskAccessCoordinator::isGrantedChanged);

    // Setting none over none emits nothing, and the second onboarding repeats the first, so only
    // one pendingChanged is emitted.
    coordinator.setPending(Presentation::none);
    EXPECT_EQ(pending.count(), 0);
    coordinator.setPending(Presentation::onboarding);
    coordinator.setPending(Presentation::onboarding);
    EXPECT_EQ(pending.count(), 1);

    coordinator.checkOnLaunch();
    coordinator.checkOnLaunch();
    EXPECT_EQ(phase.count(), 1);  // idle -> denied, then denied again
    EXPECT_EQ(grant.count(), 0);  // false all along

    accepted = {kFirstPage};
    coordinator.openSystemSettings();
    coordinator.openSystemSettings();
    EXPECT_EQ(phase.count(), 2);  // awaitingGrant(false) once
}

TEST_F(FullDiskAccessTest, ProbeNowFollowsTheGrantAndLeavesThePromptsAlone)
{
    coordinator.checkOnLaunch();  // denied, onboarding pending
    QSignalSpy grant(&coordinator, &FullDiskAccessCoordinator::isGrantedChanged);

    granted = true;
    // probeNow updates only isGranted: the phase stays denied and onboarding stays pending.
    coordinator.probeNow();
    EXPECT_TRUE(coordinator.isGranted());
    EXPECT_EQ(coordinator.phase(), Phase::denied());
    EXPECT_EQ(coordinator.pending(), Presentation::onboarding);

    coordinator.probeNow();
    EXPECT_EQ(grant.count(), 1);
    granted = false;
    coordinator.probeNow();
    EXPECT_FALSE(coordinator.isGranted());
    EXPECT_EQ(grant.count(), 2);
    // One probe comes from checkOnLaunch and three from probeNow. The repeated true result emitted
    // no isGrantedChanged.
    EXPECT_EQ(probes, 4);
}

// Records each start as the program followed by its arguments, or throws ProcessLaunchError when
// refuse is set, so tests can make the start fail.
class RecordingLauncher final : public ProcessLauncher {
public:
    void startDetached(const QString &program, const QStringList &arguments,
                       const QString &) override
    {
        if (refuse)
            throw ProcessLaunchError(program, ProcessLaunchError::Case::other);
        started << (QStringList {program} + arguments);
    }
    bool refuse = false;
    QList<QStringList> started;
};

// The path holds a space, both kinds of quote and shell substitution syntax; it has to reach the
// script as data, not as shell text.
const QString kAwkwardPath = "/opt/a b'$(touch x)\"`id`/marrowlight";

TEST(Relaunch, PassesPidAndPathAsPositionalArgumentsOfAFixedScript)
{
    // The script text is fixed, with sh as $0 and the pid and path as $1 and $2. It polls with
    // kill -0 every 0.1 s until the process is gone, then execs the path. Because both values are
    // expanded inside double quotes, the shell never parses the path's quotes or substitutions.
    EXPECT_EQ(relaunchArguments(4242, kAwkwardPath),
              (QStringList {"/bin/sh", "-c",
                            "while kill -0 \"$1\" 2>/dev/null; do sleep 0.1; done; exec \"$2\"",
                            "sh", "4242", kAwkwardPath}));

    RecordingLauncher launcher;
    int quits = 0;
    // After a successful start the helper calls the quit function once, so the running process
    // ends and the script's wait can finish.
    EXPECT_TRUE(relaunchApplication(launcher, 4242, kAwkwardPath, [&quits] { ++quits; }));
    EXPECT_EQ(launcher.started, QList<QStringList> {relaunchArguments(4242, kAwkwardPath)});
    EXPECT_EQ(quits, 1);
}

TEST(Relaunch, RelauncherThatCannotStartKeepsTheProgramRunning)
{
    RecordingLauncher launcher;
    launcher.refuse = true;
    int quits = 0;
    // When the start throws, the helper returns false and never quits.
    EXPECT_FALSE(relaunchApplication(launcher, 4242, kAwkwardPath, [&quits] { ++quits; }));
    EXPECT_EQ(quits, 0);
}

// The script itself, run by the real shell: once the process is gone it
// starts the program at an awkward path, which reports through a pipe.
TEST(Relaunch, ScriptStartsTheProgramAtItsExactPathOnceTheProcessHasEnded)
{
    // The folder name holds a command substitution. The detached script runs with the tree root as
    // its working directory, so if the path were ever evaluated, a file named pwned would appear
    // there.
    TempTree tree {{"a b'$(touch pwned)/", ""}};
    const QString pipe = tree.path("pipe");
    // The FIFO lets the test wait for the program: opening it for reading blocks until the started
    // program opens it to write.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString program = tree.path("a b'$(touch pwned)/marrowlight");
    tree.addFile("a b'$(touch pwned)/marrowlight",
                 QString("#!/bin/sh\necho started > '%1'\n").arg(pipe).toUtf8());
    // Owner read and execute are enough for the shell to run the file.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner);

    // The process is started and waited for, so the pid handed to the script belongs to a process
    // that has already ended.
    QProcess finished;
    finished.start("/bin/true");
    ASSERT_TRUE(finished.waitForStarted());
    const qint64 pid = finished.processId();
    ASSERT_TRUE(finished.waitForFinished());

    const QStringList arguments = relaunchArguments(pid, program);
    // Runs the script for real through the platform launcher, with the program split from its
    // arguments and the tree root as the working directory.
    makeProcessLauncher()->startDetached(arguments.first(), arguments.mid(1), tree.root());
    QFile reader(pipe);
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    EXPECT_EQ(reader.readAll(), "started\n");
    EXPECT_FALSE(tree.exists("pwned"));
}

}  // namespace
