#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <memory>
#include <utility>

// Runs actions on the event loop of the thread that made it, posted from
// any thread: how a coroutine suspended on the GUI thread is resumed there
// by a worker or a producer thread, never on theirs.
//
// Keep it alive (for instance in a shared state) until every post has been
// made; actions still queued when it is destroyed are dropped.
class ThreadResumer {
public:
    ThreadResumer()
        : m_receiver(new QObject)
    { }

    // Any thread.
    template<typename Action>
    void post(Action action) const
    {
        QMetaObject::invokeMethod(m_receiver.get(), std::move(action), Qt::QueuedConnection);
    }

private:
    struct Deleter {
        void operator()(QObject *receiver) const
        {
            if (receiver->thread() == QThread::currentThread())
                delete receiver;
            else
                receiver->deleteLater();
        }
    };

    std::unique_ptr<QObject, Deleter> m_receiver;  // lives on the creating thread
};
