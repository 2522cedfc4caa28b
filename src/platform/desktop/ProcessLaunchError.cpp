/*
 * Gives ProcessLaunchError its behaviour: the constructor builds the log text once, and fromCode
 * sorts an exec errno into a case.
 */
#include "platform/desktop/ProcessLauncher.h"

#include <cerrno>
#include <utility>

namespace {

const char *caseName(ProcessLaunchError::Case kind)
{
    switch (kind) {
    case ProcessLaunchError::Case::programNotFound:
        return "program not found";
    case ProcessLaunchError::Case::notPermitted:
        return "not permitted";
    case ProcessLaunchError::Case::notAProgram:
        return "not a program";
    case ProcessLaunchError::Case::interpreterNotFound:
        return "interpreter not found";
    case ProcessLaunchError::Case::terminalNotFound:
        return "terminal not found";
    case ProcessLaunchError::Case::folderNotFound:
        return "folder not found";
    case ProcessLaunchError::Case::undecodableName:
        return "undecodable name";
    case ProcessLaunchError::Case::unusableCommandLine:
        return "unusable command line";
    case ProcessLaunchError::Case::other:
        break;
    }
    // Reached for other and for any value outside the enum.
    return "other";
}

}  // namespace

ProcessLaunchError::ProcessLaunchError(QString program, Case kind, int code, QString detail)
    : m_program(std::move(program))
    , m_case(kind)
    , m_code(code)
    , m_detail(std::move(detail))
{
    // Built once and stored as UTF-8, so what() returns a pointer that lives as long as the error.
    // Program "foo" with kind other, code 0 and no detail reads just "foo: other".
    QString what = m_program + QStringLiteral(": ") + QLatin1String(caseName(m_case));
    if (m_code != 0)
        what += QStringLiteral(" (errno %1)").arg(m_code);
    if (!m_detail.isEmpty())
        what += QStringLiteral(": ") + m_detail;
    m_what = what.toUtf8();
}

ProcessLaunchError ProcessLaunchError::fromCode(QString program, int code, QString detail)
{
    // Codes not listed below stay other, but the code itself is still kept for code() and the log
    // text.
    Case kind = Case::other;
    switch (code) {
    case ENOENT:
    // A path part that is not a folder also means nothing is at that path.
    case ENOTDIR:
        kind = Case::programNotFound;
        break;
    case EACCES:
    case EPERM:
        kind = Case::notPermitted;
        break;
    case ENOEXEC:
    case EISDIR:
        kind = Case::notAProgram;
        break;
    default:
        break;
    }
    return ProcessLaunchError(std::move(program), kind, code, std::move(detail));
}
