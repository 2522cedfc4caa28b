#pragma once

#include <QDateTime>

#include <chrono>

// The time as the program sees it. Injected everywhere a time is read so that
// tests can fix it (tests/support/ManualClock.h).
class Clock {
public:
    virtual ~Clock() = default;
    // Wall-clock time, UTC.
    virtual QDateTime now() const = 0;
    // Monotonic time since an arbitrary start; for measuring durations.
    virtual std::chrono::nanoseconds uptime() const = 0;
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
    std::chrono::nanoseconds uptime() const override
    {
        return std::chrono::steady_clock::now().time_since_epoch();
    }
};
