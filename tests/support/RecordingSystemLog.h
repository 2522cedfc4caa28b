#pragma once

#include "platform/desktop/SystemLog.h"

#include <QList>

#include <mutex>

// A SystemLog that keeps every entry, for tests that read what was logged.
class RecordingSystemLog final : public SystemLog {
public:
    void write(const SystemLogEntry &entry) override
    {
        const std::lock_guard lock(m_mutex);
        m_entries.append(entry);
    }

    QList<SystemLogEntry> entries() const
    {
        const std::lock_guard lock(m_mutex);
        return m_entries;
    }

private:
    mutable std::mutex m_mutex;
    QList<SystemLogEntry> m_entries;
};

inline void PrintTo(const SystemLogEntry &entry, std::ostream *out)
{
    *out << '{' << entry.subsystem.toStdString() << ", " << entry.category.toStdString() << ", "
         << (entry.type == SystemLogType::error ? "error" : "info") << ", \""
         << entry.text.toStdString() << "\"}";
}
