#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// A few threads that stay ready to share one piece of work with the thread
// that asks for it: a search over millions of entries ends sooner split in
// parts than it would on one core, and starting threads for each search
// would cost more than some searches take.
//
// One caller at a time (the owner's thread). run() returns once every part
// has returned, so the work may use the caller's locals.
class WorkerGang {
public:
    // `helpers` threads besides the caller's; throws std::system_error when
    // the system gives no more threads.
    explicit WorkerGang(int helpers);
    ~WorkerGang();

    // A gang of `helpers` threads, or none when the system gives no threads:
    // the work then stays on the caller's thread.
    static std::unique_ptr<WorkerGang> tryMake(int helpers);

    WorkerGang(const WorkerGang &) = delete;
    WorkerGang &operator=(const WorkerGang &) = delete;

    // The most parts run() runs at once: the helpers and the caller.
    int size() const { return int(m_threads.size()) + 1; }

    // Runs work(slot) for each slot from 0 to `slots` - 1 (at most size()),
    // slot 0 on the caller's thread, the others on helpers; returns when all
    // have returned. An exception thrown by a part is thrown here once all
    // have ended.
    void run(int slots, const std::function<void(int slot)> &work);

    // The same for work that each slot takes from a common supply of parts
    // until none is left: work(slot) runs on the caller and on each helper
    // (up to `slots`) that starts before the caller's own work(0) has
    // returned, the others have nothing left to take. Returns when those
    // have returned, without waiting for a helper the system starts late.
    void share(int slots, const std::function<void(int slot)> &work);

private:
    void runRound(int slots, const std::function<void(int slot)> &work, bool everySlot);
    void serve(int slot);
    void stop();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    const std::function<void(int)> *m_work = nullptr;
    int m_slots = 0;
    // Whether every slot of the round runs, or only those that start while
    // the caller's runs (`m_open`).
    bool m_everySlot = true;
    bool m_open = false;
    int m_pending = 0;  // helpers yet to return from the round's work
    std::uint64_t m_round = 0;
    bool m_stopping = false;
    std::exception_ptr m_error;
    std::vector<std::thread> m_threads;  // last: they start once the rest exists
};
