#pragma once

#include <QCoroTask>

#include <coroutine>
#include <optional>
#include <stop_token>
#include <type_traits>
#include <utility>

// Thrown by a FlowStep that resumes after the store has ended. It is no
// error, so it is no std::exception either: nothing that logs failures
// catches it. holding() catches it at the top of every flow, and a flow that
// runs queued work one step after another catches it around each (see
// FreshnessFlow::applyInOrder).
class FlowEnded { };

namespace flow_step_detail {

// What `co_await awaitable` would await in a QCoro coroutine: the awaiter a
// Task (or any type with a member operator co_await) hands out, the awaiter
// QCoro makes for a Qt type (a QFuture), or the awaitable itself when it is
// an awaiter already.
template<typename Awaitable>
decltype(auto) awaiterOf(Awaitable &awaitable)
{
    using Plain = std::remove_cvref_t<Awaitable>;
    if constexpr (requires { awaitable.operator co_await(); })
        return awaitable.operator co_await();
    else if constexpr (requires { typename QCoro::detail::awaiter_type<Plain>::type; })
        return typename QCoro::detail::awaiter_type<Plain>::type {awaitable};
    else
        return (awaitable);
}

}  // namespace flow_step_detail

// One step of a flow of the file search store:
//
//     const BuildState state = co_await step(handle.state());
//
// is the one-line form of
//
//     const BuildState state = co_await handle.state();
//     if (ended())
//         co_return;
//
// It awaits what it wraps; once that has resumed the flow (an exception it
// throws goes first, as before), it hands back the result while `ending` has
// not been stopped, and otherwise throws FlowEnded. The throw ends every
// coroutine of the flow up to the one that catches it, each running its
// destructors as its co_return would have: a task it started and did not
// await runs on by itself either way. It checks only where it is awaited;
// an await that no check followed stays a plain co_await.
//
// A coroutine that awaits a step must be awaited, at the end of the chain,
// by one that catches FlowEnded: every flow's entry goes through holding(),
// which does. What it wraps is moved into it, unless it is an lvalue, which
// it refers to. It adds no coroutine frame, so a step in a loop over many
// batches costs no allocation. GUI thread, like the flows.
template<typename Awaitable>
class [[nodiscard]] FlowStep {
    using Awaiter = decltype(flow_step_detail::awaiterOf(std::declval<Awaitable &>()));
    using Result = decltype(std::declval<Awaiter &>().await_resume());

public:
    FlowStep(Awaitable &&awaitable, std::stop_token ending)
        : m_awaitable(std::forward<Awaitable>(awaitable))
        , m_ending(std::move(ending))
    { }
    // The compiler may move the step into the coroutine's frame before it
    // awaits it; the awaiter is made only then, where it stays.
    FlowStep(FlowStep &&other)
        : m_awaitable(std::forward<Awaitable>(other.m_awaitable))
        , m_ending(std::move(other.m_ending))
    { }
    FlowStep(const FlowStep &) = delete;
    FlowStep &operator=(const FlowStep &) = delete;
    FlowStep &operator=(FlowStep &&) = delete;

    bool await_ready()
    {
        if constexpr (!std::is_reference_v<Awaiter>)
            m_awaiter.emplace(flow_step_detail::awaiterOf(m_awaitable));
        return awaiter().await_ready();
    }
    template<typename Promise>
    auto await_suspend(std::coroutine_handle<Promise> waiting)
    {
        return awaiter().await_suspend(waiting);
    }
    Result await_resume()
    {
        if constexpr (std::is_void_v<Result>) {
            awaiter().await_resume();
            endIfEnded();
        } else {
            Result result = awaiter().await_resume();
            endIfEnded();
            return result;
        }
    }

private:
    auto &awaiter()
    {
        if constexpr (std::is_reference_v<Awaiter>)
            return m_awaitable;
        else
            return *m_awaiter;
    }
    void endIfEnded() const
    {
        if (m_ending.stop_requested())
            throw FlowEnded();
    }

    struct None { };

    // A value, or a reference to an lvalue.
    Awaitable m_awaitable;
    // Made from m_awaitable when it is no awaiter itself.
    [[no_unique_address]] std::conditional_t<std::is_reference_v<Awaiter>, None,
                                             std::optional<Awaiter>>
        m_awaiter;
    std::stop_token m_ending;
};

// `awaitable` as a step of a flow that ends once `ending` is stopped.
template<typename Awaitable>
FlowStep<Awaitable> flowStep(std::stop_token ending, Awaitable &&awaitable)
{
    return FlowStep<Awaitable>(std::forward<Awaitable>(awaitable), std::move(ending));
}
