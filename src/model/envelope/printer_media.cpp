#include "model/envelope/printer_media.h"

#include <cmath>

#include "text/text.h"

namespace qm {

namespace {

constexpr Length kSlack = Length::Mm(1);  // a size given in the other unit, or rounded by a driver

bool Near(Length a, Length b) { return (a - b) <= kSlack && (b - a) <= kSlack; }

bool Within(Length value, Length low, Length high) { return value + kSlack >= low && value - kSlack <= high; }

std::string Mm(Length length) { return NumberToText(std::llround(length.mm())); }

std::string Dimensions(Length width, Length length) { return Mm(width) + " x " + Mm(length) + " mm"; }

}  // namespace

Paper LetterPaper() { return {"na_letter_8.5x11in", "Letter", Length::Inches(8.5), Length::Inches(11)}; }

bool Takes(const PrinterMedia& media, Length width, Length length) {
    for (const Paper& paper : media.sizes) {
        if ((Near(paper.width, width) && Near(paper.length, length)) ||
            (Near(paper.width, length) && Near(paper.length, width)))
            return true;
    }
    return media.custom && Within(width, media.minWidth, media.maxWidth) &&
           Within(length, media.minLength, media.maxLength);
}

Paper TrayPaper(const PrinterMedia& media, const PrinterFeed& feed) {
    if (!feed.trayPaper.empty()) {
        for (const Paper& paper : media.sizes) {
            if (paper.media == feed.trayPaper) return paper;
        }
    }
    return media.defaultPaper.value_or(LetterPaper());
}

std::string SizeRefusal(const std::string& printer, const PrinterMedia& media, const EnvelopeSize& size,
                        const PrinterFeed& feed) {
    if (!media.known) return {};
    if (feed.position != FeedPosition::Printer) {
        const Paper tray = TrayPaper(media, feed);
        if (Takes(media, tray.width, tray.length)) return {};
        return "The printer " + printer + " does not take " + tray.name + " paper (" +
               Dimensions(tray.width, tray.length) + ") for its tray: choose its tray's paper in Printer Setup";
    }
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
        text += (text.empty() ? "S" : "; s") + std::string("izes of its own from ") +
                Dimensions(media.minWidth, media.minLength) + " to " + Dimensions(media.maxWidth, media.maxLength);
    }
    return text.empty() ? "The printer lists no sizes." : text + ".";
}

}  // namespace qm
