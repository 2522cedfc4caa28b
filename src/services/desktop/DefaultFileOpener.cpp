#include "services/desktop/DefaultFileOpener.h"

#include "platform/desktop/ApplicationRegistry.h"
#include "platform/desktop/Desktop.h"
#include "platform/files/FileOps.h"
#include "platform/files/NativeName.h"

DefaultFileOpener::DefaultFileOpener(Desktop &desktop, const ApplicationRegistry &applications)
    : m_desktop(desktop)
    , m_applications(applications)
{ }

namespace {

// Why `path` is not handed on at all, if it is not.
std::optional<FileOpenFailure> refusal(const QString &path, const ApplicationRegistry &applications)
{
    // Its stand-in characters name no file: an application would be handed
    // another name, or none.
    if (NativeName::isUndecodable(path))
        return FileOpenFailure::undecodableName();
    if (isDanglingLink(path))
        return FileOpenFailure::danglingLink();
    if (!applications.defaultApplication(path))
        return FileOpenFailure::noApplication();
    return std::nullopt;
}

}  // namespace

void DefaultFileOpener::open(const QString &path, NotOpened notOpened)
{
    if (const std::optional<FileOpenFailure> refused = refusal(path, m_applications)) {
        notOpened(*refused);
        return;
    }
    m_desktop.open(
        path, [notOpened = std::move(notOpened)] { notOpened(FileOpenFailure::noApplication()); });
}
