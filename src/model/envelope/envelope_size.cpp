/*
 * Holds the fixed table of envelope sizes, each given in inches or millimetres with a
 * printing-system code and a spooler media name. It turns a size into a readable label and into
 * page-settings text. Lookup by name falls back to the first entry, #10. Dimensions are shown as
 * inch fractions when both sides are whole eighths, and as rounded millimetres otherwise.
 */
#include "model/envelope/envelope_size.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "text/text.h"

namespace qm {

namespace {

EnvelopeSize Inches(const char* name, double width, double height, int code, const char* media) {
    return {name, Length::Inches(width), Length::Inches(height), code, media};
}

EnvelopeSize Mm(const char* name, double width, double height, int code, const char* media) {
    return {name, Length::Mm(width), Length::Mm(height), code, media};
}

// The length in whole eighths of an inch, when it is one.
std::optional<int64_t> Eighths(Length length) {
    // The 1e-6 tolerance absorbs conversion error: 4.125 in gives 33 eighths, while DL's 110 mm
    // gives 34.65 and so no value.
    const double eighths = length.inches() * 8;
    const double whole = std::round(eighths);
    if (std::fabs(eighths - whole) > 1e-6) return std::nullopt;
    return static_cast<int64_t>(whole);
}

// "4 1/8", "9 1/2", "11"
std::string InchesText(int64_t eighths) {
    // 33 eighths gives "4", then part 1 of 8 gives "4 1/8"; 76 gives "9" and part 4 reduces to
    // "1/2".
    std::string text = NumberToText(eighths / 8);
    int64_t part = eighths % 8, of = 8;
    if (part == 0) return text;
    while (part % 2 == 0) part /= 2, of /= 2;
    return text + " " + NumberToText(part) + "/" + NumberToText(of);
}

}  // namespace

const std::vector<EnvelopeSize>& EnvelopeSizes() {
    // Built once on first call; the order is the menu's, and entry zero is the fallback used by
    // EnvelopeSizeNamed.
    static const std::vector<EnvelopeSize> sizes = {
        Inches("#10", 9.5, 4.125, 20, "na_number-10_4.125x9.5in"),
        Inches("#9", 8.875, 3.875, 19, "na_number-9_3.875x8.875in"),
        Inches("#6\u00be", 6.5, 3.625, 38, "na_personal_3.625x6.5in"),  // "#6¾"
        Inches("Monarch (#7\u00be)", 7.5, 3.875, 37, "na_monarch_3.875x7.5in"),
        Inches("#11", 10.375, 4.5, 21, "na_number-11_4.5x10.375in"),
        Inches("#12", 11, 4.75, 22, "na_number-12_4.75x11in"),
        Inches("#14", 11.5, 5, 23, "na_number-14_5x11.5in"),
        Inches("A2", 5.75, 4.375, 0, "na_a2_4.375x5.75in"),
        Inches("A6", 6.5, 4.75, 0, "custom_a6-envelope_4.75x6.5in"),
        Inches("A7", 7.25, 5.25, 0, "custom_a7-envelope_5.25x7.25in"),
        Inches("A9", 8.75, 5.75, 0, "custom_a9-envelope_5.75x8.75in"),
        Inches("6x9", 9, 6, 0, "na_6x9_6x9in"),
        Inches("6x9\u00bd", 9.5, 6, 0, "custom_6x9.5-envelope_6x9.5in"),
        Inches("9x12", 12, 9, 0, "na_9x12_9x12in"),
        Inches("10x13", 13, 10, 0, "na_10x13_10x13in"),
        Mm("DL", 220, 110, 27, "iso_dl_110x220mm"),
        Mm("C4", 324, 229, 30, "iso_c4_229x324mm"),
        Mm("C5", 229, 162, 28, "iso_c5_162x229mm"),
        Mm("C6", 162, 114, 31, "iso_c6_114x162mm"),
        Mm("C6/C5", 229, 114, 32, "iso_c6c5_114x229mm"),
        Mm("B4", 353, 250, 33, "iso_b4_250x353mm"),
        Mm("B5", 250, 176, 34, "iso_b5_176x250mm"),
        Mm("B6", 176, 125, 35, "iso_b6_125x176mm"),
    };
    return sizes;
}

const EnvelopeSize& EnvelopeSizeNamed(std::string_view name) {
    for (const EnvelopeSize& size : EnvelopeSizes()) {
        // Exact, case-sensitive match on the name.
        if (name == size.name) return size;
    }
    return EnvelopeSizes().front();
}

std::string EnvelopeSizeDimensions(const EnvelopeSize& size) {
    // The height is the short side, so it is printed first.
    const std::optional<int64_t> shortSide = Eighths(size.height), longSide = Eighths(size.width);
    if (shortSide && longSide) return InchesText(*shortSide) + " x " + InchesText(*longSide) + " in";
    // Millimetres are rounded to the nearest whole.
    const auto mm = [](Length length) { return NumberToText(std::llround(length.mm())); };
    return mm(size.height) + " x " + mm(size.width) + " mm";
}

std::string EnvelopeSizeLabel(const EnvelopeSize& size) {
    return std::string(size.name) + " (" + EnvelopeSizeDimensions(size) + ")";
}

std::string PageSettingsFor(const EnvelopeSize& size) {
    // A size with a code sends only the orientation and the code.
    if (size.paperCode != 0) return "Orientation=2,Papersize=" + NumberToText(size.paperCode);
    const auto tenths = [](Length length) { return NumberToText(static_cast<int64_t>(std::lround(length.mm() * 10))); };
    // A7's 5.25 in side is 133.35 mm, so it is sent as PaperWidth=1334.
    return "Orientation=2,Papersize=0,PaperWidth=" + tenths(size.height) + ",PaperLength=" + tenths(size.width);
}

}  // namespace qm
