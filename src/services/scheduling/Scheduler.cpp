#include "services/scheduling/Scheduler.h"

#include <coroutine>
#include <memory>
#include <utility>

namespace {

// Resumes the sleeper when the delay runs out or the stop comes, whichever is
// first; the other then finds nobody waiting.
struct SleepAwaiter {
    struct Sleeper {
        std::coroutine_handle<> waiting;
        void wake()
        {
            if (waiting)
                std::exchange(waiting, {}).resume();
        }
    };
    struct OnStop {
        SleepAwaiter *awaiter;
        void operator()() const
        {
            // Ending the sleep ends the awaiter and this callback with it.
            const std::shared_ptr<Sleeper> sleeper = awaiter->sleeper;
            awaiter->scheduler.cancel(awaiter->token);
            sleeper->wake();
        }
    };

    Scheduler &scheduler;
    std::chrono::milliseconds delay;
    std::stop_token stop;
    std::shared_ptr<Sleeper> sleeper = std::make_shared<Sleeper>();
    Scheduler::Token token = 0;
    // Set once suspended (the awaiter may be copied only before that).
    std::shared_ptr<std::stop_callback<OnStop>> onStop;

    bool await_ready() const noexcept { return stop.stop_requested(); }
    void await_suspend(std::coroutine_handle<> waiting)
    {
        sleeper->waiting = waiting;
        token = scheduler.schedule(delay, [sleeper = sleeper] { sleeper->wake(); });
        onStop = std::make_shared<std::stop_callback<OnStop>>(stop, OnStop {this});
    }
    void await_resume() noexcept { onStop.reset(); }
};

}  // namespace

QCoro::Task<> Scheduler::sleep(std::chrono::milliseconds delay, std::stop_token stop)
{
    // Named, not a braced temporary: g++ 12 destroys one inside co_await twice.
    SleepAwaiter awaiter {*this, delay, std::move(stop)};
    co_await awaiter;
}
