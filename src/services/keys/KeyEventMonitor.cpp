/*
 * Filters every event of the application and hands a key press to the handler only at its first
 * receiver in the host window. eventFilter asks isFirstReceipt, which accepts a press at the
 * window itself, or at the focus object when the window did not already pass that press on.
 * m_passedOn is the state these two deliveries of one press share.
 */
#include "services/keys/KeyEventMonitor.h"

#include <QCoreApplication>
#include <QGuiApplication>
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
    if (event->type() != QEvent::KeyPress || !m_handler)
        return false;
    auto &press = *static_cast<QKeyEvent *>(event);
    if (!isFirstReceipt(watched, press))
        return false;
    // A consumed press clears the note, since it goes no further; a press passed on at the window
    // is noted so that its delivery to the focus object is not handled again.
    if (m_handler(press) == Disposition::consume) {
        m_passedOn = {};
        return true;
    }
    if (watched->isWindowType())
        m_passedOn = {&press, press.key(), press.timestamp()};
    return false;
}

bool KeyEventMonitor::isFirstReceipt(QObject *watched, const QKeyEvent &event)
{
    // A press reaches the application filter at its window, then at the focus
    // object, then at each parent widget it propagates to.
    QWindow *host = m_hostWindow ? m_hostWindow() : nullptr;
    if (!host)
        return false;
    if (watched->isWindowType())
        return watched == host;
    if (watched != QGuiApplication::focusObject() || QGuiApplication::focusWindow() != host)
        return false;
    // The note is matched by address, key and timestamp together and is cleared either way, so it
    // matches at most the next delivery to the focus object.
    const bool seenAtWindow = m_passedOn.event == &event && m_passedOn.key == event.key()
        && m_passedOn.timestamp == event.timestamp();
    m_passedOn = {};
    return !seenAtWindow;
}
