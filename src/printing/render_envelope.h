// Drawing an envelope through PrintPack: on a printer page, a PDF page or the
// preview picture alike, in printer pixels at 600 dpi from the top-left corner
// of the printable area. The preview scales the same drawing to its picture.
#pragma once

#include <string>

#include "model/envelope/envelope.h"
#include "model/settings/printer_feed.h"
#include "printing/print_pack.h"

namespace qm {

// Selects the font (face, points, style) for the text drawn next.
void SelectEnvelopeFont(platform::PrintPack& pack, const EnvelopeFont& font);

// What drawing changed so that the envelope's words stay on it.
struct EnvelopeDrawn {
    bool addresseeFitted = false;  // the address was made smaller or a line broken to fit
};

// Draws the sender block, the logo and the addressee block on the open page
// or preview picture. An addressee block that would pass the printable area's
// right edge is made smaller as a whole, down to the smallest size, then its
// too-wide lines broken at a comma or space (see ShrinkThenWrap); a block
// that fits is drawn as it always was. Changes nothing.
EnvelopeDrawn DrawEnvelope(platform::PrintPack& pack, const Envelope& envelope);

// The page settings of a landscape #10 envelope.
inline constexpr const char* kEnvelopePageSettings = "Orientation=2,Papersize=20";

// Opens the printer (or the PDF file) for envelopes of the named size, laid
// on the page as the printer's feed settings say.
Outcome OpenEnvelopePrinter(platform::PrintPack& pack, const std::string& printer, const std::string& sizeName,
                            const PrinterFeed& feed);
Outcome OpenEnvelopePdfFile(platform::PrintPack& pack, const std::string& path, const std::string& sizeName,
                            const PrinterFeed& feed);

}  // namespace qm
