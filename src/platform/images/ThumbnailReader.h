#pragma once

#include <QFuture>
#include <QImage>
#include <QMimeType>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <memory>

// What a read found: a picture (from the thumbnail cache or the file itself),
// or none, and the file's type for an icon instead.
struct ThumbnailAnswer {
    QImage image;
    QMimeType type;
};

// Reads thumbnails on a small pool of worker threads. A fresh entry of the
// freedesktop.org thumbnail cache is used when there is one at least as large
// as asked; otherwise the file is decoded with QImageReader at a scaled size.
// Only regular files are opened. The pool belongs to the reader: destroying
// it waits for the reads under way.
class ThumbnailReader {
public:
    using CancelFlag = std::shared_ptr<std::atomic<bool>>;

    // `cacheFolder` is the cache's root ($XDG_CACHE_HOME/thumbnails).
    explicit ThumbnailReader(QString cacheFolder = defaultCacheFolder());

    // The picture of `path` fitting in `size` (never scaled up). Setting
    // `cancelled` before the read starts skips it, and a read under way stops
    // at its next step; a skipped read answers no picture. The future always
    // carries an answer.
    QFuture<ThumbnailAnswer> read(const QString &path, QSize size, CancelFlag cancelled);

    static QString defaultCacheFolder();

private:
    QString m_cacheFolder;
    QThreadPool m_pool;
};
