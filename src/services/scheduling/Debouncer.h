#pragma once

#include "services/scheduling/Scheduler.h"

#include <chrono>
#include <functional>

// Runs the last of a burst of requests once, a fixed time after that last
// request. Lives on the GUI thread with its one owner.
//
// The action always runs later from the scheduler, never inside schedule(),
// even with a zero delay. Destroying the debouncer cancels a pending action;
// the scheduler must outlive it.
class Debouncer {
public:
    explicit Debouncer(Scheduler &scheduler);
    ~Debouncer();
    Debouncer(const Debouncer &) = delete;
    Debouncer &operator=(const Debouncer &) = delete;

    // Drops what is pending and runs `action` once, `after` from now, unless
    // another schedule() or cancel() comes first. An action already running
    // is not stopped; a schedule() from inside it starts a new wait.
    void schedule(std::chrono::milliseconds after, std::function<void()> action);
    // Drops what is pending; nothing runs.
    void cancel();
    bool isPending() const { return m_token != 0; }

private:
    Scheduler &m_scheduler;
    Scheduler::Token m_token = 0;
};
