/*
 * Launches terminal programs in a folder and then brings their window forward. open sends WezTerm
 * through its own command-line program and every other application through openOther. For WezTerm,
 * that means a tab of the running instance, falling back to a new window, or a new window
 * directly. openOther starts the first installed program of the application with the folder
 * argument that program takes. Each launch is detached, with the folder as working directory, and
 * is followed by activate. activate schedules the finder to raise the window and records the token
 * in a shared set, so the destructor can cancel it and the callback can remove it once run.
 */
#include "services/terminals/DefaultTerminalService.h"

#include <QDir>
#include <QFileInfo>

#include <array>

namespace {

// How a terminal program is told its starting folder besides the working
// directory.
enum class FolderOption { none, workingDirectoryEquals, workdir };

// One known program: matched against the file name of a found executable, with the way it is given
// a folder.
struct TerminalProgram {
    const char *name;
    FolderOption option;
};

// Searched in order by folderOptionOf; a name missing here gets FolderOption::none.
constexpr std::array kKnownPrograms {
    TerminalProgram {"gnome-terminal", FolderOption::workingDirectoryEquals},
    TerminalProgram {"konsole", FolderOption::workdir},
    TerminalProgram {"xfce4-terminal", FolderOption::workingDirectoryEquals},
    TerminalProgram {"xterm", FolderOption::none},
    TerminalProgram {"ghostty", FolderOption::workingDirectoryEquals},
    TerminalProgram {"warp-terminal", FolderOption::none},
};

const QString kDesktopTerminal = QStringLiteral("x-terminal-emulator");
const QString kWezTerm = QStringLiteral("wezterm");
// The name the kernel gives WezTerm's window process.
const QString kWezTermGui = QStringLiteral("wezterm-gui");

// The programs that stand for an application, in order of preference.
QStringList programsOf(TerminalApp app)
{
    // iterm2 has no programs, so openOther throws appNotFound for it and availableApps never lists
    // it.
    switch (app) {
    case TerminalApp::wezterm:
        return {kWezTerm};
    case TerminalApp::iterm2:
        return {};
    case TerminalApp::terminalApp:
        return {kDesktopTerminal, QStringLiteral("gnome-terminal"), QStringLiteral("konsole"),
                QStringLiteral("xfce4-terminal"), QStringLiteral("xterm")};
    case TerminalApp::warp:
        return {QStringLiteral("warp-terminal")};
    case TerminalApp::ghostty:
        return {QStringLiteral("ghostty")};
    }
    // Reached only for a value outside the enumeration.
    return {};
}

// The folder option of a program found at `path`. The desktop's
// x-terminal-emulator is a link to one of the known programs (Debian links
// "gnome-terminal.wrapper"); an unknown one gets only the working directory.
FolderOption folderOptionOf(const QString &path)
{
    // canonicalFilePath follows every link and is empty when the file does not exist; the path as
    // found is then used.
    const QString target = QFileInfo(path).canonicalFilePath();
    // The name is cut at its first dot, so "/usr/bin/xfce4-terminal.wrapper" gives
    // "xfce4-terminal", which takes --working-directory=.
    const QString name
        = QFileInfo(target.isEmpty() ? path : target).fileName().section(QLatin1Char('.'), 0, 0);
    for (const TerminalProgram &program : kKnownPrograms) {
        if (name == QLatin1String(program.name))
            return program.option;
    }
    return FolderOption::none;
}

// Each argument is handed to the program as is, so a folder such as "/home/a b" needs no quoting:
// workdir gives "--workdir" and "/home/a b".
QStringList folderArguments(FolderOption option, const QString &folder)
{
    switch (option) {
    case FolderOption::none:
        return {};
    case FolderOption::workingDirectoryEquals:
        // One argument: the program splits it at the first "=".
        return {QStringLiteral("--working-directory=") + folder};
    case FolderOption::workdir:
        return {QStringLiteral("--workdir"), folder};
    }
    return {};
}

}  // namespace

// The pending set lives on the heap so scheduled callbacks can point at it weakly.
DefaultTerminalService::DefaultTerminalService(ProcessLauncher &launcher, ApplicationFinder &finder,
                                               Scheduler &scheduler, QStringList wezTermCandidates)
    : m_launcher(launcher)
    , m_finder(finder)
    , m_scheduler(scheduler)
    , m_wezTermCandidates(std::move(wezTermCandidates))
    , m_pendingActivations(std::make_shared<std::set<Scheduler::Token>>())
{ }

// Cancels each activation not yet run, so none fires after the service is gone.
DefaultTerminalService::~DefaultTerminalService()
{
    for (Scheduler::Token token : *m_pendingActivations)
        m_scheduler.cancel(token);
}

QStringList DefaultTerminalService::defaultWezTermCandidates()
{
    return {QStringLiteral("/usr/local/bin/wezterm"),
            QDir::homePath() + QLatin1String("/.cargo/bin/wezterm")};
}

QString DefaultTerminalService::loginShellPath()
{
    const QString shell = qEnvironmentVariable("SHELL");
    return shell.isEmpty() ? QStringLiteral("/bin/zsh") : shell;
}

// With running false, folder "/p" and shell "/bin/bash" this gives start --cwd /p -- /bin/bash -l
// -i -c claude; "--" ends WezTerm's own options.
QStringList DefaultTerminalService::claudeCodeArguments(const QString &folder, bool running,
                                                        const QString &shell)
{
    QStringList arguments = running ? QStringList {QStringLiteral("cli"), QStringLiteral("spawn"),
                                                   QStringLiteral("--new-window")}
                                    : QStringList {QStringLiteral("start")};
    arguments << QStringLiteral("--cwd") << folder << QStringLiteral("--") << shell
              << QStringLiteral("-l") << QStringLiteral("-i") << QStringLiteral("-c")
              << QStringLiteral("claude");
    return arguments;
}

void DefaultTerminalService::open(const QString &folder, TerminalApp app, TerminalOpenMode mode)
{
    // The mode is ignored here, and activation follows at once.
    if (app != TerminalApp::wezterm) {
        openOther(folder, app);
        activate(app, std::chrono::milliseconds {0});
        return;
    }
    // A new window takes a moment to appear, so activation waits kWindowActivationDelay.
    if (mode == TerminalOpenMode::newWindow) {
        openWezTermWindow(folder);
        activate(app, kWindowActivationDelay);
        return;
    }
    // Only a launch failure falls back to a window; TerminalServiceError from requireWezTerm, or a
    // failure of the window launch itself, reaches the caller.
    try {
        openWezTermTab(folder);
    } catch (const ProcessLaunchError &) {
        // A tab needs a running WezTerm to talk to; a window does not.
        openWezTermWindow(folder);
    }
    activate(app, std::chrono::milliseconds {0});
}

void DefaultTerminalService::openClaudeCode(const QString &folder)
{
    // Throws before anything is started when WezTerm is not found.
    const QString wezTerm = requireWezTerm();
    m_launcher.startDetached(
        wezTerm, claudeCodeArguments(folder, isWezTermRunning(), loginShellPath()), folder);
    activate(TerminalApp::wezterm, kWindowActivationDelay);
}

QList<TerminalApp> DefaultTerminalService::availableApps() const
{
    QList<TerminalApp> installed;
    // An application counts as installed when any of its programs is on the search path; WezTerm's
    // candidate paths play no part here.
    for (TerminalApp app : allCases<TerminalApp>()) {
        const QStringList programs = programsOf(app);
        if (std::any_of(programs.begin(), programs.end(), [this](const QString &program) {
                return m_finder.findExecutable(program).has_value();
            }))
            installed << app;
    }
    return installed;
}

void DefaultTerminalService::openWezTermWindow(const QString &folder)
{
    const QString wezTerm = requireWezTerm();
    // A running wezterm-gui gets a new window through cli spawn; otherwise start launches a fresh
    // instance.
    const QStringList arguments = isWezTermRunning()
        ? QStringList {QStringLiteral("cli"), QStringLiteral("spawn"),
                       QStringLiteral("--new-window"), QStringLiteral("--cwd"), folder}
        : QStringList {QStringLiteral("start"), QStringLiteral("--cwd"), folder};
    m_launcher.startDetached(wezTerm, arguments, folder);
}

void DefaultTerminalService::openWezTermTab(const QString &folder)
{
    const QString wezTerm = requireWezTerm();
    m_launcher.startDetached(
        wezTerm, {QStringLiteral("cli"), QStringLiteral("spawn"), QStringLiteral("--cwd"), folder},
        folder);
}

QString DefaultTerminalService::requireWezTerm() const
{
    if (std::optional<QString> binary = wezTermBinary())
        return *binary;
    throw TerminalServiceError::appNotFound(TerminalApp::wezterm);
}

// The first candidate that is an executable file wins; only then is the search path asked.
std::optional<QString> DefaultTerminalService::wezTermBinary() const
{
    for (const QString &candidate : m_wezTermCandidates) {
        if (m_finder.isExecutableFile(candidate))
            return candidate;
    }
    return m_finder.findExecutable(kWezTerm);
}

bool DefaultTerminalService::isWezTermRunning() const
{
    return m_finder.isRunning(kWezTermGui);
}

void DefaultTerminalService::openOther(const QString &folder, TerminalApp app)
{
    // The first program found wins, and its folder option comes from its resolved path.
    for (const QString &program : programsOf(app)) {
        if (std::optional<QString> path = m_finder.findExecutable(program)) {
            m_launcher.startDetached(*path, folderArguments(folderOptionOf(*path), folder), folder);
            return;
        }
    }
    throw TerminalServiceError::appNotFound(app);
}

void DefaultTerminalService::activate(TerminalApp app, std::chrono::milliseconds delay)
{
    // For an application without programs, value(0) gives an empty name.
    const QString name = app == TerminalApp::wezterm ? kWezTermGui : programsOf(app).value(0);
    // The finder is the caller's and outlives this service; the service
    // cancels what is still pending when it goes.
    auto token = std::make_shared<Scheduler::Token>(0);
    ApplicationFinder *finder = &m_finder;
    *token = m_scheduler.schedule(
        delay, [finder, name, token, pending = std::weak_ptr(m_pendingActivations)] {
            if (auto set = pending.lock())
                set->erase(*token);
            finder->activate(name);
        });
    // Recorded for the destructor; the callback removes it when it runs.
    m_pendingActivations->insert(*token);
}
