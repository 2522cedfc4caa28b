#pragma once

#include "support/EnvironmentOverride.h"

#include <ctime>

// Sets the process's time zone (TZ) to `zone` while it lives, as a program
// started in that zone has it.
class TimeZoneOverride {
public:
    explicit TimeZoneOverride(const char *zone)
        : m_zone {{"TZ", QByteArray(zone)}}
    {
        ::tzset();
    }
    TimeZoneOverride(const TimeZoneOverride &) = delete;
    TimeZoneOverride &operator=(const TimeZoneOverride &) = delete;

    // Sets the zone for good.
    static void set(const char *zone)
    {
        qputenv("TZ", zone);
        ::tzset();
    }

private:
    // Declared first, so gone last: reads the zone again once TZ is back.
    struct Reread {
        ~Reread() { ::tzset(); }
    } m_reread;
    EnvironmentOverride m_zone;
};
