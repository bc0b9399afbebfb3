// The one map from the envelope onto the sheet: each turn puts the stamp
// corner where the envelope, fed that way, has it; the position moves it
// across the tray; the shift moves it as seen on the envelope.
#include "model/envelope/feed_placement.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

const Paper kA4{"iso_a4_210x297mm", "A4", Length::Mm(210), Length::Mm(297)};

// #10: 241.3 x 104.775 mm.
TEST(FeedPlacement, EachTurnPutsTheEnvelopesCornersWhereTheFeedHasThem) {
    const EnvelopeSize& ten = EnvelopeSizeNamed("#10");
    const double w = ten.width.mm(), h = ten.height.mm();
    const struct {
        FeedOrientation orientation;
        double topLeftX, topLeftY;    // where the envelope's top-left corner lands
        double topRightX, topRightY;  // and its top-right (stamp) corner
    } cases[] = {
        {FeedOrientation::Landscape, 0, 0, w, 0},
        {FeedOrientation::LandscapeTurned, w, h, 0, h},
        {FeedOrientation::PortraitClockwise, h, 0, h, w},  // its top edge to the right
        {FeedOrientation::PortraitCounterClockwise, 0, w, 0, 0},
    };
    for (const auto& c : cases) {
        PrinterFeed feed;
        feed.orientation = c.orientation;
        const EnvelopeOnPage m = PlaceEnvelope(ten, feed, AcrossFeed(ten, c.orientation));
        const PagePoint topLeft = m.Map({}), topRight = m.Map({ten.width, Length()});
        const char* name = FeedOrientationText(c.orientation);
        EXPECT_NEAR(topLeft.x.mm(), c.topLeftX, 1e-9) << name;
        EXPECT_NEAR(topLeft.y.mm(), c.topLeftY, 1e-9) << name;
        EXPECT_NEAR(topRight.x.mm(), c.topRightX, 1e-9) << name;
        EXPECT_NEAR(topRight.y.mm(), c.topRightY, 1e-9) << name;
        // Every corner stays on the sheet the envelope is as wide as.
        const PagePoint bottomRight = m.Map({ten.width, ten.height});
        EXPECT_GE(std::min({topLeft.x, topRight.x, bottomRight.x}).mm(), -1e-9) << name;
        EXPECT_LE(std::max({topLeft.x, topRight.x, bottomRight.x}), AcrossFeed(ten, c.orientation) + Length::Mm(1e-9))
            << name;
    }
}

TEST(FeedPlacement, ThePositionMovesItAcrossTheTrayAndTheShiftAsSeenOnTheEnvelope) {
    const EnvelopeSize& dl = EnvelopeSizeNamed("DL");  // 220 x 110 mm
    const Length letter = Length::Inches(8.5);         // 215.9 mm
    PrinterFeed feed;
    feed.orientation = FeedOrientation::PortraitClockwise;  // 110 mm across
    const struct {
        FeedPosition position;
        double left;  // the envelope's left edge on the sheet
    } places[] = {
        {FeedPosition::Left, 0},
        {FeedPosition::Centre, (215.9 - 110) / 2},
        {FeedPosition::Right, 215.9 - 110},
        {FeedPosition::Printer, 0},  // the printer takes the envelope's size: the sheet is the envelope
    };
    for (const auto& p : places) {
        feed.position = p.position;
        const EnvelopeOnPage m = PlaceEnvelope(dl, feed, letter);
        // Turned clockwise, the envelope's bottom-left corner is the leftmost.
        EXPECT_NEAR(m.Map({Length(), dl.height}).x.mm(), p.left, 1e-9) << FeedPositionText(p.position);
    }
    // Shifted 2 mm right and 3 mm down on the envelope: turned clockwise, that
    // is 3 mm to the left and 2 mm down the sheet.
    feed.position = FeedPosition::Left;
    const EnvelopeOnPage plain = PlaceEnvelope(dl, feed, letter);
    feed.shiftRight = Length::Mm(2);
    feed.shiftDown = Length::Mm(3);
    const EnvelopeOnPage shifted = PlaceEnvelope(dl, feed, letter);
    const PagePoint before = plain.Map({Length::Mm(50), Length::Mm(20)});
    const PagePoint after = shifted.Map({Length::Mm(50), Length::Mm(20)});
    EXPECT_NEAR((after.x - before.x).mm(), -3, 1e-9);
    EXPECT_NEAR((after.y - before.y).mm(), 2, 1e-9);
}

// Fed across a letter tray, an envelope must lie on the sheet, or part of it
// prints off the paper; a printer that takes the envelope's size takes any.
TEST(FeedPlacement, AnEnvelopeThatDoesNotFitTheTraysSheetIsRefusedWithItsReason) {
    const struct {
        const char* size;
        FeedOrientation orientation;
        FeedPosition position;
        const char* refusal;  // "" when it fits
        Paper tray = LetterPaper();
    } cases[] = {
        {"#10", FeedOrientation::Landscape, FeedPosition::Centre,
         "A #10 envelope fed Landscape lies 241 mm across the tray, wider than its Letter sheet (216 mm): choose "
         "another envelope size, or another feed orientation or position in Printer Setup"},
        {"#10", FeedOrientation::PortraitClockwise, FeedPosition::Centre, ""},
        {"DL", FeedOrientation::Landscape, FeedPosition::Left,
         "A DL envelope fed Landscape lies 220 mm across the tray, wider than its Letter sheet (216 mm): choose "
         "another envelope size, or another feed orientation or position in Printer Setup"},
        {"B4", FeedOrientation::PortraitCounterClockwise, FeedPosition::Right,
         "A B4 envelope fed Portrait Counter-clockwise lies 250 mm across the tray, wider than its Letter sheet (216 "
         "mm): choose another envelope size, or another feed orientation or position in Printer Setup"},
        {"#14", FeedOrientation::PortraitClockwise, FeedPosition::Centre,
         "A #14 envelope fed Portrait Clockwise is 292 mm long in the feed, longer than the tray's Letter sheet (279 "
         "mm): choose another envelope size, or another feed orientation or position in Printer Setup"},
        {"A7", FeedOrientation::PortraitClockwise, FeedPosition::Left, ""},
        {"10x13", FeedOrientation::Landscape, FeedPosition::Printer, ""},  // the printer's own envelope size
        // A DL user's tray holds A4: narrower than a letter sheet, longer.
        {"DL", FeedOrientation::Landscape, FeedPosition::Centre,
         "A DL envelope fed Landscape lies 220 mm across the tray, wider than its A4 sheet (210 mm): choose another "
         "envelope size, or another feed orientation or position in Printer Setup",
         kA4},
        {"#14", FeedOrientation::PortraitClockwise, FeedPosition::Centre, "", kA4},
    };
    for (const auto& c : cases) {
        PrinterFeed feed;
        feed.orientation = c.orientation;
        feed.position = c.position;
        EXPECT_EQ(FeedRefusal(EnvelopeSizeNamed(c.size), feed, c.tray), c.refusal) << c.size << " " << c.tray.name;
    }
}

}  // namespace
}  // namespace qm
