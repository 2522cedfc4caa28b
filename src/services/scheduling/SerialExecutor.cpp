/*
 * Runs queued jobs one by one on a worker thread that waits on m_wake while the queue is empty.
 */
#include "services/scheduling/SerialExecutor.h"

SerialExecutor::SerialExecutor()
    : m_thread([this] { work(); })
{ }

SerialExecutor::~SerialExecutor()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void SerialExecutor::enqueue(std::unique_ptr<AnyJob> job)
{
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void SerialExecutor::work()
{
    for (;;) {
        std::unique_ptr<AnyJob> job;
        {
            std::unique_lock lock(m_mutex);
            // Stopping only ends the loop once the queue is empty, so the destructor's join waits
            // for every job queued before it.
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_queue.empty())
                return;  // stopping, and everything queued has run
            job = std::move(m_queue.front());
            m_queue.pop_front();
        }
        (*job)();
    }
}
