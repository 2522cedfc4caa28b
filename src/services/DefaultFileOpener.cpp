/*
 * Opens a path by handing it to the desktop given at construction.
 */
#include "services/DefaultFileOpener.h"

#include "platform/Desktop.h"

DefaultFileOpener::DefaultFileOpener(Desktop &desktop)
    : m_desktop(desktop)
{ }

void DefaultFileOpener::open(const QString &path)
{
    m_desktop.open(path);
}
