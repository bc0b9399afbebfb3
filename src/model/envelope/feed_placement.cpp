#include "model/envelope/feed_placement.h"

#include <cmath>

#include "text/text.h"

namespace qm {

bool TurnedAQuarter(FeedOrientation orientation) {
    return orientation == FeedOrientation::PortraitClockwise ||
           orientation == FeedOrientation::PortraitCounterClockwise;
}

Length AcrossFeed(const EnvelopeSize& size, FeedOrientation orientation) {
    return TurnedAQuarter(orientation) ? size.height : size.width;
}

Length AlongFeed(const EnvelopeSize& size, FeedOrientation orientation) {
    return TurnedAQuarter(orientation) ? size.width : size.height;
}

std::string FeedRefusal(const EnvelopeSize& size, const PrinterFeed& feed, const Paper& tray) {
    if (feed.position == FeedPosition::Printer) return {};
    const auto mm = [](Length length) { return NumberToText(std::llround(length.mm())); };
    const Length across = AcrossFeed(size, feed.orientation), along = AlongFeed(size, feed.orientation);
    const std::string envelope =
        std::string("A ") + size.name + " envelope fed " + FeedOrientationText(feed.orientation);
    const std::string wayOut =
        ": choose another envelope size, or another feed orientation or position in Printer Setup";
    constexpr Length kSlack = Length::Mm(0.5);  // a size given in the other unit, rounded
    if (across > tray.width + kSlack) {
        return envelope + " lies " + mm(across) + " mm across the tray, wider than its " + tray.name + " sheet (" +
               mm(tray.width) + " mm)" + wayOut;
    }
    if (along > tray.length + kSlack) {
        return envelope + " is " + mm(along) + " mm long in the feed, longer than the tray's " + tray.name +
               " sheet (" + mm(tray.length) + " mm)" + wayOut;
    }
    return {};
}

EnvelopeOnPage PlaceEnvelope(const EnvelopeSize& size, const PrinterFeed& feed, Length sheetWidth) {
    Length left;  // from the sheet's left edge to the envelope's, across the feed
    const Length room = sheetWidth - AcrossFeed(size, feed.orientation);
    if (feed.position == FeedPosition::Centre) left = room / 2;
    if (feed.position == FeedPosition::Right) left = room;
    // The turn, then the envelope put in its place on the sheet.
    EnvelopeOnPage m;
    switch (feed.orientation) {
        case FeedOrientation::Landscape: m = {1, 0, 0, 1, left, Length()}; break;
        case FeedOrientation::LandscapeTurned:  // half round
            m = {-1, 0, 0, -1, left + size.width, size.height};
            break;
        case FeedOrientation::PortraitClockwise:  // its top edge to the right
            m = {0, -1, 1, 0, left + size.height, Length()};
            break;
        case FeedOrientation::PortraitCounterClockwise:  // its top edge to the left
            m = {0, 1, -1, 0, left, size.width};
            break;
    }
    // The shift, on the envelope before it is turned.
    const PagePoint shifted = m.Map({feed.shiftRight, feed.shiftDown});
    const PagePoint origin = m.Map({});
    m.dx += shifted.x - origin.x;
    m.dy += shifted.y - origin.y;
    return m;
}

}  // namespace qm
