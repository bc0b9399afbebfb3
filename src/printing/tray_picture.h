// The envelope in the tray as the printer takes it, seen from above with the
// feed edge at the top: the tray (its paper's width when the envelope lies
// across it, even when the envelope is wider and hangs over it), the
// envelope turned as fed, its stamp corner and address lines.
// Pure drawing into a picture; Printer Setup shows it.
#pragma once

#include "model/envelope/envelope_size.h"
#include "model/envelope/picture.h"
#include "model/envelope/printer_media.h"
#include "model/settings/printer_feed.h"

namespace qm {

Picture TrayPicture(const PrinterFeed& feed, const EnvelopeSize& size, const Paper& tray, int width, int height);

}  // namespace qm
