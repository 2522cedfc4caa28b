#pragma once

#include <QString>

#include <chrono>
#include <optional>

// The line the file search view logs each time it shows new results: how
// many it shows, the query, what the middle area shows ("rows", "building"
// or "no-match"), the milliseconds from the store storing the results to the
// view taking them (prop) and from the keystroke behind them (e2e, "-" when
// a refresh rather than typing produced them):
//
//   displayed=3 q="rep" state=rows prop=0.412000ms e2e=33.118ms
QString searchRenderTraceLine(qsizetype displayed, const QString &query, const char *state,
                              std::chrono::nanoseconds prop,
                              std::optional<std::chrono::nanoseconds> e2e);
