/*
 * Scales pictures down to fit bounds, either while the reader decodes or after decoding.
 */
#include "platform/images/FittedImage.h"

#include <QImageReader>

namespace {

bool exceeds(QSize size, QSize bounds)
{
    return size.width() > bounds.width() || size.height() > bounds.height();
}

}  // namespace

QImage readFittedImage(QImageReader &reader, QSize bounds)
{
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // An invalid size means the format cannot report it before decoding, so the picture is then
    // decoded at full size.
    if (size.isValid() && exceeds(size, bounds))
        reader.setScaledSize(size.scaled(bounds, Qt::KeepAspectRatio));
    return reader.read();
}

QImage fittedImage(QImage image, QSize bounds)
{
    if (exceeds(image.size(), bounds))
        return image.scaled(bounds, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}
