/*
 * Gives one pane a controller over the shared preview panel, and closes the panel when the pane's
 * window is activated while this controller drives it.
 */
#include "views/browser/PreviewHost.h"

#include "platform/preview/PreviewPanel.h"
#include "services/desktop/QuickLookPreviewController.h"
#include "views/browser/ContentView.h"

#include <QEvent>
#include <QTimer>

PreviewHost::PreviewHost(ContentView &pane, PreviewPanel &panel)
    : QObject(&pane)
    , m_pane(pane)
    , m_panel(panel)
    , m_controller(new QuickLookPreviewController(panel, this))
{
    // Deferred to the next event-loop turn, and dropped if this host is destroyed first.
    QTimer::singleShot(0, this, [this] { m_pane.setPreviewController(m_controller, &m_panel); });
    m_pane.installEventFilter(this);
}

PreviewHost::~PreviewHost() = default;

bool PreviewHost::eventFilter(QObject *watched, QEvent *event)
{
    // A window's activation reaches every visible widget in it, the pane too.
    if (watched == &m_pane && event->type() == QEvent::WindowActivate && m_panel.isVisible()
        && m_panel.controller() == m_controller)
        m_panel.close();
    // Never consumes the event: the pane still receives every event.
    return false;
}
