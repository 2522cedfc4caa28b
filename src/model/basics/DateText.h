#pragma once

#include <QLocale>
#include <QString>

class QDateTime;

// A modification date as every view shows it (the file table, the thumbnail
// panel, the preview's facts): the abbreviated date with the short time, in
// local time. "Dec 14, 2026 at 1:46 AM" in English (the day first where the
// locale writes it first: "14 Dec 2026 at 01:46"), "2026/12/14 1:46" in
// Japanese. Qt has no medium date style of its own, so the patterns are the
// two interface languages'. The locale is the process locale unless given.
QString dateText(const QDateTime &moment, const QLocale &locale = QLocale());
