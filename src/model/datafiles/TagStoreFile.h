#pragma once

#include <QMap>
#include <QString>

// The content of "tags.json": standardized item path -> palette id. An id
// that no palette entry carries is kept as it is; it simply has no colour.
struct TagStoreFile {
    qint64 schemaVersion = 1;
    QMap<QString, QString> tags;

    friend bool operator==(const TagStoreFile &, const TagStoreFile &) = default;
};
