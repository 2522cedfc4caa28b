/*
 * Writes untagged information lines straight to logDestination, so a test override also captures
 * them; they skip logMessage's debug filter.
 */
#include "services/logging/Logger.h"

#include "services/logging/Log.h"

#include <utility>

Logger::Logger(QString subsystem, QString category)
    : m_subsystem(std::move(subsystem))
    , m_category(std::move(category))
{ }

void Logger::info(const QString &text) const
{
    logDestination().write({m_subsystem, m_category, SystemLogType::info, text});
}

const Logger &searchLogger()
{
    // Built on first call and kept for the life of the process.
    static const Logger logger(QStringLiteral("Marrowlight"), QStringLiteral("search"));
    return logger;
}

const Logger &indexLogger()
{
    static const Logger logger(QStringLiteral("Marrowlight"), QStringLiteral("index"));
    return logger;
}
