#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

// The associations of one mimeapps.list, or of one mimeinfo.cache (whose
// [MIME Cache] group reads as added associations): for each MIME type, the
// desktop ids in file order.
struct MimeAppsList {
    QHash<QString, QStringList> defaults;  // [Default Applications]
    QHash<QString, QStringList> added;  // [Added Associations], [MIME Cache]
    QHash<QString, QStringList> removed;  // [Removed Associations]

    friend bool operator==(const MimeAppsList &, const MimeAppsList &) = default;
};

// The associations of a file's content; groups of other names are ignored,
// and a group that appears twice adds to the first.
MimeAppsList parseMimeAppsList(const QByteArray &content);
