/*
 * Couples a ManualScheduler with a clock. Uptime is the scheduler's time at the last advance or
 * fired action, and it is stored atomically so another thread can read it. now() is a fixed wall
 * time plus that uptime.
 */
#pragma once

#include "model/basics/Clock.h"
#include "services/scheduling/Scheduler.h"
#include "support/ManualScheduler.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <atomic>
#include <chrono>

// The store's scheduler and clock in one: the clock reads the time of the
// scheduler, also from the index's worker thread.
class TestTime final
    : public Scheduler
    , public Clock {
public:
    Token schedule(std::chrono::milliseconds delay, std::function<void()> action) override
    {
        return m_scheduler.schedule(delay, [this, action = std::move(action)] {
            // Sets the uptime before the action runs, so the action reads the time at which it
            // fired.
            m_uptime = m_scheduler.now();
            action();
        });
    }
    void cancel(Token token) override { m_scheduler.cancel(token); }

    QDateTime now() const override
    {
        return QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC)
            .addMSecs(std::chrono::duration_cast<std::chrono::milliseconds>(uptime()).count());
    }
    std::chrono::nanoseconds uptime() const override { return m_uptime.load(); }

    void advance(std::chrono::milliseconds by)
    {
        m_scheduler.advance(by);
        // Updated after advancing as well, even when no action was due.
        m_uptime = m_scheduler.now();
    }
    std::size_t pendingCount() const { return m_scheduler.pendingCount(); }

private:
    ManualScheduler m_scheduler;
    std::atomic<std::chrono::nanoseconds> m_uptime {std::chrono::nanoseconds(0)};
};
