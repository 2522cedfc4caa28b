#pragma once

#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

// What the preview window shows for one file.
struct PreviewContent {
    enum class Kind { image, text, pdfPage, facts };

    Kind kind = Kind::facts;
    QString path;
    QImage image;  // the picture, the PDF's first page, or the type icon with the facts
    QString text;  // the start of a text file
    QStringList facts;  // name, kind, then size and date where known
};

// Write a file's size and its modification date as the interface shows them
// everywhere else; the owner, which knows the interface language, hands them in.
struct FactFormatters {
    std::function<QString(qint64 bytes)> size;
    std::function<QString(const QDateTime &modified)> date;
};

// Text files show their first 256 KiB.
inline constexpr qint64 kPreviewTextLimit = 256 * 1024;

// Reads the file at `path` for the preview: a picture scaled down to fit
// `bounds` (device pixels), the start of a text as UTF-8, the first page of a
// PDF, otherwise the type icon and the facts. Only regular files are opened;
// folders, pipes and devices get their icon and facts. The size among the
// facts and the date are written by `formatters`.
PreviewContent makePreviewContent(const QString &path, QSize bounds,
                                  const FactFormatters &formatters);
