#pragma once

#include "platform/desktop/SystemLog.h"
#include "services/logging/LogCategory.h"
#include "services/logging/LogLevel.h"

#include <QByteArray>
#include <QString>

// The program's log subsystem: "com.quivane.Marrowlight" (Linux has no
// application bundle whose identifier could take its place).
QString logSubsystemName();

// "\t" + the source file's name without its directories and ".cpp" (or a
// trailing ".h") + "." + function + ":" + line.
QString logLocation(const char *file, const char *function, unsigned line);

// Whether debug and verbose lines are written. They may hold what the user
// typed (a search query), which the system log keeps on disk, so they are
// dropped unless debug logging is asked for.
enum class DebugLines { dropped, written };

// Writes one line to the system log under the program's subsystem and the
// category: the level's tag, the location, ": ", the message. Warn and error
// go out as errors, the other levels as information; debug and verbose lines
// only while logDebugLines() is `written`. Never fails; callable from any
// thread. Callers pass their own source position; ML_LOG does that.
void logMessage(LogCategory category, const QString &message, LogLevel level, const char *file,
                const char *function, unsigned line);

#define ML_LOG(category, message, level)                                                           \
    logMessage((category), (message), (level), __FILE__, __func__, __LINE__)

// Where every log line of the process goes: the system log, or the
// destination of the innermost LogDestinationOverride alive.
SystemLog &logDestination();

// Whether debug and verbose lines are written: as the innermost
// LogDestinationOverride alive says; without one, `written` exactly when the
// environment variable MARROWLIGHT_DEBUG_LOG is set to something other than
// "" or "0" (read once per process).
DebugLines logDebugLines();

// The choice that MARROWLIGHT_DEBUG_LOG's value makes.
DebugLines debugLinesForEnvironmentValue(const QByteArray &value);

// Sends the process's log lines to `destination` for as long as it lives, so
// tests can read them; a test destination gets the debug lines too unless it
// asks otherwise. Create and destroy it on one thread, in nested order.
class LogDestinationOverride {
public:
    explicit LogDestinationOverride(SystemLog &destination,
                                    DebugLines debugLines = DebugLines::written);
    ~LogDestinationOverride();
    LogDestinationOverride(const LogDestinationOverride &) = delete;
    LogDestinationOverride &operator=(const LogDestinationOverride &) = delete;

private:
    friend SystemLog &logDestination();
    friend DebugLines logDebugLines();

    // The choice that MARROWLIGHT_DEBUG_LOG's value makes.
    DebugLines debugLinesForEnvironmentValue(const QByteArray &value);

    SystemLog &m_destination;
    DebugLines m_debugLines;
    const LogDestinationOverride *m_previous;
};
