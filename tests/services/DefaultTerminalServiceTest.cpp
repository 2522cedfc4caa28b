/*
 * Drives DefaultTerminalService against a launcher that only records, a finder that runs the real
 * search-path lookup over stub scripts in a temporary tree, and a manual scheduler. Each test can
 * then check the exact program, arguments and working directory that would start, and when
 * activation happens. A test installs executable stubs first, then calls open or openClaudeCode,
 * then advances the scheduler to release delayed activations. Launch failures are injected by
 * attempt number through RecordingLauncher::failing. Row tables cover other apps, missing apps,
 * and the wezterm command line for each mode and running state.
 */
#include "services/terminals/DefaultTerminalService.h"

#include "services/language/LanguageEnvironment.h"
#include "support/EnvironmentOverride.h"
#include "support/LabeledRow.h"
#include "support/ManualScheduler.h"
#include "support/TempTree.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// One recorded start. Defaulted equality compares all three fields, so whole launch lists can be
// compared with EXPECT_EQ.
struct Launch {
    QString program;
    QStringList arguments;
    QString workingDirectory;

    friend bool operator==(const Launch &, const Launch &) = default;
};

// Lets gtest print a Launch in failure messages as the program, then the arguments, then the
// folder.
void PrintTo(const Launch &launch, std::ostream *out)
{
    *out << launch.program.toStdString() << ' ';
    PrintTo(launch.arguments, out);
    *out << " in " << launch.workingDirectory.toStdString();
}

// Records what would start; the launches whose numbers are in `failing`
// (counted from 0) throw as a program that cannot start does.
class RecordingLauncher final : public ProcessLauncher {
public:
    void startDetached(const QString &program, const QStringList &arguments,
                       const QString &workingDirectory) override
    {
        // Every call is counted, refused ones too. So failing {0, 1} refuses the first two calls,
        // and attempts == 0 proves that nothing was even tried.
        const int number = attempts++;
        if (failing.contains(number))
            throw ProcessLaunchError(program, ProcessLaunchError::Case::other, 0,
                                     QStringLiteral("attempt %1 refused").arg(number));
        // Only calls that do not throw are recorded.
        launches.append({program, arguments, workingDirectory});
    }

    QList<int> failing;
    int attempts = 0;
    QList<Launch> launches;
};

// The real search-path lookup over the test's own folder of stub programs;
// whether WezTerm runs is the test's to say, and activations are recorded.
class StubFinder final : public ApplicationFinder {
public:
    // Wraps the production finder built over the single bin folder, so lookups see only the stubs
    // this test installed.
    explicit StubFinder(const QString &bin)
        : m_real(makeApplicationFinder({bin}))
    { }

    bool isExecutableFile(const QString &path) const override
    {
        return m_real->isExecutableFile(path);
    }
    std::optional<QString> findExecutable(const QString &name) const override
    {
        return m_real->findExecutable(name);
    }
    bool isRunning(const QString &name) const override
    {
        // Only wezterm-gui can be reported as running, and only while the test sets
        // wezTermRunning.
        return wezTermRunning && name == "wezterm-gui";
    }
    // Records activation requests instead of raising a window; tests read the list after advancing
    // the scheduler.
    void activate(const QString &name) override { activated << name; }

    bool wezTermRunning = false;
    QStringList activated;

private:
    std::unique_ptr<ApplicationFinder> m_real;
};

class TerminalTest : public testing::Test {
protected:
    // An executable stub in bin/ (or another folder of the tree).
    QString install(const QString &relative)
    {
        // The script body never runs, because the launcher only records.
        tree.addFile(relative, "#!/bin/sh\n");
        // The owner read and execute bits are what make the finder accept the stub as an
        // executable file.
        QFile::setPermissions(tree.path(relative), QFile::ReadOwner | QFile::ExeOwner);
        return tree.path(relative);
    }

    // The second folder's name holds a space, a quote and a shell substitution. A launch that
    // quoted or expanded it would no longer equal the plain folder path.
    TempTree tree {{"bin/", ""}, {"a b'$(x)/", ""}};
    const QString folder = tree.path("a b'$(x)");
    RecordingLauncher launcher;
    // Members are built in declaration order, so tree exists before folder, finder and service use
    // its paths.
    StubFinder finder {tree.path("bin")};
    ManualScheduler scheduler;
    // The last argument is a list of candidate paths for the wezterm program. cargo/wezterm exists
    // only in tests that install it, and there it is preferred over bin/.
    DefaultTerminalService service {launcher, finder, scheduler, {tree.path("cargo/wezterm")}};
};

struct OtherAppCase : LabeledRow {
    QStringList installed;  // stubs in bin/
    TerminalApp app;
    // The stub expected to start can differ from the first one installed: with gnome-terminal and
    // xterm both present, gnome-terminal is chosen.
    const char *program;
    QStringList folderArguments;  // "<folder>" stands for the folder
};

class OtherApps
    : public TerminalTest
    , public testing::WithParamInterface<OtherAppCase> { };

// Both modes must produce the same launch, and each open schedules one activation that comes due
// after zero time.
TEST_P(OtherApps, StartTheirProgramInTheFolderWhateverTheMode)
{
    const OtherAppCase &c = GetParam();
    for (const QString &name : c.installed)
        install("bin/" + name);
    QStringList arguments;
    // For example {"--workdir", "<folder>"} becomes {"--workdir", <the folder path>}.
    for (const QString &argument : c.folderArguments)
        arguments << QString(argument).replace("<folder>", folder);
    const Launch expected {tree.path(QString("bin/") + c.program), arguments, folder};

    service.open(folder, c.app, TerminalOpenMode::newWindow);
    service.open(folder, c.app, TerminalOpenMode::newTab);

    EXPECT_EQ(launcher.launches, (QList<Launch> {expected, expected}));
    // Activations are scheduled, not run at once; advancing by zero releases the two that are due
    // now.
    scheduler.advance(std::chrono::milliseconds {0});
    EXPECT_EQ(finder.activated.size(), 2);
}

// Rows that install several stubs show which one is picked first. The xterm and warp rows pass no
// folder argument and rely on the working directory alone.
INSTANTIATE_TEST_SUITE_P(
    Table, OtherApps,
    testing::Values(
        OtherAppCase {"gnomeTerminal",
                      {"gnome-terminal", "xterm"},
                      TerminalApp::terminalApp,
                      "gnome-terminal",
                      {"--working-directory=<folder>"}},
        OtherAppCase {"konsole",
                      {"konsole", "xterm"},
                      TerminalApp::terminalApp,
                      "konsole",
                      {"--workdir", "<folder>"}},
        OtherAppCase {"xfce",
                      {"xfce4-terminal"},
                      TerminalApp::terminalApp,
                      "xfce4-terminal",
                      {"--working-directory=<folder>"}},
        OtherAppCase {
            "xtermOnlyWorkingDirectory", {"xterm"}, TerminalApp::terminalApp, "xterm", {}},
        OtherAppCase {"ghostty",
                      {"ghostty"},
                      TerminalApp::ghostty,
                      "ghostty",
                      {"--working-directory=<folder>"}},
        OtherAppCase {"warp", {"warp-terminal"}, TerminalApp::warp, "warp-terminal", {}}),
    rowName);

// x-terminal-emulator is a symlink whose target's name selects the options. The symlink path
// itself is launched, and it wins even though konsole is also installed.
TEST_F(TerminalTest, DesktopTerminalIsPreferredAndStartedWithItsTargetsOptions)
{
    install("bin/konsole");
    install("libexec/gnome-terminal.wrapper");
    QFile::link(tree.path("libexec/gnome-terminal.wrapper"), tree.path("bin/x-terminal-emulator"));

    service.open(folder, TerminalApp::terminalApp, TerminalOpenMode::newWindow);

    EXPECT_EQ(
        launcher.launches,
        (QList<Launch> {
            {tree.path("bin/x-terminal-emulator"), {"--working-directory=" + folder}, folder}}));
}

// A desktop terminal whose target is not recognised gets no arguments and relies on the working
// directory.
TEST_F(TerminalTest, UnknownDesktopTerminalGetsOnlyTheWorkingDirectory)
{
    install("bin/x-terminal-emulator");
    service.open(folder, TerminalApp::terminalApp, TerminalOpenMode::newWindow);
    EXPECT_EQ(launcher.launches,
              (QList<Launch> {{tree.path("bin/x-terminal-emulator"), {}, folder}}));
}

struct MissingCase : LabeledRow {
    TerminalApp app;
    const char *message;
};

class MissingApps
    : public TerminalTest
    , public testing::WithParamInterface<MissingCase> { };

// Nothing is installed in this fixture, so every app must fail before any launch attempt and leave
// no activation queued.
TEST_P(MissingApps, FailWithTheirNameAndLaunchNothing)
{
    try {
        service.open(folder, GetParam().app, TerminalOpenMode::newTab);
        FAIL() << "no error";
    } catch (const TerminalServiceError &error) {
        EXPECT_EQ(error.kind(), TerminalServiceError::Case::appNotFound);
        // The description is rendered in Japanese so the app's display name can be checked inside
        // the message.
        const LanguageEnvironment japanese(LanguageEnvironment::bundleForLanguage(AppLanguage::ja));
        EXPECT_EQ(japanese.text(error.errorDescription()), QString::fromUtf8(GetParam().message));
    }
    EXPECT_EQ(launcher.attempts, 0);
    scheduler.advance(std::chrono::seconds {1});
    EXPECT_TRUE(finder.activated.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, MissingApps,
    testing::Values(MissingCase {"wezterm", TerminalApp::wezterm,
                                 "「WezTerm」が見つかりません。インストールしてください。"},
                    MissingCase {"iterm2", TerminalApp::iterm2,
                                 "「iTerm2」が見つかりません。インストールしてください。"},
                    MissingCase {"terminal", TerminalApp::terminalApp,
                                 "「ターミナル」が見つかりません。インストールしてください。"},
                    MissingCase {"warp", TerminalApp::warp,
                                 "「Warp」が見つかりません。インストールしてください。"},
                    MissingCase {"ghostty", TerminalApp::ghostty,
                                 "「Ghostty」が見つかりません。インストールしてください。"}),
    rowName);

// TerminalApp::iterm2 fails even when a program of that name is on the search path.
TEST_F(TerminalTest, ITermIsNeverInstalledEvenWithAProgramOfThatName)
{
    install("bin/iterm2");
    EXPECT_THROW(service.open(folder, TerminalApp::iterm2, TerminalOpenMode::newWindow),
                 TerminalServiceError);
}

struct WezTermCase : LabeledRow {
    TerminalOpenMode mode;
    bool running;
    QStringList arguments;  // before the folder
    // Zero means the activation is due at once; otherwise the test checks that nothing is
    // activated one millisecond early.
    std::chrono::milliseconds activationDelay;
};

class WezTermOpens
    : public TerminalTest
    , public testing::WithParamInterface<WezTermCase> { };

TEST_P(WezTermOpens, ThroughItsCommandLineAndActivatesAfterTheDelay)
{
    const WezTermCase &c = GetParam();
    const QString wezterm = install("bin/wezterm");
    finder.wezTermRunning = c.running;

    service.open(folder, TerminalApp::wezterm, c.mode);

    EXPECT_EQ(launcher.launches,
              (QList<Launch> {{wezterm, c.arguments + QStringList {folder}, folder}}));
    if (c.activationDelay.count() > 0) {
        // With a 300 ms delay, nothing is activated at 299 ms and exactly one activation runs at
        // 300 ms.
        scheduler.advance(c.activationDelay - std::chrono::milliseconds {1});
        EXPECT_TRUE(finder.activated.isEmpty());
        scheduler.advance(std::chrono::milliseconds {1});
    } else {
        scheduler.advance(std::chrono::milliseconds {0});
    }
    EXPECT_EQ(finder.activated, QStringList {"wezterm-gui"});
}

// A new window uses start when wezterm is not running and cli spawn --new-window when it is. A tab
// always uses cli spawn and is activated without delay.
INSTANTIATE_TEST_SUITE_P(Table, WezTermOpens,
                         testing::Values(WezTermCase {"windowStartsWezTerm",
                                                      TerminalOpenMode::newWindow,
                                                      false,
                                                      {"start", "--cwd"},
                                                      std::chrono::milliseconds {300}},
                                         WezTermCase {"windowOfTheRunningWezTerm",
                                                      TerminalOpenMode::newWindow,
                                                      true,
                                                      {"cli", "spawn", "--new-window", "--cwd"},
                                                      std::chrono::milliseconds {300}},
                                         WezTermCase {"tabWithoutRunningTest",
                                                      TerminalOpenMode::newTab,
                                                      false,
                                                      {"cli", "spawn", "--cwd"},
                                                      std::chrono::milliseconds {0}}),
                         rowName);

// The first launch, the tab, is refused, so the service retries with start as a new window. This
// fallback window is activated without the 300 ms delay that a requested window gets.
TEST_F(TerminalTest, FailedTabFallsBackToAWindowActivatedWithoutDelay)
{
    const QString wezterm = install("bin/wezterm");
    launcher.failing = {0};

    service.open(folder, TerminalApp::wezterm, TerminalOpenMode::newTab);

    EXPECT_EQ(launcher.launches, (QList<Launch> {{wezterm, {"start", "--cwd", folder}, folder}}));
    scheduler.advance(std::chrono::milliseconds {0});
    EXPECT_EQ(finder.activated, QStringList {"wezterm-gui"});
}

// When both the tab and the window launch fail, the error from the second attempt reaches the
// caller and no activation is scheduled.
TEST_F(TerminalTest, WhenTheWindowFailsTooItsErrorIsReported)
{
    install("bin/wezterm");
    launcher.failing = {0, 1};
    try {
        service.open(folder, TerminalApp::wezterm, TerminalOpenMode::newTab);
        FAIL() << "no error";
    } catch (const ProcessLaunchError &error) {
        EXPECT_EQ(error.detail(), "attempt 1 refused");
    }
    scheduler.advance(std::chrono::seconds {1});
    EXPECT_TRUE(finder.activated.isEmpty());
}

TEST_F(TerminalTest, CandidatePathWinsOverTheSearchPath)
{
    install("bin/wezterm");
    const QString candidate = install("cargo/wezterm");
    service.open(folder, TerminalApp::wezterm, TerminalOpenMode::newWindow);
    ASSERT_EQ(launcher.launches.size(), 1);
    EXPECT_EQ(launcher.launches[0].program, candidate);
}

// availableApps ignores a wezterm found only at a candidate path, yet openClaudeCode still finds
// and launches it.
TEST_F(TerminalTest, WezTermOnlyAtACandidatePathIsNotListedButStillOpens)
{
    install("cargo/wezterm");
    EXPECT_TRUE(service.availableApps().isEmpty());
    service.openClaudeCode(folder);
    EXPECT_EQ(launcher.launches.size(), 1);
}

// Order follows the TerminalApp declaration, not install order. xterm makes terminalApp available,
// and iterm2 stays unlisted though installed.
TEST_F(TerminalTest, AvailableAppsListsTheInstalledInDeclarationOrder)
{
    EXPECT_TRUE(service.availableApps().isEmpty());
    for (const char *name : {"ghostty", "xterm", "warp-terminal", "wezterm", "iterm2"})
        install(QString("bin/") + name);
    EXPECT_EQ(service.availableApps(),
              (QList<TerminalApp> {TerminalApp::wezterm, TerminalApp::terminalApp,
                                   TerminalApp::warp, TerminalApp::ghostty}));
}

TEST(LoginShell, IsTheShellVariableOrZsh)
{
    {
        const EnvironmentOverride shell {{"SHELL", QByteArray("/usr/bin/fish")}};
        EXPECT_EQ(DefaultTerminalService::loginShellPath(), "/usr/bin/fish");
    }
    {
        const EnvironmentOverride shell {{"SHELL", QByteArray("")}};
        // An empty SHELL is treated like an unset one; both give /bin/zsh.
        EXPECT_EQ(DefaultTerminalService::loginShellPath(), "/bin/zsh");
    }
    {
        const EnvironmentOverride shell {{"SHELL", std::nullopt}};
        EXPECT_EQ(DefaultTerminalService::loginShellPath(), "/bin/zsh");
    }
}

// The first call sees wezterm not running and uses start; the second uses cli spawn --new-window.
// Both run claude through the login shell with -l -i -c, and both activations fire together at 300
// ms.
TEST_F(TerminalTest, ClaudeCodeRunsThroughTheLoginShellInANewWezTermWindow)
{
    const QString wezterm = install("bin/wezterm");
    const EnvironmentOverride shell {{"SHELL", QByteArray("/bin/bash")}};

    service.openClaudeCode(folder);
    finder.wezTermRunning = true;
    service.openClaudeCode(folder);

    const QStringList tail {"--cwd", folder, "--", "/bin/bash", "-l", "-i", "-c", "claude"};
    EXPECT_EQ(
        launcher.launches,
        (QList<Launch> {{wezterm, QStringList {"start"} + tail, folder},
                        {wezterm, QStringList {"cli", "spawn", "--new-window"} + tail, folder}}));
    scheduler.advance(std::chrono::milliseconds {299});
    EXPECT_TRUE(finder.activated.isEmpty());
    scheduler.advance(std::chrono::milliseconds {1});
    EXPECT_EQ(finder.activated, (QStringList {"wezterm-gui", "wezterm-gui"}));
}

// openClaudeCode needs wezterm, and an installed gnome-terminal does not stand in for it; the
// error comes before any launch.
TEST_F(TerminalTest, ClaudeCodeWithoutWezTermFailsAndLaunchesNothing)
{
    install("bin/gnome-terminal");
    EXPECT_THROW(service.openClaudeCode(folder), TerminalServiceError);
    EXPECT_EQ(launcher.attempts, 0);
}

// The short-lived service schedules a window activation. Destroying it must withdraw that task
// from the scheduler, so nothing runs later and no task stays pending.
TEST_F(TerminalTest, ActivationsStillPendingDieWithTheService)
{
    install("bin/wezterm");
    {
        DefaultTerminalService shortLived {launcher, finder, scheduler, {}};
        shortLived.open(folder, TerminalApp::wezterm, TerminalOpenMode::newWindow);
    }
    scheduler.advance(std::chrono::seconds {1});
    EXPECT_TRUE(finder.activated.isEmpty());
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

}  // namespace
