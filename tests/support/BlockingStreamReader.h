#pragma once

#include "model/search/BackpressuredStream.h"

#include <future>
#include <optional>

// Takes the next element of a stream, blocking the calling thread until one
// arrives or the stream ends (none): the consumer side for tests and
// benchmarks that drive a producer on other threads.
template<typename T>
std::optional<T> takeBlocking(BackpressuredStream<T> &stream)
{
    std::promise<std::optional<T>> arrived;
    typename BackpressuredStream<T>::Step step = stream.nextElement(
        [&arrived](std::optional<T> element) { arrived.set_value(std::move(element)); });
    if (!step.waiting)
        return std::move(step.element);
    return arrived.get_future().get();
}
