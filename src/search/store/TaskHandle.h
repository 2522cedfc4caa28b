#pragma once

#include <QCoroTask>

#include <optional>
#include <stop_token>
#include <utility>

// A coroutine kept in a field and replaced by the next request of its kind.
// Replacing or destroying the handle asks the running coroutine to stop; the
// coroutine checks its stop token after every co_await and ends there, so a
// replaced task never writes over the work of its successor. GUI thread.
class TaskHandle {
public:
    TaskHandle() = default;
    // Also asks the current task (and every later one) to stop once `owner`
    // is stopped: the task's owner has ended.
    explicit TaskHandle(std::stop_token owner)
        : m_owner(std::move(owner))
    {
        m_onOwnerStop.emplace(m_owner, StopCurrent {this});
    }
    ~TaskHandle()
    {
        m_onOwnerStop.reset();
        m_stop.request_stop();
    }
    TaskHandle(const TaskHandle &) = delete;
    TaskHandle &operator=(const TaskHandle &) = delete;

    // Stops the current task and starts `start(stopToken)`, a function that
    // returns the new coroutine's QCoro::Task<>.
    template<typename Start>
    void replace(Start &&start)
    {
        m_stop.request_stop();
        m_stop = std::stop_source();
        if (m_owner.stop_requested())
            m_stop.request_stop();
        // A QCoro task runs on after its Task object is gone, so dropping the
        // old one here does not cut the old coroutine off mid-step.
        m_task.emplace(std::forward<Start>(start)(m_stop.get_token()));
    }

private:
    struct StopCurrent {
        TaskHandle *handle;
        void operator()() const
        {
            // The copy keeps the stop state alive: what the stop resumes may
            // end the task, its handle and this callback before it returns.
            std::stop_source stop = handle->m_stop;
            stop.request_stop();
        }
    };

    std::stop_source m_stop {std::nostopstate};
    std::optional<QCoro::Task<>> m_task;
    std::stop_token m_owner;
    std::optional<std::stop_callback<StopCurrent>> m_onOwnerStop;
};
