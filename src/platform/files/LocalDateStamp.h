#pragma once

#include <QDateTime>
#include <QString>

// A moment as the desktop's Trash dates its records: local time without a
// zone, to the second ("2026-12-14T13:45:02").
QString localDateStamp(const QDateTime &moment);

// Such a stamp's digits as written, read as UTC and never moved by the
// reader's zone (an hour a clock skipped holds no local time): stamps written
// under one UTC offset compare as their moments do; a daylight-saving change
// between two moves the later by its hour. Invalid when `stamp` is not one.
QDateTime writtenDate(const QString &stamp);

// The stamp whose digits `written` holds (as writtenDate reads them).
QString writtenStamp(const QDateTime &written);

// The moment a stamp names, to compare with others whatever the zones and
// daylight-saving changes between them. One with a zone ("Z", as the
// operation journal's notes carry) names it. One without (a Trash record's
// date, a note of the previous version) is local time in this process's
// zone: the moment its clock showed those digits. An hour it repeated (summer
// time ending) showed them twice: `written`, when the stamp's file was
// written (its modification time), picks the nearer; without it, the earlier.
// Digits this zone's clock did not show within a few minutes of `written`
// were written under another zone's offset: the whole quarter hours between
// the digits and `written`, when they are an offset some zone has (UTC−12 …
// UTC+14); otherwise the file was written long after its stamp (copied, put
// back from a backup), and the digits are read as this zone's. Invalid when
// `stamp` is no stamp, or names an hour this zone skipped and `written` does
// not tell when it was.
QDateTime momentOfStamp(const QString &stamp, const QDateTime &written = {});
