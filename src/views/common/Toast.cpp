#include "views/common/Toast.h"

#include "services/scheduling/Scheduler.h"
#include "views/common/Style.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace {

// One slide in ten frames.
constexpr std::chrono::milliseconds kFrame {20};

}  // namespace

Toast::Toast(Scheduler &scheduler, QWidget *parent, std::chrono::milliseconds duration)
    : QFrame(parent)
    , m_scheduler(scheduler)
    , m_duration(duration)
    , m_label(new QLabel(this))
    , m_fade(new QGraphicsOpacityEffect(this))
{
    m_fade->setOpacity(0);
    setGraphicsEffect(m_fade);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    m_label->setFont(Style::callout());
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 8, 14, 8);
    layout->addWidget(m_label);
    hide();
}

Toast::~Toast()
{
    cancelTimer();
}

void Toast::showMessage(const QString &text)
{
    m_label->setText(text);
    adjustSize();
    cancelTimer();
    if (m_phase == Phase::hidden || m_phase == Phase::leaving) {
        // Comes in from where it is: a toast on its way out turns back.
        m_phase = Phase::entering;
        m_elapsed = std::chrono::milliseconds(qRound(m_presence * slideDuration.count()));
        show();
        raise();
        setPresence(m_presence);
        scheduleNext(kFrame, &Toast::stepIn);
    } else if (m_phase == Phase::entering) {
        scheduleNext(kFrame, &Toast::stepIn);
    } else {
        scheduleNext(std::max(kFrame, m_duration - slideDuration), &Toast::startLeaving);
    }
    m_shownFor = std::chrono::milliseconds(0);
}

void Toast::scheduleNext(std::chrono::milliseconds delay, void (Toast::*step)())
{
    // The scheduler may run the action after this toast is gone.
    const QPointer<Toast> self(this);
    m_timer = m_scheduler.schedule(delay, [self, step] {
        if (!self)
            return;
        self->m_timer = 0;
        (self.data()->*step)();
    });
}

void Toast::stepIn()
{
    m_elapsed += kFrame;
    m_shownFor += kFrame;
    if (m_elapsed < slideDuration) {
        setPresence(double(m_elapsed.count()) / slideDuration.count());
        scheduleNext(kFrame, &Toast::stepIn);
        return;
    }
    m_phase = Phase::resting;
    setPresence(1);
    // Out by the end of the duration, counted from the showing.
    scheduleNext(std::max(std::chrono::milliseconds(0), m_duration - slideDuration - m_shownFor),
                 &Toast::startLeaving);
}

void Toast::startLeaving()
{
    m_phase = Phase::leaving;
    m_elapsed = std::chrono::milliseconds(0);
    stepOut();
}

void Toast::stepOut()
{
    if (m_elapsed < slideDuration) {
        setPresence(1 - double(m_elapsed.count()) / slideDuration.count());
        m_elapsed += kFrame;
        scheduleNext(kFrame, &Toast::stepOut);
        return;
    }
    m_phase = Phase::hidden;
    setPresence(0);
    hide();
    Q_EMIT expired();
}

void Toast::setPresence(qreal presence)
{
    m_presence = presence;
    const qreal eased = QEasingCurve(QEasingCurve::InOutQuad).valueForProgress(presence);
    m_fade->setOpacity(eased);
    m_sliding = true;
    move(m_place + QPoint(0, qRound((1 - eased) * slideDistance)));
    m_sliding = false;
}

void Toast::moveEvent(QMoveEvent *event)
{
    QFrame::moveEvent(event);
    if (!m_sliding) {
        m_place = pos();
        if (m_phase != Phase::hidden && m_phase != Phase::resting)
            setPresence(m_presence);  // keep the slide's offset from the new place
    }
}

QString Toast::text() const
{
    return m_label->text();
}

void Toast::setText(const QString &text)
{
    m_label->setText(text);
    adjustSize();
}

void Toast::dismiss()
{
    cancelTimer();
    m_phase = Phase::hidden;
    setPresence(0);
    hide();
}

void Toast::cancelTimer()
{
    if (m_timer != 0)
        m_scheduler.cancel(m_timer);
    m_timer = 0;
}

void Toast::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = capsule.height() / 2;
    QColor fill = palette().color(QPalette::Window);
    fill.setAlphaF(0.94);
    painter.setBrush(fill);
    painter.setPen(QPen(Style::quaternary(palette()), 1));
    painter.drawRoundedRect(capsule, radius, radius);
}
