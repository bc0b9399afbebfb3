// The tray picture Printer Setup shows.
#include "printing/tray_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace qm {
namespace {

// The tray picture turns with the feed: the stamp, at the envelope's top
// right read the right way up, lands in the corner the turn takes it to, and
// the envelope moves across a letter tray with the position.
TEST(TrayPicture, TheStampFollowsTheTurnAndTheEnvelopeThePosition) {
    const EnvelopeSize& ten = EnvelopeSizeNamed("#10");
    // The centre of the stamp's colour, as fractions of the envelope's outline.
    const auto stamp = [](const Picture& p) {
        double x = 0, y = 0, n = 0;
        int left = p.width, top = p.height, right = 0, bottom = 0;
        for (int row = 0; row < p.height; ++row) {
            for (int col = 0; col < p.width; ++col) {
                const uint32_t pixel = p.pixels[static_cast<size_t>(row * p.width + col)];
                if (pixel == 0xFFB03030) x += col, y += row, ++n;
                if (pixel == 0xFF303030) {
                    left = std::min(left, col), top = std::min(top, row);
                    right = std::max(right, col), bottom = std::max(bottom, row);
                }
            }
        }
        if (!n || right <= left || bottom <= top) return std::pair{-1.0, -1.0};
        return std::pair{(x / n - left) / (right - left), (y / n - top) / (bottom - top)};
    };
    const struct {
        FeedOrientation orientation;
        bool right, bottom;  // the quarter the stamp lies in
    } turns[] = {
        {FeedOrientation::Landscape, true, false},
        {FeedOrientation::PortraitClockwise, true, true},
        {FeedOrientation::PortraitCounterClockwise, false, false},
        {FeedOrientation::LandscapeTurned, false, true},
    };
    for (const auto& t : turns) {
        PrinterFeed feed;
        feed.orientation = t.orientation;
        const auto [x, y] = stamp(TrayPicture(feed, ten, LetterPaper(), 200, 170));
        ASSERT_GE(x, 0) << FeedOrientationText(t.orientation);
        EXPECT_EQ(x > 0.5, t.right) << FeedOrientationText(t.orientation);
        EXPECT_EQ(y > 0.5, t.bottom) << FeedOrientationText(t.orientation);
    }
    PrinterFeed left, right;
    left.orientation = right.orientation = FeedOrientation::PortraitClockwise;
    left.position = FeedPosition::Left;
    right.position = FeedPosition::Right;
    // Against the tray's left edge or its right: the envelope's outline moves across.
    const auto outlineLeft = [](const Picture& p) {
        for (int col = 0; col < p.width; ++col) {
            for (int row = 0; row < p.height; ++row) {
                if (p.pixels[static_cast<size_t>(row * p.width + col)] == 0xFF303030) return col;
            }
        }
        return -1;
    };
    EXPECT_LT(outlineLeft(TrayPicture(left, ten, LetterPaper(), 200, 170)) + 50,
              outlineLeft(TrayPicture(right, ten, LetterPaper(), 200, 170)));
}

}  // namespace
}  // namespace qm
