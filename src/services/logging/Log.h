#pragma once

#include "platform/desktop/SystemLog.h"
#include "services/logging/LogCategory.h"
#include "services/logging/LogLevel.h"

#include <QString>

// The program's log subsystem: "com.quivane.Marrowlight" (Linux has no
// application bundle whose identifier could take its place).
QString logSubsystemName();

// "\t" + the source file's name without its directories and ".cpp" (or a
// trailing ".h") + "." + function + ":" + line.
QString logLocation(const char *file, const char *function, unsigned line);

// Writes one line to the system log under the program's subsystem and the
// category: the level's tag, the location, ": ", the message. Warn and error
// go out as errors, the other levels as information. Never fails; callable
// from any thread. Callers pass their own source position; ML_LOG does that.
void logMessage(LogCategory category, const QString &message, LogLevel level, const char *file,
                const char *function, unsigned line);

#define ML_LOG(category, message, level)                                                           \
    logMessage((category), (message), (level), __FILE__, __func__, __LINE__)

// Where every log line of the process goes: the system log, or the
// destination of the innermost LogDestinationOverride alive.
SystemLog &logDestination();

// Sends the process's log lines to `destination` for as long as it lives, so
// tests can read them. Create and destroy it on one thread, in nested order.
class LogDestinationOverride {
public:
    explicit LogDestinationOverride(SystemLog &destination);
    ~LogDestinationOverride();
    LogDestinationOverride(const LogDestinationOverride &) = delete;
    LogDestinationOverride &operator=(const LogDestinationOverride &) = delete;

private:
    SystemLog *m_previous;
};
