#pragma once

#include "model/basics/Clock.h"

#include <QString>

// The clock's time as the name of a file set aside carries it: UTC, to the
// second, with "-" for ":" (2026-01-02T03-04-05Z), so that names sort by it.
inline QString fileNameStamp(const Clock &clock)
{
    return clock.now().toUTC().toString(u"yyyy-MM-dd'T'HH-mm-ss'Z'");
}
