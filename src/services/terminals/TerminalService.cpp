/*
 * Names each terminal application in messages and builds the error for one that is missing. Brand
 * names are shown verbatim, and the system terminal's name is a translation key. The error fills
 * its what() text once, when it is built, from the localized description.
 */
#include "services/terminals/TerminalService.h"

LocalizedText terminalAppDisplayName(TerminalApp app)
{
    const auto brand
        = [](const char *name) { return LocalizedText::verbatimText(QString::fromLatin1(name)); };
    switch (app) {
    case TerminalApp::wezterm:
        return brand("WezTerm");
    case TerminalApp::iterm2:
        return brand("iTerm2");
    case TerminalApp::terminalApp:
        return LocalizedText::fromKey(QStringLiteral(QT_TRID_NOOP("terminal.app.systemTerminal")));
    case TerminalApp::warp:
        return brand("Warp");
    case TerminalApp::ghostty:
        return brand("Ghostty");
    }
    return {};
}

// m_what is declared after m_app, so errorDescription already sees the application.
TerminalServiceError::TerminalServiceError(Case kind, TerminalApp app)
    : m_case(kind)
    , m_app(app)
    , m_what(errorDescription().describe().toUtf8())
{ }

TerminalServiceError TerminalServiceError::appNotFound(TerminalApp app)
{
    return TerminalServiceError(Case::appNotFound, app);
}

LocalizedText TerminalServiceError::errorDescription() const
{
    return LocalizedText::fromKey(QStringLiteral(QT_TRID_NOOP("terminal.failure.appNotFound")),
                                  {terminalAppDisplayName(m_app)});
}
