#pragma once

#include "platform/desktop/SystemLog.h"
#include "services/logging/Log.h"

#include <QList>
#include <QStringList>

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

    // The messages of the program's lines in `category` ("Index"), without
    // the level tag and source position that lead each line.
    QStringList messages(const QString &category) const
    {
        QStringList texts;
        for (const SystemLogEntry &entry : entries()) {
            if (entry.subsystem != logSubsystemName() || entry.category != category)
                continue;
            const qsizetype location = entry.text.indexOf(QLatin1Char('\t'));
            const qsizetype message = entry.text.indexOf(QLatin1String(": "), location);
            texts.append(location < 0 || message < 0 ? entry.text : entry.text.mid(message + 2));
        }
        return texts;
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
