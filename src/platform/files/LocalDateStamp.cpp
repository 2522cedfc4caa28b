#include "platform/files/LocalDateStamp.h"

#include <QList>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

const QString kFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

constexpr qint64 kHour = 3600;
// Every zone's offset from UTC is a whole number of quarter hours.
constexpr qint64 kQuarterHour = 15 * 60;
constexpr qint64 kWestmostOffset = -12 * kHour;
constexpr qint64 kEastmostOffset = 14 * kHour;

// The moments at which this zone's clock showed `digits` (read as UTC), the
// earliest first: none in an hour it skipped, two in an hour it repeated.
// Qt 6.4 cannot be asked for them, so each offset the zone has within a day
// of the digits is tried.
QList<QDateTime> localMomentsOf(const QDateTime &digits)
{
    QList<int> offsets;
    for (qint64 hours = -24; hours <= 24; hours += 6) {
        const int offset = digits.addSecs(hours * kHour).toLocalTime().offsetFromUtc();
        if (!offsets.contains(offset))
            offsets.append(offset);
    }
    QList<QDateTime> moments;
    for (const int offset : std::as_const(offsets)) {
        const QDateTime moment = digits.addSecs(-offset);
        const QDateTime local = moment.toLocalTime();
        if (local.date() == digits.date() && local.time() == digits.time()
            && !moments.contains(moment))
            moments.append(moment);
    }
    std::sort(moments.begin(), moments.end());
    return moments;
}

}  // namespace

QString localDateStamp(const QDateTime &moment)
{
    return moment.toLocalTime().toString(kFormat);
}

QDateTime writtenDate(const QString &stamp)
{
    return QDateTime::fromString(stamp + u'Z', kFormat + u't');
}

QString writtenStamp(const QDateTime &written)
{
    return written.toString(kFormat);
}

QDateTime momentOfStamp(const QString &stamp, const QDateTime &written)
{
    const QDateTime digits = writtenDate(stamp);
    if (!digits.isValid()) {
        const QDateTime zoned = QDateTime::fromString(stamp, Qt::ISODate);
        return zoned.isValid() && zoned.timeSpec() != Qt::LocalTime ? zoned.toUTC() : QDateTime();
    }
    const QList<QDateTime> here = localMomentsOf(digits);
    if (!written.isValid())
        return here.value(0);
    const auto distance = [&](const QDateTime &moment) { return std::abs(moment.secsTo(written)); };
    const auto nearest = std::ranges::min_element(here, {}, distance);
    // A Trash writes its record the moment it dates it; half a quarter hour
    // still tells this zone's clock from any other's.
    if (nearest != here.end() && distance(*nearest) <= kQuarterHour / 2)
        return *nearest;
    const qint64 offset
        = std::llround(double(written.secsTo(digits)) / double(kQuarterHour)) * kQuarterHour;
    if (offset >= kWestmostOffset && offset <= kEastmostOffset)
        return digits.addSecs(-offset);
    return here.value(0);
}
