#include "printing/tray_picture.h"

#include "model/envelope/feed_placement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace qm {

namespace {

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

Picture TrayPicture(const PrinterFeed& feed, const EnvelopeSize& size, const Paper& trayPaper, int width, int height) {
    TrayDrawing drawing(width, height);
    PrinterFeed turn = feed;  // the picture shows the turn and the place, not the shift
    turn.shiftRight = turn.shiftDown = Length();
    const Length across = AcrossFeed(size, feed.orientation), along = AlongFeed(size, feed.orientation);
    const bool acrossTray = feed.position != FeedPosition::Printer;
    // The real tray: an envelope too wide for its sheet is shown hanging over it.
    const Length tray = acrossTray ? trayPaper.width : across;
    const EnvelopeOnPage onTray = PlaceEnvelope(size, turn, tray);
    const double scale = std::min((width - 20) / std::max(tray, across).mm(), (height - 20) / along.mm());  // px/mm
    const double trayLeft = (width - tray.mm() * scale) / 2;
    constexpr double kTop = 10;
    drawing.Fill(trayLeft - 4, 6, trayLeft + tray.mm() * scale + 4, height, kTray);
    // A box of the envelope read the right way up, where the feed puts it.
    auto place = [&](const UnitBox& b, uint32_t colour) {
        const PagePoint a = onTray.Map({size.width * b.left, size.height * b.top});
        const PagePoint c = onTray.Map({size.width * b.right, size.height * b.bottom});
        drawing.Fill(trayLeft + std::min(a.x, c.x).mm() * scale, kTop + std::min(a.y, c.y).mm() * scale,
                     trayLeft + std::max(a.x, c.x).mm() * scale, kTop + std::max(a.y, c.y).mm() * scale, colour);
    };
    place({0, 0, 1, 1}, kOutline);
    place({0.01, 0.02, 0.99, 0.98}, kWhite);
    place({0.86, 0.08, 0.95, 0.3}, kStamp);
    for (double line : {0.5, 0.6, 0.7}) place({0.42, line, 0.8, line + 0.05}, kLines);
    return drawing.Take();
}

}  // namespace qm
