// The test envelope a user prints to find how a printer feeds: rulers along
// the top and left (marks every millimetre and sixteenth of an inch,
// numbered every 10 mm and half inch, each giving the distance from the
// envelope's left or top edge), a cross at the sender block's and at the
// addressee block's corner with their intended distances from the edges, and
// one line saying what to do. Every mark is measured from the envelope's
// edges, wherever the printer's printable area begins. It prints through
// the printer's feed settings, so a second one shows the correction.
#pragma once

#include "model/envelope/envelope.h"
#include "printing/print_pack.h"

namespace qm {

// Draws the test envelope for the envelope's size and block corners on the
// open page.
void DrawTestEnvelope(platform::PrintPack& pack, const Envelope& envelope);

// The corners the crosses mark, in printer pixels from the printable area's
// corner: the sender block's (the logo's, with a logo) and the addressee's.
struct BlockCorners {
    double senderX, senderY, addresseeX, addresseeY;
};
BlockCorners CornersOf(const Envelope& envelope);

}  // namespace qm
