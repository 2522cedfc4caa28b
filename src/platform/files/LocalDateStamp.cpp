#include "platform/files/LocalDateStamp.h"

namespace {

const QString kFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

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
