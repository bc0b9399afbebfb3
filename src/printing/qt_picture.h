// A Qt image as the program's picture: 32-bit ARGB pixels, row by row.
// Only the printing layer includes this.
#pragma once

#include <QImage>
#include <cstring>

#include "model/envelope/picture.h"

namespace qm::platform {

inline Picture PictureOfImage(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    Picture picture;
    picture.width = image.width();
    picture.height = image.height();
    picture.pixels.resize(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y) {
        std::memcpy(picture.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(picture.width),
                    image.constScanLine(y), static_cast<size_t>(picture.width) * 4);
    }
    return picture;
}

}  // namespace qm::platform
