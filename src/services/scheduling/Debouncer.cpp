#include "services/scheduling/Debouncer.h"

Debouncer::Debouncer(Scheduler &scheduler)
    : m_scheduler(scheduler)
{ }

Debouncer::~Debouncer()
{
    cancel();
}

void Debouncer::schedule(std::chrono::milliseconds after, std::function<void()> action)
{
    cancel();
    m_token = m_scheduler.schedule(after, [this, action = std::move(action)] {
        // Cleared first, so the action may schedule the next run.
        m_token = 0;
        action();
    });
}

void Debouncer::cancel()
{
    if (m_token != 0)
        m_scheduler.cancel(m_token);
    m_token = 0;
}
