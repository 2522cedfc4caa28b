#pragma once

#include <QDateTime>
#include <QString>

// A moment as the desktop's Trash dates its records, and as the operation
// journal dates an item it is about to send there: local time without a
// zone, to the second ("2026-12-14T13:45:02").
QString localDateStamp(const QDateTime &moment);

// Such a stamp's digits as written, read as UTC and never moved by the
// reader's zone (an hour a clock skipped holds no local time): stamps written
// under one UTC offset compare as their moments do; a daylight-saving change
// between two moves the later by its hour. Invalid when `stamp` is not one.
QDateTime writtenDate(const QString &stamp);

// The stamp whose digits `written` holds (as writtenDate reads them).
QString writtenStamp(const QDateTime &written);
