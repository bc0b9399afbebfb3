// How each printer takes envelopes: kept per printer in the data folder's
// "printers.inf" (the settings-file format, a group per printer named by the
// printer). qm.inf and the books' settings files are not touched.
//
//   [Office Laser]
//   Feed Orientation=Portrait Clockwise
//   Feed Position=Centre
//   Shift Right=1.5 mm
//   Shift Down=-0.06 in
//   Tray Paper=iso_a4_210x297mm
#pragma once

#include <optional>
#include <string>

#include "model/units/length.h"
#include "os/outcome.h"

namespace qm {

inline constexpr const char* kPrinterFeedFile = "printers.inf";

// How the envelope lies in the tray as the printer takes it: landscape as
// the page is drawn; portrait, the envelope turned a quarter clockwise or
// counter-clockwise; or landscape turned half round.
enum class FeedOrientation { Landscape, PortraitClockwise, PortraitCounterClockwise, LandscapeTurned };

// Where the envelope lies across a letter-width tray, for a printer without
// an envelope size of its own; Printer: the printer takes the envelope's
// size, and the page is the envelope.
enum class FeedPosition { Printer, Left, Centre, Right };

struct PrinterFeed {
    FeedOrientation orientation = FeedOrientation::Landscape;
    FeedPosition position = FeedPosition::Printer;
    Length shiftRight;  // as seen on the envelope read the right way up
    Length shiftDown;
    // The paper in the tray, for a feed across it: the spooler's name of one
    // of the printer's sizes; empty for the printer's default paper.
    std::string trayPaper;
    // As the program has always printed: nothing turned, placed or shifted.
    bool IsPlain() const {
        return orientation == FeedOrientation::Landscape && position == FeedPosition::Printer &&
               shiftRight == Length() && shiftDown == Length() && trayPaper.empty();
    }
    friend bool operator==(const PrinterFeed&, const PrinterFeed&) = default;
};

// The words the file and the setup window use for each choice.
const char* FeedOrientationText(FeedOrientation orientation);
const char* FeedPositionText(FeedPosition position);  // "" for Printer
std::optional<FeedOrientation> FeedOrientationFromText(const std::string& text);
std::optional<FeedPosition> FeedPositionFromText(const std::string& text);

// A length as typed: a decimal with "mm" or "in" ("1.5 mm", "-0.06 in",
// "2mm"); none when it is anything else or beyond 100 mm.
std::optional<Length> LengthFromText(const std::string& text);
// The length for the file: "1.5 mm".
std::string LengthText(Length length);

// The printer's settings from the file in the data folder; a printer without
// a group, a missing or damaged file, or a value that does not read gives
// the plain feed for that value.
PrinterFeed ReadPrinterFeed(const std::string& dataFolder, const std::string& printer);

// Stores the printer's settings, leaving the other printers' groups as they are.
Outcome SavePrinterFeed(const std::string& dataFolder, const std::string& printer, const PrinterFeed& feed);

}  // namespace qm
