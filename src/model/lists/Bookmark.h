#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

// One bookmarked folder, identified by `id`.
struct Bookmark {
    QUuid id;
    // The folder's absolute path, as it was stored (the file keeps it as a
    // file URL). Compared exactly: "/a/" and "/a" are different values.
    QString url;
    QDateTime addedAt;  // UTC

    const QUuid &identity() const { return id; }

    friend bool operator==(const Bookmark &, const Bookmark &) = default;
};

// The content of "bookmark.json".
struct BookmarkFile {
    qint64 schemaVersion = 1;
    QList<Bookmark> bookmarks;

    friend bool operator==(const BookmarkFile &, const BookmarkFile &) = default;
};
