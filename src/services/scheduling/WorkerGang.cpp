/*
 * A fixed set of helper threads waits on m_wake between rounds. runRound publishes a round's work,
 * slot count and mode under m_mutex, advances m_round to wake the helpers, runs slot 0 itself and
 * then blocks on m_done until m_pending is zero. serve is each helper's loop. Every shared field
 * is read and written only under m_mutex.
 */
#include "services/scheduling/WorkerGang.h"

#include <QtGlobal>

#include <system_error>

WorkerGang::WorkerGang(int helpers)
{
    // A negative count reserves nothing and starts no helper; the helpers take slots 1 to
    // `helpers`.
    m_threads.reserve(std::size_t(std::max(helpers, 0)));
    try {
        for (int slot = 1; slot <= helpers; ++slot)
            m_threads.emplace_back([this, slot] { serve(slot); });
    } catch (...) {
        // The destructor does not run for a gang never made: the threads
        // started so far must end here.
        stop();
        throw;
    }
}

std::unique_ptr<WorkerGang> WorkerGang::tryMake(int helpers)
{
    // Only std::system_error becomes a null gang; any other exception still propagates.
    try {
        return std::make_unique<WorkerGang>(helpers);
    } catch (const std::system_error &error) {
        qWarning("No threads to share the work: %s", error.what());
        return nullptr;
    }
}

WorkerGang::~WorkerGang()
{
    stop();
}

void WorkerGang::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread &thread : m_threads)
        thread.join();
}

void WorkerGang::run(int slots, const std::function<void(int slot)> &work)
{
    runRound(slots, work, /*everySlot=*/true);
}

void WorkerGang::share(int slots, const std::function<void(int slot)> &work)
{
    runRound(slots, work, /*everySlot=*/false);
}

void WorkerGang::runRound(int slots, const std::function<void(int slot)> &work, bool everySlot)
{
    slots = std::min(slots, size());
    if (slots <= 0)
        return;
    {
        std::lock_guard lock(m_mutex);
        m_work = &work;
        m_slots = slots;
        m_everySlot = everySlot;
        m_open = true;
        // In run mode every helper slot must report back, so slots 3 starts with 2 pending. In
        // share mode each helper counts itself in as it joins.
        m_pending = everySlot ? slots - 1 : 0;
        m_error = nullptr;
        ++m_round;
    }
    if (slots > 1)
        m_wake.notify_all();
    std::exception_ptr error;
    try {
        work(0);
    } catch (...) {
        error = std::current_exception();
    }
    std::unique_lock lock(m_mutex);
    // The round is closed under the lock before waiting. A share helper has either joined and
    // counted itself in m_pending, or it will find the round closed, so `work` outlives every use.
    m_open = false;
    m_done.wait(lock, [this] { return m_pending == 0; });
    m_work = nullptr;
    // The caller's own exception wins over one a helper recorded.
    if (!error)
        error = m_error;
    lock.unlock();
    if (error)
        std::rethrow_exception(error);
}

void WorkerGang::serve(int slot)
{
    std::uint64_t seen = 0;
    for (;;) {
        const std::function<void(int)> *work = nullptr;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [&] { return m_stopping || m_round != seen; });
            if (m_stopping)
                return;
            seen = m_round;
            if (slot >= m_slots)
                continue;
            if (!m_everySlot) {
                if (!m_open)
                    continue;  // Nothing left to take.
                ++m_pending;
            }
            work = m_work;
        }
        std::exception_ptr error;
        try {
            (*work)(slot);
        } catch (...) {
            error = std::current_exception();
        }
        std::lock_guard lock(m_mutex);
        if (error && !m_error)
            m_error = error;
        if (--m_pending == 0)
            m_done.notify_one();
    }
}
