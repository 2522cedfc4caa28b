#pragma once

#include "model/files/Paths.h"

#include <QList>
#include <QString>

// One visited folder. Its identity is the standardized path, so "/a/b/" and
// "/a/./b" name the same folder; equality compares the stored text exactly.
struct VisitHistoryEntry {
    // The folder's absolute path as it was recorded (the file keeps it as a
    // file URL); not standardized, a trailing "/" is kept.
    QString url;

    QString identity() const { return standardizedPath(url); }

    friend bool operator==(const VisitHistoryEntry &, const VisitHistoryEntry &) = default;
};

// The content of "visit-history.json", newest entry first.
struct VisitHistoryFile {
    qint64 schemaVersion = 1;
    QList<VisitHistoryEntry> entries;

    friend bool operator==(const VisitHistoryFile &, const VisitHistoryFile &) = default;
};
