// The envelopes the program prints on, and how each is asked of a printer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/units/length.h"

namespace qm {

struct EnvelopeSize {
    const char* name;  // as the menu and the book's settings name it: "#10", "A7", "DL"
    Length width;      // the long side: the envelope lies landscape
    Length height;
    int paperCode;      // the printing system's envelope code; 0 for a size it has none for
    const char* media;  // the spooler's (PWG) media name, short side first
};

inline constexpr const char* kDefaultEnvelopeSize = "#10";

// Every size, in the order the menu lists them; #10 first.
const std::vector<EnvelopeSize>& EnvelopeSizes();

// The size of that name; #10 for a name that is none of them.
const EnvelopeSize& EnvelopeSizeNamed(std::string_view name);

// The size as a person reads it, its name and its dimensions short side
// first: "#10 (4 1/8 x 9 1/2 in)" for a size made in inches (to an eighth),
// "DL (110 x 220 mm)" for the others.
std::string EnvelopeSizeLabel(const EnvelopeSize& size);
// The dimensions alone: "4 1/8 x 9 1/2 in", "110 x 220 mm".
std::string EnvelopeSizeDimensions(const EnvelopeSize& size);

// The page settings text for the size, landscape: "Orientation=2,Papersize=20"
// for #10 (the text the program has always sent), or for a size without a
// code "Orientation=2,Papersize=0,PaperWidth=W,PaperLength=L" in tenths of a
// millimetre, the short side as the width.
std::string PageSettingsFor(const EnvelopeSize& size);

}  // namespace qm
