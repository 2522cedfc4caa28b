#include "services/keys/KeyEventMonitor.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>

#include <utility>

KeyEventMonitor::KeyEventMonitor(HostWindow hostWindow, Handler handler, QObject *parent)
    : QObject(parent)
    , m_hostWindow(std::move(hostWindow))
    , m_handler(std::move(handler))
{ }

void KeyEventMonitor::setHandler(Handler handler)
{
    m_handler = std::move(handler);
}

void KeyEventMonitor::install()
{
    if (m_installed)
        return;
    QCoreApplication::instance()->installEventFilter(this);
    m_installed = true;
}

void KeyEventMonitor::uninstall()
{
    if (!m_installed)
        return;
    QCoreApplication::instance()->removeEventFilter(this);
    m_installed = false;
}

bool KeyEventMonitor::eventFilter(QObject *watched, QEvent *event)
{
    // A press reaches the application filter once at its window and again at
    // each widget it is forwarded to; only the first counts.
    if (event->type() != QEvent::KeyPress || !watched->isWindowType() || !m_handler)
        return false;
    QWindow *host = m_hostWindow ? m_hostWindow() : nullptr;
    if (!host || static_cast<QWindow *>(watched) != host)
        return false;
    return m_handler(*static_cast<QKeyEvent *>(event)) == Disposition::consume;
}
