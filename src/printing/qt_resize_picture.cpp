// Resizing pictures with Qt's smooth scaling.
#include <QImage>

#include "printing/pictures.h"
#include "printing/qt_picture.h"

namespace qm::platform {

Picture ResizePicture(const Picture& picture, int width, int height) {
    if (picture.width <= 0 || picture.height <= 0 || width <= 0 || height <= 0) return {};
    const QImage source(reinterpret_cast<const uchar*>(picture.pixels.data()), picture.width, picture.height,
                        picture.width * 4, QImage::Format_ARGB32);
    return PictureOfImage(source.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

}  // namespace qm::platform
