#pragma once

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <stop_token>

// Runs work later on the GUI thread. Every delay of the program (debounces,
// search pauses, checkpoint writes) goes through a Scheduler handed in at
// construction, so tests drive time by hand (tests/support/ManualScheduler.h)
// and timing rules are checked exactly and instantly.
class Scheduler {
public:
    using Token = quint64;

    virtual ~Scheduler() = default;

    // Runs `action` once after `delay`, unless cancelled first. Tokens are
    // never 0, so 0 can stand for "nothing scheduled".
    virtual Token schedule(std::chrono::milliseconds delay, std::function<void()> action) = 0;
    // Cancels a pending action; a token that already ran or is unknown is ignored.
    virtual void cancel(Token token) = 0;

    // Suspends the calling coroutine for `delay`, or until `stop` is
    // requested, whichever comes first: a stop ends the sleep at once, inside
    // request_stop (on the GUI thread), so a coroutine whose owner goes away
    // is not left suspended, its frame held, for good. After it the caller
    // re-checks whether it still should go on.
    QCoro::Task<> sleep(std::chrono::milliseconds delay, std::stop_token stop = {});
};
