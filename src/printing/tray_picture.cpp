#include "printing/tray_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace qm {

namespace {

constexpr double kLetterWidthMm = 215.9;

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kTray = 0xFFD0D0D0;
constexpr uint32_t kOutline = 0xFF303030;
constexpr uint32_t kStamp = 0xFFB03030;
constexpr uint32_t kLines = 0xFF808080;

// A box in the envelope's own frame, 0 to 1 each way, read the right way up.
struct UnitBox {
    double left, top, right, bottom;
};

class TrayDrawing {
public:
    TrayDrawing(int width, int height) {
        picture_.width = width;
        picture_.height = height;
        picture_.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), kWhite);
    }
    void Fill(double left, double top, double right, double bottom, uint32_t colour) {
        const int x0 = std::clamp(static_cast<int>(std::lround(left)), 0, picture_.width);
        const int x1 = std::clamp(static_cast<int>(std::lround(right)), 0, picture_.width);
        const int y0 = std::clamp(static_cast<int>(std::lround(top)), 0, picture_.height);
        const int y1 = std::clamp(static_cast<int>(std::lround(bottom)), 0, picture_.height);
        for (int y = y0; y < y1; ++y) {
            std::fill_n(picture_.pixels.begin() + static_cast<ptrdiff_t>(y) * picture_.width + x0, std::max(0, x1 - x0),
                        colour);
        }
    }
    Picture Take() { return std::move(picture_); }

private:
    Picture picture_;
};

}  // namespace

Picture TrayPicture(const PrinterFeed& feed, const EnvelopeSize& size, int width, int height) {
    TrayDrawing drawing(width, height);
    const bool turned = feed.orientation == FeedOrientation::PortraitClockwise ||
                        feed.orientation == FeedOrientation::PortraitCounterClockwise;
    const double acrossMm = turned ? size.heightMm : size.widthMm;  // across the tray
    const double alongMm = turned ? size.widthMm : size.heightMm;   // in the feed direction
    const bool acrossTray = feed.position != FeedPosition::Printer;
    const double trayMm = acrossTray ? std::max(kLetterWidthMm, acrossMm) : acrossMm;
    const double scale = std::min((width - 20) / trayMm, (height - 20) / alongMm);
    const double trayLeft = (width - trayMm * scale) / 2;
    drawing.Fill(trayLeft - 4, 6, trayLeft + trayMm * scale + 4, height, kTray);

    double left = trayLeft;
    if (feed.position == FeedPosition::Centre) left += (trayMm - acrossMm) * scale / 2;
    if (feed.position == FeedPosition::Right) left += (trayMm - acrossMm) * scale;
    const double top = 10, w = acrossMm * scale, h = alongMm * scale;
    // The envelope's own frame onto the picture, turned as fed.
    auto place = [&](const UnitBox& b, uint32_t colour) {
        double l = b.left, t = b.top, r = b.right, d = b.bottom;
        switch (feed.orientation) {
            case FeedOrientation::Landscape: break;
            case FeedOrientation::LandscapeTurned:
                l = 1 - b.right, r = 1 - b.left, t = 1 - b.bottom, d = 1 - b.top;
                break;
            case FeedOrientation::PortraitClockwise:  // its top edge to the right
                l = 1 - b.bottom, r = 1 - b.top, t = b.left, d = b.right;
                break;
            case FeedOrientation::PortraitCounterClockwise:  // its top edge to the left
                l = b.top, r = b.bottom, t = 1 - b.right, d = 1 - b.left;
                break;
        }
        drawing.Fill(left + l * w, top + t * h, left + r * w, top + d * h, colour);
    };
    place({0, 0, 1, 1}, kOutline);
    place({0.01, 0.02, 0.99, 0.98}, kWhite);
    place({0.86, 0.08, 0.95, 0.3}, kStamp);
    for (double line : {0.5, 0.6, 0.7}) place({0.42, line, 0.8, line + 0.05}, kLines);
    return drawing.Take();
}

}  // namespace qm
