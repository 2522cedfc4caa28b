#pragma once

#include "search/store/FlowStep.h"

#include <QCoroTask>

#include <memory>
#include <type_traits>
#include <utility>

namespace holding_detail {

template<typename Task>
struct TaskResult;
template<typename T>
struct TaskResult<QCoro::Task<T>> {
    using Type = T;
};

template<typename T, typename Owner, typename Start>
QCoro::Task<T> hold(std::shared_ptr<Owner> owner, Start start)
{
    // Let go when the body ends, however it ends: a finished task stays
    // alive as long as its Task object, which may sit in a field of `owner`.
    struct LetGo {
        std::shared_ptr<Owner> &owner;
        ~LetGo() { owner.reset(); }
    } letGo {owner};
    QCoro::Task<T> task = start();
    if constexpr (std::is_void_v<T>) {
        try {
            co_await std::move(task);
        } catch (const FlowEnded &) {
            // The store ended during a step: the flow ends there.
        }
    } else {
        co_return co_await std::move(task);
    }
}

}  // namespace holding_detail

// Runs `start()`, which starts a coroutine of `owner`, inside a coroutine that
// holds `owner` until that coroutine has ended. Every coroutine of a flow
// that its caller does not await to the end (a task kept in a field, a step
// started by a signal, a start-up the store's owner awaits while it may
// destroy the store) goes through here: the flow's other owners may all go
// while a step is under way, and the step still finds the flow when it
// resumes. A flow that ends at a step because the store has ended
// (FlowEnded) ends here as well; one that returns a value has none to give
// then, and lets FlowEnded through to its caller.
template<typename Owner, typename Start>
auto holding(std::shared_ptr<Owner> owner, Start start) -> std::invoke_result_t<Start &>
{
    using Result = typename holding_detail::TaskResult<std::invoke_result_t<Start &>>::Type;
    return holding_detail::hold<Result>(std::move(owner), std::move(start));
}
