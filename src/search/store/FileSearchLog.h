#pragma once

#include <chrono>

// The time from `from` to `to` in milliseconds, as the file search's log
// lines give it.
double millisecondsBetween(std::chrono::nanoseconds from, std::chrono::nanoseconds to);
