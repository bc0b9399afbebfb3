/*
 * Draws a page's preview into an image. Start fits the page into the box while keeping its
 * proportions, fills the image grey, paints the printable part white, and leaves a painter whose
 * origin is the printable corner, in kResolution pixels. Stop ends the painter but keeps the image
 * for Take, and Clear drops both.
 */
#include "printing/qt_preview_surface.h"

#include <QColor>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "printing/qt_pages.h"
#include "printing/qt_picture.h"

namespace qm::platform {

namespace {

// The preview's band where the printer cannot print.
constexpr QRgb kUnprintableBand = 0xFFE4E4E4;

}  // namespace

bool PreviewSurface::Start(const QPageLayout& layout, int width, int height, const std::optional<QTransform>& turn) {
    image_ = QImage();
    if (width <= 0 || height <= 0) return false;
    const QRect page = layout.fullRectPixels(kResolution);
    const QRect printable = layout.paintRectPixels(kResolution);
    if (page.isEmpty() || printable.isEmpty()) return false;
    // A Letter page at 600 dpi is 5100 x 6600 pixels. In a 400 x 400 box the scale is min(0.078,
    // 0.0606), giving a 309 x 400 image.
    const double scale =
        std::min(static_cast<double>(width) / page.width(), static_cast<double>(height) / page.height());
    image_ = QImage(std::max(1, static_cast<int>(std::lround(page.width() * scale))),
                    std::max(1, static_cast<int>(std::lround(page.height() * scale))), QImage::Format_RGB888);
    image_.fill(QColor::fromRgb(kUnprintableBand));
    painter_ = std::make_unique<QPainter>(&image_);
    painter_->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter_->scale(scale, scale);
    painter_->translate(printable.topLeft());
    const QRect area(QPoint(0, 0), printable.size());
    painter_->fillRect(area, Qt::white);
    painter_->setClipRect(area);
    // The turn is combined with the scale and shift, not put in their place.
    if (turn) painter_->setTransform(*turn, true);
    return true;
}

void PreviewSurface::Stop() {
    if (painter_) painter_->end();
    painter_.reset();
}

void PreviewSurface::Clear() {
    Stop();
    image_ = QImage();
}

std::optional<Picture> PreviewSurface::Take() const {
    if (image_.isNull()) return std::nullopt;
    return PictureOfImage(image_);
}

}  // namespace qm::platform
