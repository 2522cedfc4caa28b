#pragma once

#include "services/scheduling/ThreadResumer.h"

#include <condition_variable>
#include <coroutine>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

// One worker thread that runs closures one at a time, in the order they were
// queued: the home of a single-threaded object (the search index, its
// database) that the GUI thread uses without locks. A coroutine on the GUI
// thread awaits a closure's result and resumes on the GUI thread:
//
//   auto search = executor.run([index, query] { return index->search(query, 24); });
//   const QList<SearchHit> hits = co_await std::move(search);
//
// The job is named first because g++ 12 destroys a lambda written inside a
// co_await operand twice, releasing what it captures (a QString, a
// shared_ptr) one time too many.
//
// Closures get values, never `this` of a GUI object: by the time one runs,
// its caller may be gone. Destroying the executor runs what is queued, then
// stops the thread.
class SerialExecutor {
public:
    SerialExecutor();
    ~SerialExecutor();

    SerialExecutor(const SerialExecutor &) = delete;
    SerialExecutor &operator=(const SerialExecutor &) = delete;

    // Any thread: queues `work` behind everything queued before it.
    template<typename Work>
    void post(Work work)
    {
        enqueue(std::make_unique<Job<Work>>(std::move(work)));
    }

    // Awaitable from a coroutine on a thread with an event loop: runs `work`
    // on the worker, then resumes the caller on its own thread with the
    // result. An exception thrown by `work` is thrown at the co_await.
    template<typename Work>
    auto run(Work work)
    {
        return Run<Work>(*this, std::move(work));
    }

    // Whether the caller is the worker thread.
    bool isWorkerThread() const { return std::this_thread::get_id() == m_thread.get_id(); }

private:
    struct AnyJob {
        virtual ~AnyJob() = default;
        virtual void operator()() = 0;
    };

    template<typename Work>
    struct Job final : AnyJob {
        explicit Job(Work w)
            : work(std::move(w))
        { }
        void operator()() override { work(); }
        Work work;
    };

    template<typename Work>
    class Run {
    public:
        using Result = std::invoke_result_t<Work &>;

        Run(SerialExecutor &executor, Work work)
            : m_executor(executor)
            , m_state(std::make_shared<State>(std::move(work)))
        { }

        bool await_ready() const noexcept { return false; }

        void await_suspend(std::coroutine_handle<> waiting)
        {
            m_state->waiting = waiting;
            m_state->resumer.emplace();  // on the awaiting thread
            m_executor.post([state = m_state] {
                try {
                    if constexpr (std::is_void_v<Result>)
                        state->work();
                    else
                        state->result.emplace(state->work());
                } catch (...) {
                    state->error = std::current_exception();
                }
                // The closure keeps the state, and so the resumer, alive.
                state->resumer->post([state] { state->waiting.resume(); });
            });
        }

        Result await_resume()
        {
            if (m_state->error)
                std::rethrow_exception(m_state->error);
            if constexpr (!std::is_void_v<Result>)
                return std::move(*m_state->result);
        }

    private:
        // Written by the worker before it posts the resumption, read on the
        // awaiting thread after it.
        struct State {
            explicit State(Work w)
                : work(std::move(w))
            { }
            Work work;
            std::optional<std::conditional_t<std::is_void_v<Result>, char, Result>> result;
            std::exception_ptr error;
            std::coroutine_handle<> waiting;
            std::optional<ThreadResumer> resumer;
        };

        SerialExecutor &m_executor;
        std::shared_ptr<State> m_state;
    };

    void enqueue(std::unique_ptr<AnyJob> job);
    void work();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::unique_ptr<AnyJob>> m_queue;
    bool m_stopping = false;
    std::thread m_thread;  // last: starts after the queue exists
};
