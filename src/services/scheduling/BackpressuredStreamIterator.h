#pragma once

#include "model/search/BackpressuredStream.h"

#include "services/scheduling/ThreadResumer.h"

#include <coroutine>
#include <memory>
#include <optional>
#include <stop_token>

// The consuming side of a BackpressuredStream for a coroutine on a thread with
// an event loop (the GUI thread):
//
//   BackpressuredStreamIterator<Batch> batches(stream, stop);
//   while (std::optional<Batch> batch = co_await batches.next()) ...
//
// The coroutine suspends instead of blocking; a producer that hands over an
// element resumes it through the event loop of the thread that made the
// iterator, never on the producer's thread. A stop request on `stop` or the
// iterator going away terminates the stream, so producers can never stay
// blocked: a pending next() then ends with none.
//
// Create, await and destroy it on one thread. One next() at a time.
template<typename T>
class BackpressuredStreamIterator {
public:
    explicit BackpressuredStreamIterator(std::shared_ptr<BackpressuredStream<T>> stream,
                                         std::stop_token stop = {})
        : m_stream(std::move(stream))
        , m_handoff(std::make_shared<Handoff>())
    {
        if (stop.stop_possible())
            m_onStop.emplace(std::move(stop), Terminate {m_stream});
    }

    ~BackpressuredStreamIterator()
    {
        m_onStop.reset();
        m_handoff->abandoned = true;
        m_stream->terminate();
    }

    BackpressuredStreamIterator(const BackpressuredStreamIterator &) = delete;
    BackpressuredStreamIterator &operator=(const BackpressuredStreamIterator &) = delete;

    class Next {
    public:
        bool await_ready()
        {
            typename BackpressuredStream<T>::Step step
                = m_stream.nextElement([handoff = m_handoff](std::optional<T> element) mutable {
                      Handoff &h = *handoff;
                      h.element = std::move(element);
                      // The closure keeps the resumer alive until it has run.
                      h.resumer.post([handoff = std::move(handoff)] {
                          if (!handoff->abandoned && handoff->waiting)
                              std::exchange(handoff->waiting, {}).resume();
                      });
                  });
            if (step.waiting)
                return false;
            m_ready = std::move(step.element);
            m_wasReady = true;
            return true;
        }

        void await_suspend(std::coroutine_handle<> waiting) { m_handoff->waiting = waiting; }

        std::optional<T> await_resume()
        {
            if (m_wasReady)
                return std::move(m_ready);
            return std::exchange(m_handoff->element, std::nullopt);
        }

    private:
        friend class BackpressuredStreamIterator;
        Next(BackpressuredStream<T> &stream,
             std::shared_ptr<typename BackpressuredStreamIterator::Handoff> handoff)
            : m_stream(stream)
            , m_handoff(std::move(handoff))
        { }

        BackpressuredStream<T> &m_stream;
        std::shared_ptr<typename BackpressuredStreamIterator::Handoff> m_handoff;
        std::optional<T> m_ready;
        bool m_wasReady = false;
    };

    // The next element, or none once the stream has ended (finished and
    // drained, or terminated).
    Next next() { return Next(*m_stream, m_handoff); }

private:
    // What a waiting next() and the producer that resumes it share. Written
    // by the producer before it posts the resumption, read on the consumer's
    // thread after it.
    struct Handoff {
        ThreadResumer resumer;  // made on the consumer's thread
        std::coroutine_handle<> waiting;
        std::optional<T> element;
        bool abandoned = false;  // the iterator is gone; consumer's thread only
    };

    struct Terminate {
        std::shared_ptr<BackpressuredStream<T>> stream;
        void operator()() const { stream->terminate(); }
    };

    std::shared_ptr<BackpressuredStream<T>> m_stream;
    std::shared_ptr<Handoff> m_handoff;
    std::optional<std::stop_callback<Terminate>> m_onStop;
};
