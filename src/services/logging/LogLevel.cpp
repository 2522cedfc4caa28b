/*
 * Converts log levels from their raw integers, and to the tags that lead each line.
 */
#include "services/logging/LogLevel.h"

std::optional<LogLevel> logLevelFromRawValue(int rawValue)
{
    // Searching allLogLevels rather than casting keeps unknown numbers out: 4 gives verbose, while
    // 5 or -1 gives none.
    for (LogLevel level : allLogLevels) {
        if (static_cast<int>(level) == rawValue)
            return level;
    }
    return std::nullopt;
}

QString logLevelTag(LogLevel level)
{
    switch (level) {
    case LogLevel::verbose:
        return QStringLiteral("\u2699\uFE0F [VERBOSE]");
    case LogLevel::debug:
        return QStringLiteral("\u2692\uFE0F [DEBUG]");
    case LogLevel::info:
        return QStringLiteral("\U0001F6C8 [INFO]");
    case LogLevel::warn:
        return QStringLiteral("\u270B\U0001F3FB [WARN]");
    case LogLevel::error:
        return QStringLiteral("\U0001F480 [ERROR]");
    }
    return {};
}
