#include "platform/desktop/SystemLog.h"

#include <QByteArray>

#include <map>
#include <mutex>

#include <syslog.h>

namespace {

class Syslog final : public SystemLog {
public:
    ~Syslog() override
    {
        const std::lock_guard lock(m_mutex);
        if (!m_idents.empty())
            closelog();
    }

    void write(const SystemLogEntry &entry) override
    {
        const QByteArray text
            = (QLatin1Char('[') + entry.category + QLatin1String("] ") + entry.text).toUtf8();
        const int priority = entry.type == SystemLogType::error ? LOG_ERR : LOG_INFO;
        // openlog keeps the identifier's pointer, so every identifier lives as
        // long as this object; the lock keeps another thread from switching
        // the identifier between our openlog and syslog.
        const std::lock_guard lock(m_mutex);
        auto ident = m_idents.find(entry.subsystem);
        if (ident == m_idents.end())
            ident = m_idents.emplace(entry.subsystem, entry.subsystem.toUtf8()).first;
        if (m_currentIdent != ident->second.constData()) {
            m_currentIdent = ident->second.constData();
            openlog(m_currentIdent, LOG_PID, LOG_USER);
        }
        // The text is always an argument: a "%" in a message must not be read
        // as a conversion.
        syslog(priority, "%s", text.constData());
    }

private:
    std::mutex m_mutex;
    std::map<QString, QByteArray> m_idents;
    const char *m_currentIdent = nullptr;
};

}  // namespace

std::unique_ptr<SystemLog> makeSystemLog()
{
    return std::make_unique<Syslog>();
}
