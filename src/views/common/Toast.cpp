#include "views/common/Toast.h"

#include "services/scheduling/Scheduler.h"
#include "views/common/ElidedLines.h"
#include "views/common/Metrics.h"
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
constexpr QMargins kInsets {14, 8, 14, 8};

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
    // A name is shown as it is written, never read as markup.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignCenter);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(kInsets);
    layout->addWidget(m_label);
    hide();
}

Toast::~Toast()
{
    cancelTimer();
}

void Toast::showMessage(const QString &text)
{
    m_text = text;
    fit();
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
    return m_text;
}

void Toast::setText(const QString &text)
{
    m_text = text;
    fit();
}

void Toast::setWidthLimit(int width)
{
    if (width == m_widthLimit)
        return;
    m_widthLimit = width;
    fit();
}

void Toast::standIn(const QRect &room)
{
    setWidthLimit(room.width() - 2 * Metrics::toastSideInset);
    move(room.x() + (room.width() - width()) / 2, room.y() + room.height() - height());
}

QStringList Toast::lines() const
{
    return m_label->text().split(QLatin1Char('\n'));
}

void Toast::fit()
{
    QStringList lines = middleElidedLines(
        m_text, m_label->font(), m_widthLimit - kInsets.left() - kInsets.right(), maxLines);
    // A line broken at a space keeps it at its end, where it would only push
    // the centred line aside.
    for (QString &line : lines) {
        while (line.size() > 1 && line.back().isSpace())
            line.chop(1);
    }
    m_label->setText(lines.join(QLatin1Char('\n')));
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
    // A capsule round at its ends while it holds one line; a taller toast
    // keeps those corners, so that its first and last lines stay inside.
    const qreal oneLine = m_label->fontMetrics().height() + kInsets.top() + kInsets.bottom();
    const qreal radius = std::min(capsule.height(), oneLine) / 2;
    QColor fill = palette().color(QPalette::Window);
    fill.setAlphaF(0.94);
    painter.setBrush(fill);
    painter.setPen(QPen(Style::quaternary(palette()), 1));
    painter.drawRoundedRect(capsule, radius, radius);
}
