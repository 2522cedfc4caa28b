/*
 * Routes log lines either to a process-wide system log or to a stack of test overrides.
 * innermostOverride points at the newest live LogDestinationOverride, and each override keeps the
 * one before it, so logDestination and logDebugLines consult it before falling back to the system
 * log and the environment variable.
 */
#include "services/logging/Log.h"

#include <atomic>
#include <memory>

namespace {

std::atomic<const LogDestinationOverride *> innermostOverride {nullptr};

SystemLogType systemLogType(LogLevel level)
{
    switch (level) {
    case LogLevel::warn:
    case LogLevel::error:
        return SystemLogType::error;
    case LogLevel::verbose:
    case LogLevel::debug:
    case LogLevel::info:
        break;
    }
    return SystemLogType::info;
}

bool isDebugLevel(LogLevel level)
{
    return level == LogLevel::debug || level == LogLevel::verbose;
}

}  // namespace

QString logSubsystemName()
{
    return QStringLiteral("com.quivane.Marrowlight");
}

QString logLocation(const char *file, const char *function, unsigned line)
{
    QString name = QString::fromUtf8(file);
    // Keeps the text after the last '/'; with none, lastIndexOf gives -1 and the whole name stays.
    // "src/ui/Pane.cpp", "open", 42 gives "\tPane.open:42".
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    name.remove(QLatin1String(".cpp"));
    if (name.endsWith(QLatin1String(".h")))
        name.chop(2);
    return QLatin1Char('\t') + name.trimmed() + QLatin1Char('.') + QString::fromUtf8(function)
        + QLatin1Char(':') + QString::number(line);
}

void logMessage(LogCategory category, const QString &message, LogLevel level, const char *file,
                const char *function, unsigned line)
{
    // Checked before any string is built, so a dropped debug line costs only this test.
    if (isDebugLevel(level) && logDebugLines() == DebugLines::dropped)
        return;
    logDestination().write(
        {logSubsystemName(), logCategoryName(category), systemLogType(level),
         logLevelTag(level) + logLocation(file, function, line) + QLatin1String(": ") + message});
}

SystemLog &logDestination()
{
    if (const LogDestinationOverride *route = innermostOverride.load())
        return route->m_destination;
    // Made on first use and kept for the life of the process, so lines
    // written while other statics are destroyed still have somewhere to go.
    static SystemLog *const systemLog = makeSystemLog().release();
    return *systemLog;
}

DebugLines logDebugLines()
{
    if (const LogDestinationOverride *route = innermostOverride.load())
        return route->m_debugLines;
    static const DebugLines fromEnvironment
        = debugLinesForEnvironmentValue(qgetenv("MARROWLIGHT_DEBUG_LOG"));
    return fromEnvironment;
}

DebugLines debugLinesForEnvironmentValue(const QByteArray &value)
{
    // Only "" and "0" drop; "1", "yes" or even "false" turn debug lines on.
    return value.isEmpty() || value == "0" ? DebugLines::dropped : DebugLines::written;
}

LogDestinationOverride::LogDestinationOverride(SystemLog &destination, DebugLines debugLines)
    : m_destination(destination)
    , m_debugLines(debugLines)
    , m_previous(innermostOverride.exchange(this))
{ }

LogDestinationOverride::~LogDestinationOverride()
{
    innermostOverride.store(m_previous);
}
