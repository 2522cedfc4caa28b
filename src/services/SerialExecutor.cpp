#include "services/SerialExecutor.h"

#include <QMetaObject>

#include <pthread.h>

SerialExecutor::SerialExecutor(const QString &name)
    : m_receiver(new QObject)
    , m_worker([this] { work(); })
{
    // Linux limits thread names to 15 bytes.
    pthread_setname_np(m_worker.native_handle(), name.left(15).toUtf8().constData());
}

SerialExecutor::~SerialExecutor()
{
    {
        const std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    m_wake.notify_one();
    m_worker.join();
    // Resumptions the worker posted are delivered before this deletion, and a
    // coroutine may be resuming from inside one of them right now.
    m_receiver->deleteLater();
}

void SerialExecutor::enqueue(std::function<void()> task)
{
    {
        const std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(task));
    }
    m_wake.notify_one();
}

void SerialExecutor::work()
{
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_ending || !m_queue.empty(); });
            if (m_queue.empty())
                return;
            task = std::move(m_queue.front());
            m_queue.pop_front();
        }
        task();
    }
}

void SerialExecutor::resumeOn(QObject *receiver, std::coroutine_handle<> waiting)
{
    QMetaObject::invokeMethod(
        receiver, [waiting] { waiting.resume(); }, Qt::QueuedConnection);
}
