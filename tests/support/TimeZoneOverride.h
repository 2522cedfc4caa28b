#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

// Sets the process's time zone (TZ) to `zone` while it lives, as a program
// started in that zone has it.
class TimeZoneOverride {
public:
    explicit TimeZoneOverride(const char *zone)
        : m_hadZone(qEnvironmentVariableIsSet("TZ"))
        , m_saved(qgetenv("TZ"))
    {
        set(zone);
    }
    ~TimeZoneOverride()
    {
        if (m_hadZone)
            qputenv("TZ", m_saved);
        else
            qunsetenv("TZ");
        ::tzset();
    }
    TimeZoneOverride(const TimeZoneOverride &) = delete;
    TimeZoneOverride &operator=(const TimeZoneOverride &) = delete;

    static void set(const char *zone)
    {
        qputenv("TZ", zone);
        ::tzset();
    }

private:
    bool m_hadZone;
    QByteArray m_saved;
};
