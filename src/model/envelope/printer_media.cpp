/*
 * Answers whether a printer takes a sheet, which paper its tray holds, and why an envelope is
 * refused, all from a PrinterMedia the caller has filled. Takes compares a size with the listed
 * sheets, within a millimetre and either way round, then with the custom range. ChosenTrayPaper
 * resolves the feed's tray name first as the driver's own name, then as a PWG name by its
 * dimensions. TrayPaper, UnknownTrayPaper and SizeRefusal build on these two, and SizeRefusal
 * refuses nothing when the media is not known.
 */
#include "model/envelope/printer_media.h"

#include <cmath>

#include "text/text.h"

namespace qm {

namespace {

constexpr Length kSlack = Length::Mm(1);  // a size given in the other unit, or rounded by a driver

// Both differences are tested, which amounts to |a − b| ≤ 1 mm: 279 and 279.4 mm are near, 279 and
// 280.5 mm are not.
bool Near(Length a, Length b) { return (a - b) <= kSlack && (b - a) <= kSlack; }

// The range is widened by the slack at both ends: with limits of 76 to 216 mm, 75.5 and 216.8 are
// within, 74 is not.
bool Within(Length value, Length low, Length high) { return value + kSlack >= low && value - kSlack <= high; }

// Rounded to whole millimetres for the user's text, so Letter's 215.9 mm shows as 216.
std::string Mm(Length length) { return NumberToText(std::llround(length.mm())); }

std::string Dimensions(Length width, Length length) { return Mm(width) + " x " + Mm(length) + " mm"; }

}  // namespace

// 8.5 by 11 inches is 215.9 by 279.4 mm; the PWG name is the media asked of the spooler.
Paper LetterPaper() { return {"na_letter_8.5x11in", "Letter", Length::Inches(8.5), Length::Inches(11)}; }

bool Takes(const PrinterMedia& media, Length width, Length length) {
    // Listed sheets are tried first and each way round, so a size given long side first still
    // matches.
    for (const Paper& paper : media.sizes) {
        if ((Near(paper.width, width) && Near(paper.length, length)) ||
            (Near(paper.width, length) && Near(paper.length, width)))
            return true;
    }
    // Reached only when no listed sheet matches; the custom range compares width with the width
    // limits and length with the length limits, in the order given, without turning.
    return media.custom && Within(width, media.minWidth, media.maxWidth) &&
           Within(length, media.minLength, media.maxLength);
}

std::optional<Paper> PaperOfPwgName(std::string_view name) {
    // class_name_WxHunit: "iso_a4_210x297mm", "na_letter_8.5x11in".
    const size_t underscore = name.rfind('_');
    if (underscore == std::string_view::npos) return std::nullopt;
    // For "na_letter_8.5x11in" the last underscore leaves "8.5x11in", and the unit suffix picks
    // the factor to millimetres, so the sides become 215.9 by 279.4 mm.
    std::string_view dims = name.substr(underscore + 1);
    double toMm = 0;
    if (dims.ends_with("mm")) {
        toMm = 1;
    } else if (dims.ends_with("in")) {
        toMm = 25.4;
    } else {
        return std::nullopt;
    }
    dims.remove_suffix(2);
    const size_t x = dims.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    const std::optional<double> w = DecimalFromText(dims.substr(0, x)), h = DecimalFromText(dims.substr(x + 1));
    // A zero or negative side, or a part that does not read as a number, gives no paper.
    if (!w || !h || *w <= 0 || *h <= 0) return std::nullopt;
    const Length a = Length::Mm(*w * toMm), b = Length::Mm(*h * toMm);
    // The smaller side becomes the width, keeping Paper's short-side rule whatever order the name
    // gives; the whole name serves both as the media asked for and as the user's name.
    return Paper{std::string(name), std::string(name), std::min(a, b), std::max(a, b)};
}

std::optional<Paper> ChosenTrayPaper(const PrinterMedia& media, const PrinterFeed& feed) {
    // With no tray paper named there is nothing to choose, so TrayPaper falls back to the default.
    if (feed.trayPaper.empty()) return std::nullopt;
    for (const Paper& paper : media.sizes) {
        // The driver's own name is matched exactly before any dimensions are tried.
        if (paper.media == feed.trayPaper) return paper;
    }
    // A PWG name ("iso_a4_210x297mm") is the printer's size of those dimensions.
    if (std::optional<Paper> named = PaperOfPwgName(feed.trayPaper)) {
        for (const Paper& paper : media.sizes) {
            // Both Papers keep the short side as width, so comparing width with width and length
            // with length covers either way round.
            if (Near(paper.width, named->width) && Near(paper.length, named->length)) return paper;
        }
        // A known printer that lists no such size gets none; an unknown one takes the paper the
        // name describes.
        if (!media.known) return named;
    }
    return std::nullopt;
}

Paper TrayPaper(const PrinterMedia& media, const PrinterFeed& feed) {
    if (const std::optional<Paper> chosen = ChosenTrayPaper(media, feed)) return *chosen;
    // Fallback order: the feed's choice, then the printer's default, then Letter.
    return media.defaultPaper.value_or(LetterPaper());
}

std::string UnknownTrayPaper(const std::string& printer, const PrinterMedia& media, const PrinterFeed& feed) {
    // When nothing is named, or the name resolves, there is nothing to say.
    if (feed.trayPaper.empty() || ChosenTrayPaper(media, feed)) return {};
    if (!media.known && PaperOfPwgName(feed.trayPaper)) return {};
    // TrayPaper with an empty feed skips the unresolved name and gives the default paper or
    // Letter, the sheet that is actually used.
    return "The tray paper \"" + feed.trayPaper + "\" set for " + printer + " is no paper the printer takes; its " +
           TrayPaper(media, {}).name + " is used";
}

std::string SizeRefusal(const std::string& printer, const PrinterMedia& media, const EnvelopeSize& size,
                        const PrinterFeed& feed) {
    if (!media.known) return {};
    // Fed across a tray, the question is the tray's paper, not the envelope's size.
    if (feed.position != FeedPosition::Printer) {
        const Paper tray = TrayPaper(media, feed);
        if (Takes(media, tray.width, tray.length)) return {};
        return "The printer " + printer + " does not take " + tray.name + " paper (" +
               Dimensions(tray.width, tray.length) + ") for its tray: choose its tray's paper in Printer Setup";
    }
    // Fed on its own, the envelope is the sheet; either order matches the listed sizes, and the
    // order given matters only against the custom range.
    if (Takes(media, size.height, size.width)) return {};
    return "The printer " + printer + " does not take the " + size.name + " envelope (" + EnvelopeSizeDimensions(size) +
           "): it would print on other paper. Choose another envelope size, or " +
           "feed the envelope across a tray in Printer Setup";
}

std::string MediaText(const PrinterMedia& media) {
    if (!media.known) return "The sizes this printer takes are not known.";
    std::string text;
    for (const Paper& paper : media.sizes) {
        text += (text.empty() ? "" : ", ") + paper.name + " (" + Dimensions(paper.width, paper.length) + ")";
    }
    if (media.custom) {
        // The "S" or "; s" capitalises "Sizes" when no listed sheet comes before it.
        text += (text.empty() ? "S" : "; s") + std::string("izes of its own from ") +
                Dimensions(media.minWidth, media.minLength) + " to " + Dimensions(media.maxWidth, media.maxLength);
    }
    // With neither listed sheets nor a custom range, a sentence of its own is returned instead of
    // a lone full stop.
    return text.empty() ? "The printer lists no sizes." : text + ".";
}

}  // namespace qm
