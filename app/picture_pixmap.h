#pragma once

#include "app/picture_pixels.h"

#include <QImage>
#include <QPixmap>

namespace tarvelo {

// The pixmap of a built-in picture, its pixels taken as `format`: QImage::Format_RGB32 for an
// opaque one, QImage::Format_ARGB32 where it has transparent parts.
inline QPixmap pixmapOf(const PicturePixels &pixels, QImage::Format format)
{
    // The image only borrows the pixels; the pixmap takes them in the same format, unconverted.
    const QImage image(reinterpret_cast<const uchar *>(pixels.pixels), pixels.width, pixels.height,
                       qsizetype(pixels.width) * qsizetype(sizeof(*pixels.pixels)), format);
    return QPixmap::fromImage(image);
}

} // namespace tarvelo
