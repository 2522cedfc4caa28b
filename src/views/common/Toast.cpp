#include "views/common/Toast.h"

#include "services/scheduling/Scheduler.h"
#include "views/common/Style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

Toast::Toast(Scheduler &scheduler, QWidget *parent, std::chrono::milliseconds duration)
    : QFrame(parent)
    , m_scheduler(scheduler)
    , m_duration(duration)
    , m_label(new QLabel(this))
{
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
    show();
    raise();
    cancelTimer();
    // The scheduler may run the action after this toast is gone.
    const QPointer<Toast> self(this);
    m_timer = m_scheduler.schedule(m_duration, [self] {
        if (!self)
            return;
        self->m_timer = 0;
        self->hide();
        Q_EMIT self->expired();
    });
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
