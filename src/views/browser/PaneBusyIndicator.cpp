/*
 * A small indeterminate progress bar floated near a pane's bottom corner while file work runs. It
 * follows the FileOperations running signal, shows only after a scheduled delay, and moves when
 * the pane's floating room changes.
 */
#include "views/browser/PaneBusyIndicator.h"

#include "state/app/AppState.h"
#include "state/app/FileOperations.h"
#include "views/browser/ContentView.h"
#include "views/common/Metrics.h"

#include <QHBoxLayout>
#include <QProgressBar>

PaneBusyIndicator::PaneBusyIndicator(AppState &appState, Scheduler &scheduler, ContentView &pane)
    : QFrame(&pane)
    , m_pane(pane)
    , m_scheduler(scheduler)
{
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    auto *spinner = new QProgressBar(this);
    spinner->setRange(0, 0);  // indeterminate
    spinner->setTextVisible(false);
    spinner->setFixedWidth(64);
    layout->addWidget(spinner);
    setFocusPolicy(Qt::NoFocus);
    // Without focus or mouse events, the overlay leaves clicks and keys to the pane beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    connect(&pane, &ContentView::floatingRoomChanged, this, &PaneBusyIndicator::place);
    FileOperations &operations = appState.fileOperations();
    connect(&operations, &FileOperations::fileWorkRunningChanged, this, &PaneBusyIndicator::follow);
    // Called once with the current state, so work already running when the indicator is built
    // still shows it.
    follow(operations.isFileWorkRunning());
}

PaneBusyIndicator::~PaneBusyIndicator()
{
    // The scheduled callback captures this, so it is cancelled along with the indicator.
    m_scheduler.cancel(m_pending);
}

void PaneBusyIndicator::follow(bool running)
{
    // Any earlier pending show is cancelled first. A stop before kDelay never shows the bar, and a
    // restart begins the delay again.
    m_scheduler.cancel(std::exchange(m_pending, 0));
    if (!running) {
        hide();
        return;
    }
    m_pending = m_scheduler.schedule(kDelay, [this] {
        m_pending = 0;
        place();
        show();
        raise();
    });
}

void PaneBusyIndicator::place()
{
    // Sized first so that width() and height() are current for the move.
    adjustSize();
    move(m_pane.width() - width() - Metrics::paneBarInsetX, m_pane.floatingBottom() - height());
}
