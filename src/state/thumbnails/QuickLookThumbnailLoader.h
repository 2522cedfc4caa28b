#pragma once

#include "platform/images/ThumbnailReader.h"
#include "state/thumbnails/ThumbnailLoading.h"

// Thumbnails from the freedesktop.org cache or the file itself, decoded on a
// small worker pool (ThumbnailReader), with the icon of the file's type where
// there is no picture. Destroying the loader waits for the reads under way.
class QuickLookThumbnailLoader final : public ThumbnailLoading {
public:
    explicit QuickLookThumbnailLoader(QString cacheFolder = ThumbnailReader::defaultCacheFolder());

    QCoro::Task<std::optional<QImage>> thumbnail(ThumbnailRequest request,
                                                 std::stop_token stop) override;

private:
    ThumbnailReader m_reader;
};
