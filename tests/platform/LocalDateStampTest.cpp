#include "platform/files/LocalDateStamp.h"

#include "support/LabeledRow.h"
#include "support/TimeZoneOverride.h"

#include <gtest/gtest.h>

namespace {

QDateTime utc(const char *text)
{
    return *text ? QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate).toUTC()
                 : QDateTime();
}

struct StampCase : LabeledRow {
    const char *zone;  // this process's while it reads the stamp
    const char *stamp;
    const char *written;  // UTC; empty when the stamp's file is not known
    const char *moment;  // UTC; empty when the stamp names none
};

class MomentOfStamp : public testing::TestWithParam<StampCase> { };

TEST_P(MomentOfStamp, NamesTheMomentTheClockShowedItsDigits)
{
    const StampCase &row = GetParam();
    TimeZoneOverride zone(row.zone);
    const QDateTime moment = momentOfStamp(QString::fromLatin1(row.stamp), utc(row.written));
    EXPECT_EQ(moment, utc(row.moment)) << moment.toString(Qt::ISODate).toStdString();
}

// Berlin's clocks went from 02:00 to 03:00 at 2026-03-29T01:00:00Z and from
// 03:00 back to 02:00 at 2026-10-25T01:00:00Z.
INSTANTIATE_TEST_SUITE_P(
    Stamps, MomentOfStamp,
    testing::Values(
        StampCase {"winter", "Europe/Berlin", "2026-01-10T13:45:02", "", "2026-01-10T12:45:02Z"},
        StampCase {"summer", "Europe/Berlin", "2026-07-10T13:45:02", "2026-07-10T11:45:02Z",
                   "2026-07-10T11:45:02Z"},
        // The operation journal's own notes carry UTC, whatever the zone.
        StampCase {"utcNote", "Europe/Berlin", "2026-10-25T02:30:00Z", "", "2026-10-25T02:30:00Z"},
        // A note of the previous version: local time, as the Trash dates.
        StampCase {"zonelessNoteOfThePreviousVersion", "Europe/Berlin", "2026-12-14T13:45:02", "",
                   "2026-12-14T12:45:02Z"},
        StampCase {"justBeforeTheClockSprangForward", "Europe/Berlin", "2026-03-29T01:59:59",
                   "2026-03-29T00:59:59Z", "2026-03-29T00:59:59Z"},
        StampCase {"justAfterTheClockSprangForward", "Europe/Berlin", "2026-03-29T03:00:02",
                   "2026-03-29T01:00:02Z", "2026-03-29T01:00:02Z"},
        // No clock here showed it: it names nothing, unless its file tells
        // which offset wrote it.
        StampCase {"skippedHour", "Europe/Berlin", "2026-03-29T02:30:00", "", ""},
        StampCase {"skippedHourWrittenInWinterTime", "Europe/Berlin", "2026-03-29T02:30:00",
                   "2026-03-29T01:30:01Z", "2026-03-29T01:30:00Z"},
        // Shown twice: its file's time picks the first or the second.
        StampCase {"repeatedHourWrittenTheFirstTime", "Europe/Berlin", "2026-10-25T02:30:00",
                   "2026-10-25T00:30:00Z", "2026-10-25T00:30:00Z"},
        StampCase {"repeatedHourWrittenTheSecondTime", "Europe/Berlin", "2026-10-25T02:30:00",
                   "2026-10-25T01:30:01Z", "2026-10-25T01:30:00Z"},
        StampCase {"repeatedHourOfAnUnknownFile", "Europe/Berlin", "2026-10-25T02:30:00", "",
                   "2026-10-25T00:30:00Z"},
        // A Trash record written in another zone (a tool run with another
        // TZ, a trip between a kill and the next start).
        StampCase {"writtenFourteenHoursEast", "Europe/Berlin", "2026-06-02T01:00:00",
                   "2026-06-01T11:00:00Z", "2026-06-01T11:00:00Z"},
        StampCase {"writtenInUtcReadElevenHoursWest", "Pacific/Pago_Pago", "2026-06-01T11:00:00",
                   "2026-06-01T11:00:00Z", "2026-06-01T11:00:00Z"},
        StampCase {"writtenAQuarterHourWest", "Asia/Kathmandu", "2026-06-01T16:30:00",
                   "2026-06-01T11:00:00Z", "2026-06-01T11:00:00Z"},
        // Its file was written a month after its stamp: it tells nothing.
        StampCase {"fileWrittenLongAfter", "Europe/Berlin", "2026-06-01T13:00:00",
                   "2026-07-01T11:00:00Z", "2026-06-01T11:00:00Z"},
        StampCase {"noStamp", "UTC", "yesterday", "", ""},
        StampCase {"stampCutShort", "UTC", "2026-06-01T13:00", "2026-06-01T13:00:00Z", ""}),
    rowName);

}  // namespace
