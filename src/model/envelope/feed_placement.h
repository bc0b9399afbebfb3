// Where an envelope lies on the sheet the printer is given: the one turn,
// position across the tray and shift that every drawing of an envelope goes
// through (the print, its preview, the test envelope and Printer Setup's
// tray picture).
#pragma once

#include "model/envelope/envelope_size.h"
#include "model/envelope/printer_media.h"
#include "model/settings/printer_feed.h"
#include "model/units/length.h"

#include <string>

namespace qm {

struct PagePoint {
    Length x, y;
    friend constexpr bool operator==(const PagePoint&, const PagePoint&) = default;
};

// An affine map from the envelope read the right way up (from its top-left
// corner) to the sheet as the printer takes it (from the sheet's top-left
// corner, the feed edge at the top): x' = xx x + xy y + dx, y' = yx x + yy y + dy.
struct EnvelopeOnPage {
    double xx = 1, xy = 0, yx = 0, yy = 1;
    Length dx, dy;
    PagePoint Map(PagePoint onEnvelope) const {
        return {onEnvelope.x * xx + onEnvelope.y * xy + dx, onEnvelope.x * yx + onEnvelope.y * yy + dy};
    }
};

// Whether the feed turns the envelope a quarter, so its long side runs along the feed.
bool TurnedAQuarter(FeedOrientation orientation);

// The envelope's extent across the feed, as it lies in the tray.
Length AcrossFeed(const EnvelopeSize& size, FeedOrientation orientation);
// Its extent along the feed.
Length AlongFeed(const EnvelopeSize& size, FeedOrientation orientation);

// Why the envelope cannot go through the feed, in words for the user: fed
// across a tray, it must lie on the tray's paper, or part of it would print
// off the sheet. Empty when it fits, and for a printer that takes the
// envelope's own size.
std::string FeedRefusal(const EnvelopeSize& size, const PrinterFeed& feed, const Paper& tray);

// The map for the envelope fed as `feed` says onto a sheet `sheetWidth` wide
// across the feed (for a printer that takes the envelope's own size, the
// envelope's extent across). The shift moves the envelope's drawing as seen
// on the envelope read the right way up.
EnvelopeOnPage PlaceEnvelope(const EnvelopeSize& size, const PrinterFeed& feed, Length sheetWidth);

}  // namespace qm
