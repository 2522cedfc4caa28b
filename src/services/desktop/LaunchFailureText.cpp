/*
 * Turns a ProcessLaunchError into localized text. reasonKey gives the cases with their own wording
 * a translation id, launchFailureReason words the rest from an errno through ErrorReason, and
 * launchFailureText wraps the program name and the reason in the cannotStart message.
 */
#include "services/desktop/LaunchFailureText.h"

#include "model/operations/ErrorReason.h"

#include <cerrno>

namespace {

// QT_TRID_NOOP only marks the id for extraction and yields the same string. nullptr means the case
// has no wording of its own.
const char *reasonKey(ProcessLaunchError::Case kind)
{
    using Case = ProcessLaunchError::Case;
    switch (kind) {
    case Case::programNotFound:
        return QT_TRID_NOOP("launch.reason.programNotFound");
    case Case::notPermitted:
        return QT_TRID_NOOP("launch.reason.notPermitted");
    case Case::notAProgram:
        return QT_TRID_NOOP("launch.reason.notAProgram");
    case Case::interpreterNotFound:
        return QT_TRID_NOOP("launch.reason.interpreterNotFound");
    case Case::terminalNotFound:
        return QT_TRID_NOOP("launch.reason.terminalNotFound");
    case Case::folderNotFound:
        return QT_TRID_NOOP("launch.reason.folderNotFound");
    case Case::unusableCommandLine:
        return QT_TRID_NOOP("launch.reason.unusableCommandLine");
    // These two fall through to nullptr and are worded from an errno by the caller.
    case Case::undecodableName:
    case Case::other:
        break;
    }
    return nullptr;
}

}  // namespace

LocalizedText launchFailureReason(const ProcessLaunchError &error)
{
    // undecodableName takes EILSEQ, the illegal-byte-sequence code; other takes the error's own
    // code.
    if (const char *key = reasonKey(error.kind()))
        return LocalizedText::fromKey(QString::fromLatin1(key));
    // The same words as a file operation's for the same cause.
    return ErrorReason::of(
        error.kind() == ProcessLaunchError::Case::undecodableName ? EILSEQ : error.code());
}

LocalizedText launchFailureText(const ProcessLaunchError &error)
{
    // The program name is passed as verbatim text, so it is not looked up as a key.
    return LocalizedText::fromKey(
        QStringLiteral(QT_TRID_NOOP("launch.failure.cannotStart")),
        {LocalizedText::verbatimText(error.program()), launchFailureReason(error)});
}
