#include "views/browser/PaneBusyIndicator.h"

#include "state/app/AppState.h"
#include "state/app/FileOperations.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QProgressBar>

PaneBusyIndicator::PaneBusyIndicator(AppState &appState, Scheduler &scheduler, QWidget *pane)
    : QFrame(pane)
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
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    pane->installEventFilter(this);
    FileOperations &operations = appState.fileOperations();
    connect(&operations, &FileOperations::fileWorkRunningChanged, this, &PaneBusyIndicator::follow);
    follow(operations.isFileWorkRunning());
}

PaneBusyIndicator::~PaneBusyIndicator()
{
    m_scheduler.cancel(m_pending);
}

void PaneBusyIndicator::follow(bool running)
{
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

bool PaneBusyIndicator::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        place();
    return QFrame::eventFilter(watched, event);
}

void PaneBusyIndicator::place()
{
    adjustSize();
    const QWidget *pane = parentWidget();
    move(pane->width() - width() - 12, pane->height() - height() - 12);
}
