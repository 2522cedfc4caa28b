#include "services/terminals/TerminalService.h"

QString terminalAppDisplayName(TerminalApp app)
{
    switch (app) {
    case TerminalApp::wezterm:
        return QStringLiteral("WezTerm");
    case TerminalApp::iterm2:
        return QStringLiteral("iTerm2");
    case TerminalApp::terminalApp:
        return QStringLiteral("ターミナル");
    case TerminalApp::warp:
        return QStringLiteral("Warp");
    case TerminalApp::ghostty:
        return QStringLiteral("Ghostty");
    }
    return {};
}

TerminalServiceError::TerminalServiceError(Case kind, TerminalApp app)
    : m_case(kind)
    , m_app(app)
    , m_what(errorDescription().toUtf8())
{ }

TerminalServiceError TerminalServiceError::appNotFound(TerminalApp app)
{
    return TerminalServiceError(Case::appNotFound, app);
}

QString TerminalServiceError::errorDescription() const
{
    return terminalAppDisplayName(m_app)
        + QStringLiteral(" が見つかりません。インストールしてください。");
}
