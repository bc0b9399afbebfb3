// "Printer Setup - <printer>": how a printer takes envelopes (feed
// orientation, position across the tray, the tray's paper, a shift right and
// down) and the sizes it takes, with a
// picture of the envelope in the tray that turns with the choice, and a
// button that prints the test envelope through the settings shown. OK keeps
// them; Cancel, Escape or the close box leaves them as they were (a test
// envelope prints through the settings shown and keeps nothing). OK with a
// shift that does not read, or a feed the envelope cannot go through, keeps
// the dialog open and says why on its hint line.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/envelope/picture.h"
#include "model/settings/printer_feed.h"

namespace qm::platform {

// The text the position list shows for a printer that takes the envelope's size.
inline constexpr const char* kPrinterOwnSize = "The printer's envelope size";

struct PrinterSetupActions {
    // The tray picture for the turn and position shown (no shift), at `width` x `height`.
    std::function<Picture(const PrinterFeed& feed, int width, int height)> tray;
    // Why the book's envelope cannot go through that feed; empty when it can.
    std::function<std::string(const PrinterFeed& feed)> refusal;
    // Keeps the settings; empty when kept, else the reason they were not.
    std::function<std::string(const PrinterFeed& feed)> keep;
    // Prints the test envelope through the settings, keeping nothing; what
    // happened, in words for the hint line.
    std::function<std::string(const PrinterFeed& feed)> printTest;
};

// What the printer takes: the sizes in words, and the papers its tray can
// hold (the spooler's name and the name shown), the printer's default first
// under an empty name.
struct PrinterPapers {
    std::string sizesTaken;
    std::vector<std::pair<std::string, std::string>> trayPapers;
    std::string note = {};  // said on the hint line as the window opens (a tray paper that names none of these)
};

void RunPrinterSetupDialog(int owner, const std::string& printer, const PrinterFeed& feed, const PrinterPapers& papers,
                           const PrinterSetupActions& actions);

}  // namespace qm::platform
