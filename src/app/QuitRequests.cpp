#include "app/QuitRequests.h"

#include "app/QuitCoordinator.h"
#include "platform/desktop/TerminationSignals.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QSessionManager>
#include <QWidget>

QuitRequests::QuitRequests(QuitCoordinator &quit, QObject *parent)
    : QObject(parent)
    , m_quit(quit)
{ }

void QuitRequests::watchWindow(QWidget &window)
{
    QGuiApplication::setQuitOnLastWindowClosed(false);
    window.installEventFilter(this);
}

void QuitRequests::watchSignals()
{
    auto *signals = new TerminationSignals(this);
    connect(signals, &TerminationSignals::terminationRequested, this,
            [this] { m_quit.requestQuit(); });
}

void QuitRequests::watchSessionManager(QGuiApplication &application)
{
    connect(&application, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager &) { m_quit.requestFlush(); });
}

bool QuitRequests::eventFilter(QObject *watched, QEvent *event)
{
    // Once the quit has been called it closes the windows itself: those
    // closes go through, or the quit would be cancelled.
    if (event->type() == QEvent::Close && watched->isWidgetType() && !m_quit.hasQuit()) {
        // The window stays until the files are written; the quit then ends
        // the event loop and the program takes the window down.
        event->ignore();
        m_quit.requestQuit();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
