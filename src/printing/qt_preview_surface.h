// The preview's picture of one page: the whole page at a box's size, grey
// where the printer cannot print and white where it can; drawing is clipped
// to the printable part but for guides (a label's outline), and turned as
// the page is.
#pragma once

#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QTransform>
#include <memory>
#include <optional>

#include "model/envelope/picture.h"

namespace qm::platform {

class PreviewSurface {
public:
    // Starts a picture of the page of `layout` that fits width x height;
    // false when there is no page to show.
    bool Start(const QPageLayout& layout, int width, int height, const std::optional<QTransform>& turn);
    void Stop();
    void Clear();
    // The painter while the picture is drawn; none otherwise.
    QPainter* Painter() const { return painter_.get(); }
    std::optional<Picture> Take() const;

private:
    QImage image_;
    std::unique_ptr<QPainter> painter_;
};

}  // namespace qm::platform
