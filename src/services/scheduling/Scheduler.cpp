#include "services/scheduling/Scheduler.h"

#include <coroutine>

namespace {

struct SleepAwaiter {
    Scheduler &scheduler;
    std::chrono::milliseconds delay;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting)
    {
        scheduler.schedule(delay, [waiting] { waiting.resume(); });
    }
    void await_resume() const noexcept { }
};

}  // namespace

QCoro::Task<> Scheduler::sleep(std::chrono::milliseconds delay)
{
    co_await SleepAwaiter {*this, delay};
}
