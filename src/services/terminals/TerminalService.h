#pragma once

#include "model/basics/LocalizedText.h"
#include "model/settings/TerminalApp.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <exception>

// The display name of a terminal application in messages: "WezTerm",
// "iTerm2", the table's name of the system terminal, "Warp", "Ghostty".
LocalizedText terminalAppDisplayName(TerminalApp app);

// A terminal application that is not installed.
class TerminalServiceError : public std::exception {
public:
    enum class Case { appNotFound };

    static TerminalServiceError appNotFound(TerminalApp app);

    Case kind() const { return m_case; }
    TerminalApp app() const { return m_app; }
    // That the application is missing and should be installed.
    LocalizedText errorDescription() const;
    const char *what() const noexcept override { return m_what.constData(); }

private:
    TerminalServiceError(Case kind, TerminalApp app);

    Case m_case;
    TerminalApp m_app;
    QByteArray m_what;
};

// Opens folders in terminal applications. GUI thread only.
class TerminalService {
public:
    virtual ~TerminalService() = default;

    // Opens `folder` in `app`; the mode matters only for WezTerm. Throws
    // TerminalServiceError when the application is not installed and
    // ProcessLaunchError when it cannot be started.
    virtual void open(const QString &folder, TerminalApp app, TerminalOpenMode mode) = 0;
    // Runs the `claude` command-line tool through the user's login shell in a
    // new WezTerm window working in `folder`, whatever terminal the settings
    // name. Throws as open does.
    virtual void openClaudeCode(const QString &folder) = 0;
    // The installed applications, in the order of TerminalApp.
    virtual QList<TerminalApp> availableApps() const = 0;
};
