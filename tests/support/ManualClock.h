/*
 * A Clock whose wall time and uptime change only when the test calls set or advance.
 */
#pragma once

#include "model/basics/Clock.h"

// A Clock that shows what the test sets.
class ManualClock final : public Clock {
public:
    explicit ManualClock(QDateTime start = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC))
        : m_now(std::move(start))
    { }

    QDateTime now() const override { return m_now; }
    std::chrono::nanoseconds uptime() const override { return m_uptime; }

    // set moves only the wall time. advance moves both by the same amount, so uptime stays the sum
    // of all advances.
    void set(QDateTime now) { m_now = std::move(now); }
    void advance(std::chrono::milliseconds by)
    {
        m_now = m_now.addMSecs(by.count());
        m_uptime += by;
    }

private:
    QDateTime m_now;
    std::chrono::nanoseconds m_uptime {0};
};
