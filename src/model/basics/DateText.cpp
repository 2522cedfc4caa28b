#include "model/basics/DateText.h"

#include <QDateTime>

QString dateText(const QDateTime &moment, const QLocale &locale)
{
    const QDateTime local = moment.toLocalTime();
    if (locale.language() == QLocale::Japanese)
        return locale.toString(local, QStringLiteral("yyyy/MM/dd H:mm"));
    // The locale's own short formats tell the order of day and month and
    // whether the clock counts to 12 or 24.
    const QString shortDate = locale.dateFormat(QLocale::ShortFormat);
    const bool dayFirst = shortDate.indexOf(u'd') < shortDate.indexOf(u'M');
    const bool twelveHours
        = locale.timeFormat(QLocale::ShortFormat).contains(u'a', Qt::CaseInsensitive);
    const QString date = locale.toString(
        local.date(), dayFirst ? QStringLiteral("d MMM yyyy") : QStringLiteral("MMM d, yyyy"));
    const QString time = locale.toString(
        local.time(), twelveHours ? QStringLiteral("h:mm AP") : QStringLiteral("HH:mm"));
    return QStringLiteral("%1 at %2").arg(date, time);
}
