#include "services/desktop/DefaultFinderHandoff.h"

#include "platform/desktop/Desktop.h"

DefaultFinderHandoff::DefaultFinderHandoff(Desktop &desktop)
    : m_desktop(desktop)
{ }

void DefaultFinderHandoff::reveal(const QString &path)
{
    m_desktop.reveal(path);
}
