#pragma once

#include <QCoroTask>
#include <QImage>
#include <QSizeF>
#include <QString>

#include <optional>
#include <stop_token>

// One thumbnail wanted: the file, the size in pixels (already multiplied by
// the display's scale factor) and the scale of the answer, always 1.
struct ThumbnailRequest {
    QString path;
    QSizeF size;
    qreal scale = 1.0;

    friend bool operator==(const ThumbnailRequest &, const ThumbnailRequest &) = default;
};

// A source of thumbnails.
class ThumbnailLoading {
public:
    virtual ~ThumbnailLoading() = default;

    // The best picture of the request's file: a thumbnail, else the type's
    // icon. Never fails: a file without one, an error and a request cancelled
    // through `stop` while it waits all give none. A cancelled request ends as
    // soon as the loader can let it go: a model that goes away cancels its
    // requests so that no load stays suspended. Resumes on the GUI thread.
    virtual QCoro::Task<std::optional<QImage>> thumbnail(ThumbnailRequest request,
                                                         std::stop_token stop)
        = 0;
};
