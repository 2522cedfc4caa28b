#include "services/desktop/DefaultFileOpener.h"

#include "platform/desktop/ApplicationRegistry.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/ProcessLauncher.h"
#include "platform/files/FileOps.h"
#include "platform/files/NativeName.h"
#include "services/desktop/LaunchFailureText.h"
#include "services/logging/Log.h"

namespace {

void tellNotStarted(const ProcessLaunchError &error, const FileOpener::NotOpened &notOpened)
{
    ML_LOG(LogCategory::ui, QStringLiteral("Open failed: ") + QString::fromUtf8(error.what()),
           LogLevel::warn);
    notOpened(FileOpenFailure::cannotStart(launchFailureText(error)));
}

// Starts `application` on `path` as Open With does; what stops it is told.
void startOn(ApplicationRegistry &applications, const QString &path,
             const DesktopApplication &application, const FileOpener::NotOpened &notOpened)
{
    ML_LOG(LogCategory::ui,
           QStringLiteral("The desktop did not open \"%1\"; starting %2 (%3)")
               .arg(path, application.name, application.id),
           LogLevel::info);
    try {
        applications.open(path, application);
    } catch (const ProcessLaunchError &error) {
        tellNotStarted(error, notOpened);
    }
}

// The desktop's opener failed on `path`. An application that had the file
// has spoken for itself, so only a cause the opener told nobody is told:
// the default application runs in a terminal and there is none, which
// xdg-open says on its standard error alone. Nothing is started: the
// registry's own start would meet the same want.
void explainOpenerFailure(const ApplicationRegistry &applications, const QString &path,
                          const DesktopApplication &application, int status,
                          const FileOpener::NotOpened &notOpened)
{
    const std::optional<ProcessLaunchError> missing = applications.missingTerminal(application);
    if (!missing)
        return;
    ML_LOG(LogCategory::ui,
           QStringLiteral("The desktop's opener ended with status %1 on \"%2\"")
               .arg(QString::number(status), path),
           LogLevel::info);
    tellNotStarted(*missing, notOpened);
}

}  // namespace

DefaultFileOpener::DefaultFileOpener(Desktop &desktop, ApplicationRegistry &applications)
    : m_desktop(desktop)
    , m_applications(applications)
{ }

void DefaultFileOpener::open(const QString &path, NotOpened notOpened)
{
    // Its stand-in characters name no file: an application would be handed
    // another name, or none.
    if (NativeName::isUndecodable(path)) {
        notOpened(FileOpenFailure::undecodableName());
        return;
    }
    if (isDanglingLink(path)) {
        notOpened(FileOpenFailure::danglingLink());
        return;
    }
    const std::optional<DesktopApplication> application = m_applications.defaultApplication(path);
    if (!application) {
        notOpened(FileOpenFailure::noApplication());
        return;
    }
    // The desktop's opener (xdg-open) may be missing, or find no
    // application where the registry has a default: the application Open
    // With marks as the default then opens the file.
    m_desktop.open(path,
                   [applications = &m_applications, path, application = *application,
                    notOpened = std::move(notOpened)](const DesktopOpenFailure &failure) {
                       switch (failure.kind) {
                       case DesktopOpenFailure::Case::notOpened:
                           startOn(*applications, path, application, notOpened);
                           return;
                       case DesktopOpenFailure::Case::openerFailed:
                           explainOpenerFailure(*applications, path, application, failure.status,
                                                notOpened);
                           return;
                       }
                   });
}
