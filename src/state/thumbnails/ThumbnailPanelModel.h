#pragma once

#include "state/thumbnails/ThumbnailLoading.h"

#include <QImage>
#include <QObject>

#include <memory>
#include <optional>
#include <stop_token>

// The thumbnail of the item the panel shows. Loads overlap freely; only the
// answer to the newest load may become `image`, so a slow answer for an item
// the cursor has left never replaces or follows a newer one. GUI thread only.
class ThumbnailPanelModel final : public QObject {
    Q_OBJECT
public:
    // Without a loader, a QuickLookThumbnailLoader of its own.
    explicit ThumbnailPanelModel(std::unique_ptr<ThumbnailLoading> loader = nullptr,
                                 QObject *parent = nullptr);
    // Cancels the requests of the loads still in flight, so they end (showing
    // nothing) as soon as the loader lets them go.
    ~ThumbnailPanelModel() override;

    // The file whose thumbnail was asked for last.
    const std::optional<QString> &url() const { return m_url; }
    // The thumbnail to show; null while there is none.
    const QImage &image() const { return m_image; }
    // The number of loads started so far.
    qint64 generation() const { return m_generation; }

    // Asks for the thumbnail of `url` at `size` pixels. At once: `url` is set
    // and the shown image cleared; none for `url` only clears (and makes any
    // answer still in flight be dropped). Later, when this is still the newest
    // load, the answer becomes `image`. Stopping `stop`, or destroying the
    // model, cancels the request.
    QCoro::Task<> load(std::optional<QString> url, QSizeF size, std::stop_token stop = {});

Q_SIGNALS:
    // Each fires only when the value really changes (images by identity: a
    // new answer counts as a change even when its pixels are the same).
    void urlChanged();
    void imageChanged();

private:
    void setUrl(std::optional<QString> url);
    void setImage(QImage image);

    std::unique_ptr<ThumbnailLoading> m_loader;
    std::optional<QString> m_url;
    QImage m_image;
    qint64 m_generation = 0;
    // Stopped when the model goes: every load's request stops with it.
    std::stop_source m_lifetime;
};

// The thumbnail panel's width rule, the one place it is spelled: 200 ... 440,
// 280 for a width that is not finite.
namespace ThumbnailPanelWidth {
inline constexpr double minimum = 200;
inline constexpr double maximum = 440;
inline constexpr double fallback = 280;
double clamped(double width);
}  // namespace ThumbnailPanelWidth

// The panel's width while its left edge is dragged: the proposed width (the
// pointer's distance from the panel's right edge), no wider than the current
// width plus what the file list can still give up (`listSlack`, negative
// when it has nothing to give), clamped to 200 ... 440. A proposed width that
// is not finite keeps the current width; a result that is not finite is 280.
double thumbnailPanelDragWidth(double proposed, double current, double listSlack);
