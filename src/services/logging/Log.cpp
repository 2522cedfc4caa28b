#include "services/logging/Log.h"

#include <atomic>
#include <memory>

namespace {

std::atomic<SystemLog *> overrideDestination {nullptr};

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

}  // namespace

QString logSubsystemName()
{
    return QStringLiteral("com.quivane.Marrowlight");
}

QString logLocation(const char *file, const char *function, unsigned line)
{
    QString name = QString::fromUtf8(file);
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
    logDestination().write(
        {logSubsystemName(), logCategoryName(category), systemLogType(level),
         logLevelTag(level) + logLocation(file, function, line) + QLatin1String(": ") + message});
}

SystemLog &logDestination()
{
    if (SystemLog *destination = overrideDestination.load())
        return *destination;
    // Made on first use and kept for the life of the process, so lines
    // written while other statics are destroyed still have somewhere to go.
    static SystemLog *const systemLog = makeSystemLog().release();
    return *systemLog;
}

LogDestinationOverride::LogDestinationOverride(SystemLog &destination)
    : m_previous(overrideDestination.exchange(&destination))
{ }

LogDestinationOverride::~LogDestinationOverride()
{
    overrideDestination.store(m_previous);
}
