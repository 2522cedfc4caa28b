#pragma once

#include <QString>

#include <array>
#include <optional>

// The levels of the program's log lines, with the raw values they have always
// had (verbose came last, hence 4).
enum class LogLevel { verbose = 4, debug = 0, info = 1, warn = 2, error = 3 };

// Every level in declaration order: verbose, debug, info, warn, error.
inline constexpr std::array<LogLevel, 5> allLogLevels {
    LogLevel::verbose, LogLevel::debug, LogLevel::info, LogLevel::warn, LogLevel::error};

// The level of a raw value 0 ... 4; none for any other number.
std::optional<LogLevel> logLevelFromRawValue(int rawValue);

// The tag that leads a line: "⚙️ [VERBOSE]", "⚒️ [DEBUG]", "🛈 [INFO]",
// "✋🏻 [WARN]", "💀 [ERROR]".
QString logLevelTag(LogLevel level);
