#include "state/thumbnails/QuickLookThumbnailLoader.h"

#include "platform/images/TypeIcon.h"

#include <QCoroFuture>

QuickLookThumbnailLoader::QuickLookThumbnailLoader(QString cacheFolder)
    : m_reader(std::move(cacheFolder))
{ }

QCoro::Task<std::optional<QImage>> QuickLookThumbnailLoader::thumbnail(ThumbnailRequest request,
                                                                       std::stop_token stop)
{
    const QSize pixels = (request.size * request.scale).toSize();
    if (pixels.isEmpty())
        co_return std::nullopt;
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    // May run on any thread; it only marks the read as no longer wanted.
    const std::stop_callback cancelRead(stop, [cancelled] { cancelled->store(true); });
    const ThumbnailAnswer answer = co_await m_reader.read(request.path, pixels, cancelled);
    // Nothing of `this` is used after the wait: the loader may be gone.
    if (cancelled->load())
        co_return std::nullopt;
    if (!answer.image.isNull())
        co_return answer.image;
    QImage icon = typeIcon(answer.type, std::max(pixels.width(), pixels.height()));
    if (icon.isNull())
        co_return std::nullopt;
    co_return icon;
}
