#pragma once

#include <QObject>
#include <QString>

#include <condition_variable>
#include <coroutine>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

// One worker thread that runs closures one at a time, in the order they were
// handed in: what an object that is not thread-safe (the search index, the
// index database connection) needs so that coroutines on the GUI thread can
// hand it work without blocking.
//
// The awaiting coroutine resumes on the thread that created the executor
// (through its event loop), never on the worker; an exception thrown by the
// closure is rethrown there. Create, await and destroy the executor on one
// thread. Destroying it runs the closures already handed in, then ends the
// worker; their coroutines still resume afterwards, so they must not touch
// the executor after their co_await.
//
// g++ 12 destroys a lambda or a braced temporary written inside a co_await
// operand twice (`co_await executor.run([list] { ... })` frees `list` one
// time too many), so name the job first and await it moved:
//
//   auto search = executor.run([index, q] { return index->search(q, 24); });
//   QList<SearchHit> hits = co_await std::move(search);
class SerialExecutor {
public:
    explicit SerialExecutor(const QString &name);
    ~SerialExecutor();
    SerialExecutor(const SerialExecutor &) = delete;
    SerialExecutor &operator=(const SerialExecutor &) = delete;

    template<typename Work>
    class Job;

    // Runs `work` on the worker once everything handed in before has run.
    // The returned awaitable hands `work`'s result back; await it once.
    template<typename Work>
    Job<std::decay_t<Work>> run(Work &&work)
    {
        return Job<std::decay_t<Work>>(*this, std::forward<Work>(work));
    }

    template<typename Work>
    class Job {
    public:
        using Result = std::invoke_result_t<Work &>;

        Job(SerialExecutor &executor, Work work)
            : m_executor(&executor)
            , m_work(std::move(work))
        { }
        // Movable until awaited, never after: the worker writes into it.
        Job(Job &&) = default;
        Job(const Job &) = delete;
        Job &operator=(const Job &) = delete;

        bool await_ready() const noexcept { return false; }

        void await_suspend(std::coroutine_handle<> waiting)
        {
            // The job lives in the suspended coroutine's frame until the
            // resumption, so the worker may write into it.
            m_executor->enqueue([this, waiting, receiver = m_executor->m_receiver] {
                try {
                    if constexpr (std::is_void_v<Result>)
                        m_work();
                    else
                        m_result.emplace(m_work());
                } catch (...) {
                    m_error = std::current_exception();
                }
                resumeOn(receiver, waiting);
            });
        }

        Result await_resume()
        {
            if (m_error)
                std::rethrow_exception(m_error);
            if constexpr (!std::is_void_v<Result>)
                return std::move(*m_result);
        }

    private:
        using Stored = std::conditional_t<std::is_void_v<Result>, bool, Result>;

        SerialExecutor *m_executor;
        Work m_work;
        std::optional<Stored> m_result;
        std::exception_ptr m_error;
    };

private:
    void enqueue(std::function<void()> task);
    void work();
    // Posts the resumption to `receiver`'s thread.
    static void resumeOn(QObject *receiver, std::coroutine_handle<> waiting);

    QObject *m_receiver;  // lives on the creating thread; deleted later, after the worker
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_queue;
    bool m_ending = false;
    std::thread m_worker;
};
