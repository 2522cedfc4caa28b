/*
 * Backs each scheduled action with its own single-shot QTimer, found by token in m_timers until it
 * fires or is cancelled.
 */
#include "services/scheduling/QtScheduler.h"

#include <QTimer>

QtScheduler::QtScheduler(QObject *parent)
    : QObject(parent)
{ }

QtScheduler::~QtScheduler() = default;

Scheduler::Token QtScheduler::schedule(std::chrono::milliseconds delay,
                                       std::function<void()> action)
{
    const Token token = m_nextToken++;
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, [this, token, action = std::move(action)] {
        // Removed before the action runs, so a cancel of this token from inside it finds nothing;
        // deleteLater because the timer is still emitting.
        if (QTimer *done = m_timers.take(token))
            done->deleteLater();
        action();
    });
    m_timers.insert(token, timer);
    timer->start(delay);
    return token;
}

void QtScheduler::cancel(Token token)
{
    if (QTimer *timer = m_timers.take(token)) {
        timer->stop();
        timer->deleteLater();
    }
}
