/*
 * Converts the gap between two nanosecond stamps to milliseconds: 2,500,000 ns gives 2.5.
 */
#include "search/store/FileSearchLog.h"

double millisecondsBetween(std::chrono::nanoseconds from, std::chrono::nanoseconds to)
{
    return double((to - from).count()) / 1e6;
}
