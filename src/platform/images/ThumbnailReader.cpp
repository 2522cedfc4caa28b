#include "platform/images/ThumbnailReader.h"

#include "platform/images/FittedImage.h"
#include "platform/files/RegularFile.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPromise>
#include <QStandardPaths>
#include <QUrl>

#include <array>

namespace {

// The cache's folders by the longest side of their pictures.
constexpr std::array<std::pair<int, const char *>, 4> kCacheFolders {
    {{128, "normal"}, {256, "large"}, {512, "x-large"}, {1024, "xx-large"}}};

// A cached thumbnail is fresh when it names the file and its modification
// time (whole seconds), as the thumbnail managing standard keeps them.
QImage cachedThumbnail(const QString &cacheFolder, const QString &path, QSize size)
{
    const QFileInfo info(path);
    const QByteArray uri = QUrl::fromLocalFile(path).toEncoded();
    const QString name
        = QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex())
        + QLatin1String(".png");
    const QString mtime = QString::number(info.lastModified().toSecsSinceEpoch());
    const int longest = std::max(size.width(), size.height());
    for (const auto &[side, folder] : kCacheFolders) {
        if (side < longest)
            continue;
        const std::unique_ptr<QFile> file = openRegularFile(
            cacheFolder + QLatin1Char('/') + QLatin1String(folder) + QLatin1Char('/') + name);
        if (!file)
            continue;
        // The keys are read from the decoded image: QImageReader::text splits
        // keys at ":" and never finds "Thumb::URI".
        QImage image = QImageReader(file.get()).read();
        if (image.isNull() || image.text(QStringLiteral("Thumb::URI")) != QString::fromLatin1(uri)
            || image.text(QStringLiteral("Thumb::MTime")) != mtime)
            continue;
        return fittedImage(std::move(image), size);
    }
    return {};
}

ThumbnailAnswer readThumbnail(const QString &cacheFolder, const QString &path, QSize size,
                              const std::atomic<bool> &cancelled)
{
    ThumbnailAnswer answer;
    std::unique_ptr<QFile> file = openRegularFile(path);
    if (!file) {
        answer.type = mimeTypeWithoutOpening(path);
        return answer;
    }
    answer.type = QMimeDatabase().mimeTypeForFileNameAndData(path, file.get());
    file->seek(0);
    if (cancelled.load())
        return answer;
    answer.image = cachedThumbnail(cacheFolder, path, size);
    if (answer.image.isNull() && !cancelled.load()) {
        QImageReader reader(file.get());
        answer.image = readFittedImage(reader, size);
    }
    return answer;
}

}  // namespace

ThumbnailReader::ThumbnailReader(QString cacheFolder)
    : m_cacheFolder(std::move(cacheFolder))
{
    // Decoding is memory-hungry and the panel shows one picture at a time.
    m_pool.setMaxThreadCount(2);
}

QString ThumbnailReader::defaultCacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + QLatin1String("/thumbnails");
}

QFuture<ThumbnailAnswer> ThumbnailReader::read(const QString &path, QSize size,
                                               CancelFlag cancelled)
{
    auto promise = std::make_shared<QPromise<ThumbnailAnswer>>();
    QFuture<ThumbnailAnswer> future = promise->future();
    promise->start();
    // The job holds copies only: it may outlive the caller, never the pool.
    m_pool.start([promise, cacheFolder = m_cacheFolder, path, size, cancelled] {
        promise->addResult(cancelled->load() ? ThumbnailAnswer {}
                                             : readThumbnail(cacheFolder, path, size, *cancelled));
        promise->finish();
    });
    return future;
}
