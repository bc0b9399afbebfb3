// Drawing an envelope through PrintPack, with the print geometry (printer
// pixels at 600 dpi) or the preview geometry (preview picture pixels).
#pragma once

#include "model/envelope/envelope.h"
#include "printing/print_pack.h"

namespace qm {

enum class Geometry { Print, Preview };

// Draws the sender block, the logo and the addressee block on the open page
// or preview picture. Changes nothing.
void DrawEnvelope(platform::PrintPack& pack, const Envelope& envelope, Geometry geometry);

// The page settings of every envelope job: landscape #10.
inline constexpr const char* kEnvelopePageSettings = "Orientation=2,Papersize=20";

}  // namespace qm
