// Resizing pictures with Qt's smooth scaling.
#include <QImage>
#include <cstring>

#include "printing/pictures.h"

namespace qm::platform {

Picture ResizePicture(const Picture& picture, int width, int height) {
    Picture out;
    if (picture.width <= 0 || picture.height <= 0 || width <= 0 || height <= 0) return out;
    QImage source(reinterpret_cast<const uchar*>(picture.pixels.data()), picture.width, picture.height,
                  picture.width * 4, QImage::Format_ARGB32);
    QImage scaled = source.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        .convertToFormat(QImage::Format_ARGB32);
    out.width = scaled.width();
    out.height = scaled.height();
    out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
        std::memcpy(out.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(out.width),
                    scaled.constScanLine(y), static_cast<size_t>(out.width) * 4);
    }
    return out;
}

}  // namespace qm::platform
