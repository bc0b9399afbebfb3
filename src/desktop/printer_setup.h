// Options > "Printer Setup...": how the printer shown in the main window's
// list takes envelopes (feed orientation, position across the tray, a shift
// right and down), with a small picture of the envelope in the tray that
// turns with the choice, and a button that prints the test envelope through
// the settings shown. OK stores them in printers.inf; Cancel, Escape or the
// close box leaves the file as it was (a test envelope stores what it used).
#pragma once

#include <string>

#include "desktop/program_state.h"
#include "model/envelope/envelope_size.h"
#include "model/envelope/picture.h"
#include "model/settings/printer_feed.h"

namespace qm {

enum PrinterSetupControlId : int {
    SetupOrientationLabel = 700,
    SetupOrientationList = 701,
    SetupPositionLabel = 702,
    SetupPositionList = 703,
    SetupShiftRightLabel = 704,
    SetupShiftRightField = 705,
    SetupShiftDownLabel = 706,
    SetupShiftDownField = 707,
    SetupTrayPicture = 708,
    SetupTestButton = 709,
    SetupOkButton = 710,
    SetupCancelButton = 711,
    SetupHint = 712,
};

// The text the position list shows for a printer that takes the envelope's size.
inline constexpr const char* kPrinterOwnSize = "The printer's envelope size";

// The envelope in the tray as the printer takes it, seen from above with the
// feed edge at the top: the tray (a letter-width one when the envelope lies
// across it), the envelope turned as fed, its stamp corner and address lines.
Picture TrayPicture(const PrinterFeed& feed, const EnvelopeSize& size, int width, int height);

void OpenPrinterSetup(Program& program, const std::string& printer);

}  // namespace qm
