#include "state/thumbnails/ThumbnailPanelModel.h"

#include "state/thumbnails/QuickLookThumbnailLoader.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

ThumbnailPanelModel::ThumbnailPanelModel(std::unique_ptr<ThumbnailLoading> loader, QObject *parent)
    : QObject(parent)
    , m_loader(loader ? std::move(loader) : std::make_unique<QuickLookThumbnailLoader>())
{ }

namespace {

// Stops `source` from inside a stop callback. The callbacks this runs may end
// the coroutine whose frame holds `source` and the callback itself; the copy
// keeps the shared stop state alive until they have all returned.
void stopFromCallback(std::stop_source source)
{
    source.request_stop();
}

}  // namespace

ThumbnailPanelModel::~ThumbnailPanelModel()
{
    // Loads still waiting for an answer end now, showing nothing, instead of
    // staying suspended (and their frames allocated) for good.
    ++m_generation;
    m_lifetime.request_stop();
}

QCoro::Task<> ThumbnailPanelModel::load(std::optional<QString> url, QSizeF size,
                                        std::stop_token stop)
{
    const qint64 generation = ++m_generation;
    setUrl(url);
    setImage({});
    if (!url)
        co_return;
    QPointer<ThumbnailPanelModel> self(this);
    // Built before the co_await: g++ 12 destroys a braced temporary inside a
    // co_await expression twice.
    ThumbnailRequest request {*url, size, 1.0};
    // The request stops when the caller stops it or when this model goes.
    std::stop_source requestStop;
    const std::stop_callback byCaller(stop, [&requestStop] { stopFromCallback(requestStop); });
    const std::stop_callback byModel(m_lifetime.get_token(),
                                     [&requestStop] { stopFromCallback(requestStop); });
    std::optional<QImage> answer
        = co_await m_loader->thumbnail(std::move(request), requestStop.get_token());
    if (!self || m_generation != generation)
        co_return;  // A newer load owns the image now.
    setImage(answer.value_or(QImage {}));
}

void ThumbnailPanelModel::setUrl(std::optional<QString> url)
{
    if (url == m_url)
        return;
    m_url = std::move(url);
    Q_EMIT urlChanged();
}

void ThumbnailPanelModel::setImage(QImage image)
{
    if (image.isNull() ? m_image.isNull() : image.cacheKey() == m_image.cacheKey())
        return;
    m_image = std::move(image);
    Q_EMIT imageChanged();
}

double ThumbnailPanelWidth::clamped(double width)
{
    if (!std::isfinite(width))
        return fallback;
    return std::clamp(width, minimum, maximum);
}

double thumbnailPanelDragWidth(double proposed, double current, double listSlack)
{
    if (!std::isfinite(proposed))
        proposed = current;
    // A slack that is not a number fails the comparison and counts as negative.
    const double limit = listSlack >= 0 ? current + listSlack : current;
    return ThumbnailPanelWidth::clamped(limit < proposed ? limit : proposed);
}
