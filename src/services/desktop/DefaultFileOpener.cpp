#include "services/desktop/DefaultFileOpener.h"

#include "platform/desktop/Desktop.h"

DefaultFileOpener::DefaultFileOpener(Desktop &desktop)
    : m_desktop(desktop)
{ }

void DefaultFileOpener::open(const QString &path)
{
    m_desktop.open(path);
}
