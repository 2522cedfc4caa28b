#pragma once

#include <QString>

#include <memory>

// The two severities the program writes: failures go out as errors, every
// other line as information.
enum class SystemLogType { info, error };

// One line for the system log. The subsystem names the program (or one of its
// parts), the category the area the line comes from; `text` is the line
// itself, never interpreted as a format.
struct SystemLogEntry {
    QString subsystem;
    QString category;
    SystemLogType type = SystemLogType::info;
    QString text;

    friend bool operator==(const SystemLogEntry &, const SystemLogEntry &) = default;
};

// Where log lines go. Implementations are safe to call from any thread.
class SystemLog {
public:
    virtual ~SystemLog() = default;
    virtual void write(const SystemLogEntry &entry) = 0;
};

// The system's log: syslog(3), which journald collects on systemd hosts. The
// subsystem becomes the syslog identifier; syslog has no category field, so
// the category leads the text in brackets: "[Terminal] <text>".
std::unique_ptr<SystemLog> makeSystemLog();
