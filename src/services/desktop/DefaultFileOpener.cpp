#include "services/desktop/DefaultFileOpener.h"

#include "platform/desktop/ApplicationRegistry.h"
#include "platform/desktop/Desktop.h"
#include "platform/files/FileOps.h"
#include "platform/files/NativeName.h"

DefaultFileOpener::DefaultFileOpener(Desktop &desktop, const ApplicationRegistry &applications)
    : m_desktop(desktop)
    , m_applications(applications)
{ }

std::optional<FileOpenFailure> DefaultFileOpener::open(const QString &path)
{
    // Its stand-in characters name no file: an application would be handed
    // another name, or none.
    if (NativeName::isUndecodable(path))
        return FileOpenFailure::undecodableName();
    if (isDanglingLink(path))
        return FileOpenFailure::danglingLink();
    if (!m_applications.defaultApplication(path) || !m_desktop.open(path))
        return FileOpenFailure::noApplication();
    return std::nullopt;
}
