// Drawing an envelope through PrintPack: on a printer page, a PDF page or the
// preview picture alike, in printer pixels at 600 dpi from the top-left corner
// of the printable area. The preview scales the same drawing to its picture.
#pragma once

#include "model/envelope/envelope.h"
#include "printing/print_pack.h"

namespace qm {

// Draws the sender block, the logo and the addressee block on the open page
// or preview picture. Changes nothing.
void DrawEnvelope(platform::PrintPack& pack, const Envelope& envelope);

// The page settings of every envelope job: landscape #10.
inline constexpr const char* kEnvelopePageSettings = "Orientation=2,Papersize=20";

}  // namespace qm
