#pragma once

#include <coroutine>
#include <stdexcept>
#include <utility>

// An awaitable that resumes its waiter when the test opens it, on the
// test's thread, with a value or with a failure (std::runtime_error).
// Awaited by value (QCoro copies what it awaits), so it points here.
class Gate {
public:
    struct Opening {
        Gate *gate;
        bool await_ready() const noexcept { return gate->m_open; }
        void await_suspend(std::coroutine_handle<> waiting) { gate->m_waiting = waiting; }
        int await_resume() const
        {
            if (gate->m_fails)
                throw std::runtime_error("the awaited step failed");
            return gate->m_value;
        }
    };

    Opening opening() { return {this}; }
    void open(int value = 0, bool fails = false)
    {
        m_open = true;
        m_value = value;
        m_fails = fails;
        if (m_waiting)
            std::exchange(m_waiting, {}).resume();
    }

private:
    bool m_open = false;
    int m_value = 0;
    bool m_fails = false;
    std::coroutine_handle<> m_waiting;
};
