#pragma once

#include "services/scheduling/SerialExecutor.h"

#include <memory>
#include <utility>

// An object that is not thread-safe together with the one worker that runs
// every call on it, one at a time:
//
//   auto count = actor.run([](SearchIndex &index) { return index.entryCount(); });
//   const int n = co_await std::move(count);
//
// The closure gets the object by reference and must copy whatever it keeps
// from the caller; the object is never touched on any other thread.
//
// g++ 12 destroys a lambda written inside a co_await operand twice
// (`co_await actor.run([list](...) { ... })` releases `list` one time too
// many and corrupts the heap), so the job is named first, as above.
template<typename T>
class SerialActor {
public:
    explicit SerialActor(std::unique_ptr<T> object)
        : m_object(std::move(object))
    { }

    template<typename Work>
    auto run(Work work)
    {
        return m_executor.run(
            [object = m_object.get(), work = std::move(work)]() mutable { return work(*object); });
    }

private:
    // Declared first: the executor finishes its queue before the object goes.
    std::unique_ptr<T> m_object;
    SerialExecutor m_executor;
};
