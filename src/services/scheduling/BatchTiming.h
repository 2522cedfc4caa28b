#pragma once

#include <chrono>

// When gathered changes go out as a batch: the first change after a quiet
// spell at once, so a single change is seen without delay; after that at
// most one batch per `latency`, so a storm of changes reaches the owner in a
// few large batches rather than thousands of small ones.
class BatchTiming {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    explicit BatchTiming(std::chrono::nanoseconds latency)
        : m_latency(latency)
    { }

    // The moment changes gathered now are due: at once after a quiet spell,
    // else one latency after the last batch.
    TimePoint dueAt() const { return m_lastBatch + m_latency; }
    void batchDelivered(TimePoint now) { m_lastBatch = now; }

private:
    std::chrono::nanoseconds m_latency;
    TimePoint m_lastBatch = TimePoint::min();  // long before any change
};
