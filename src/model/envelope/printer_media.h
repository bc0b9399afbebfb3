// What a printer takes: the sheets it lists (its driver's page sizes) and,
// when it takes sizes of its own, their range; the paper its tray holds; and
// whether an envelope, fed as Printer Setup says, is something it can print
// on. A size a printer does not take would reach it as another (the spooler
// falls back to its default paper and scales the page to fit), so it is
// refused before anything prints, with the ways out.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/envelope/envelope_size.h"
#include "model/settings/printer_feed.h"
#include "model/units/length.h"

namespace qm {

// One sheet, its short side across the feed.
struct Paper {
    std::string media;  // what the spooler is asked for: a PWG name or the driver's ("A4")
    std::string name;   // for the user: "Letter", "Envelope #10"
    Length width;       // the short side
    Length length;      // the long side
};

// The letter sheet a tray holds when nothing else is known.
Paper LetterPaper();

struct PrinterMedia {
    bool known = false;  // nothing was learned (the PDF printer, a printer that did not answer): nothing is refused
    std::vector<Paper> sizes;
    std::optional<Paper> defaultPaper;
    bool custom = false;  // takes sizes of its own, short and long side within the range below
    Length minWidth, minLength, maxWidth, maxLength;
};

// Whether the printer takes a sheet of that size (either side first, within a millimetre).
bool Takes(const PrinterMedia& media, Length width, Length length);

// The paper in the tray for a feed across it: the printer's size the feed
// names (PrinterFeed::trayPaper: the driver's name, or a PWG name such as
// "iso_a4_210x297mm" matched by its dimensions), else the printer's default
// paper, else Letter.
Paper TrayPaper(const PrinterMedia& media, const PrinterFeed& feed);

// When the feed names a tray paper that matches none of the printer's
// sizes (an edited printers.inf), what is used instead, in words; empty when
// it names one, or none.
std::string UnknownTrayPaper(const std::string& printer, const PrinterMedia& media, const PrinterFeed& feed);

// The paper a PWG media name describes by its dimensions ("iso_a4_210x297mm",
// "na_number-10_4.125x9.5in"); none for any other name.
std::optional<Paper> PaperOfPwgName(std::string_view name);

// Why the printer cannot take the envelope fed as `feed` says, in words for
// the user naming the ways out; empty when it can, or when nothing is known
// of the printer.
std::string SizeRefusal(const std::string& printer, const PrinterMedia& media, const EnvelopeSize& size,
                        const PrinterFeed& feed);

// The sizes a printer takes, for Printer Setup: "Letter (216 x 279 mm),
// Envelope #10 (105 x 241 mm); sizes of its own from 76 x 127 mm to 216 x 356 mm".
std::string MediaText(const PrinterMedia& media);

}  // namespace qm
