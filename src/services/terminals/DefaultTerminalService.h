#pragma once

#include "platform/desktop/ApplicationFinder.h"
#include "platform/desktop/ProcessLauncher.h"
#include "services/scheduling/Scheduler.h"
#include "services/terminals/TerminalService.h"

#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>
#include <set>

// The terminal launcher on Linux. WezTerm is driven through its own
// command-line program; the other applications are found by their programs
// on the search path ("Terminal" is the desktop's x-terminal-emulator, else
// the first of gnome-terminal, konsole, xfce4-terminal and xterm; iTerm2 does
// not exist here). Every launch passes the folder as the working directory
// and, where the program takes one, as an argument of its own, never inside
// a shell command line.
class DefaultTerminalService final : public TerminalService {
public:
    // `wezTermCandidates` are tried before the search path, in order.
    DefaultTerminalService(ProcessLauncher &launcher, ApplicationFinder &finder,
                           Scheduler &scheduler,
                           QStringList wezTermCandidates = defaultWezTermCandidates());
    ~DefaultTerminalService() override;

    void open(const QString &folder, TerminalApp app, TerminalOpenMode mode) override;
    void openClaudeCode(const QString &folder) override;
    QList<TerminalApp> availableApps() const override;

    // /usr/local/bin/wezterm and ~/.cargo/bin/wezterm (the home folder as it
    // is now).
    static QStringList defaultWezTermCandidates();
    // $SHELL when set and not empty, else "/bin/zsh".
    static QString loginShellPath();
    // WezTerm's arguments for the `claude` hand-off: a new window of the
    // running WezTerm, or a new WezTerm, working in `folder` and running
    // `shell -l -i -c claude`.
    static QStringList claudeCodeArguments(const QString &folder, bool running,
                                           const QString &shell);

    // Activation waits this long after a new WezTerm window.
    static constexpr std::chrono::milliseconds kWindowActivationDelay {300};

private:
    void openWezTermWindow(const QString &folder);
    void openWezTermTab(const QString &folder);
    QString requireWezTerm() const;
    std::optional<QString> wezTermBinary() const;
    bool isWezTermRunning() const;
    void openOther(const QString &folder, TerminalApp app);
    void activate(TerminalApp app, std::chrono::milliseconds delay);

    ProcessLauncher &m_launcher;
    ApplicationFinder &m_finder;
    Scheduler &m_scheduler;
    QStringList m_wezTermCandidates;
    std::shared_ptr<std::set<Scheduler::Token>> m_pendingActivations;
};
