#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

// Hands elements from producers on ordinary blocking threads to one consumer
// that must not block, holding at most `limit` elements in between: when the
// consumer falls behind, producers block, so memory stays bounded however fast
// they are (with four crawl batches of 2000 entries, a few hundred kilobytes).
//
// Share it through std::shared_ptr (make one with create()); producer and
// consumer each hold a reference. Elements are moved, never copied.
//
// This is the callback form; services/BackpressuredStreamIterator.h lets a
// coroutine on the GUI thread co_await the elements and terminates the stream
// when it is cancelled or goes away, so a producer can never stay blocked.
template<typename T>
class BackpressuredStream {
public:
    // Called exactly once with the next element, or with none at the end, from
    // whichever thread ends the wait (a producer's, or the one that finishes
    // or terminates the stream), after the stream's lock has been released.
    using Waiter = std::function<void(std::optional<T>)>;

    // The outcome of asking for the next element without blocking.
    struct Step {
        bool waiting = false;  // the waiter was kept and will be called later
        std::optional<T> element;  // when not waiting: the element, or none at the end
    };

    explicit BackpressuredStream(qsizetype limit)
        : m_limit(limit)
    {
        Q_ASSERT(limit > 0);
    }

    static std::shared_ptr<BackpressuredStream> create(qsizetype limit)
    {
        return std::make_shared<BackpressuredStream>(limit);
    }

    // Producer side, any thread: hands one element over, blocking while
    // `limit` elements are buffered. After finish() or terminate() the element
    // is dropped and the call returns at once.
    void yield(T element)
    {
        std::unique_lock lock(m_mutex);
        m_condition.wait(lock, [this] { return ended() || qsizetype(m_buffer.size()) < m_limit; });
        if (ended())
            return;
        m_buffer.push_back(std::move(element));
        if (!m_waiter)
            return;
        Waiter waiter = std::exchange(m_waiter, nullptr);
        std::optional<T> first = std::move(m_buffer.front());
        m_buffer.pop_front();
        m_condition.notify_all();
        lock.unlock();
        waiter(std::move(first));
    }

    // Producer side: declares the end. Buffered elements are still delivered
    // first; later yields are dropped. Finishing twice is harmless.
    void finish()
    {
        std::unique_lock lock(m_mutex);
        if (ended())
            return;
        m_finished = true;
        release(lock);
    }

    // Consumer side: the consumer has gone away. Drops the buffered elements,
    // wakes every blocked producer (which drops its element) and ends a
    // pending wait with none. Later calls do nothing.
    void terminate()
    {
        std::unique_lock lock(m_mutex);
        if (m_terminated)
            return;
        m_terminated = true;
        std::deque<T> dropped;  // destroyed after the lock is released
        dropped.swap(m_buffer);
        release(lock);
    }

    // Consumer side: takes the oldest buffered element, or learns of the end;
    // otherwise keeps `waiter` until an element or the end arrives. At most
    // one consumer may wait at a time.
    Step nextElement(Waiter waiter)
    {
        std::unique_lock lock(m_mutex);
        if (!m_buffer.empty()) {
            Step step {false, std::move(m_buffer.front())};
            m_buffer.pop_front();
            m_condition.notify_all();
            return step;
        }
        if (ended())
            return {};
        Q_ASSERT(!m_waiter);
        m_waiter = std::move(waiter);
        return {true, std::nullopt};
    }

    // Producers that do a lot of work per element check this to stop early.
    bool isTerminated() const
    {
        std::lock_guard lock(m_mutex);
        return m_terminated;
    }

    bool isFinished() const
    {
        std::lock_guard lock(m_mutex);
        return m_finished;
    }

private:
    bool ended() const { return m_finished || m_terminated; }

    // Wakes every blocked producer and ends a pending wait with none.
    void release(std::unique_lock<std::mutex> &lock)
    {
        Waiter waiter = std::exchange(m_waiter, nullptr);
        m_condition.notify_all();
        lock.unlock();
        if (waiter)
            waiter(std::nullopt);
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_condition;  // producers wait on it
    const qsizetype m_limit;
    std::deque<T> m_buffer;  // oldest first
    bool m_finished = false;
    bool m_terminated = false;
    Waiter m_waiter;  // the consumer waiting for an element; at most one
};
