#include "printing/render_envelope.h"

#include "printing/printer_sizes.h"
#include "model/envelope/feed_placement.h"
#include "printing/fit_text.h"
#include "text/text.h"
#include <algorithm>
#include <cmath>

namespace qm {

void SelectEnvelopeFont(platform::PrintPack& pack, const EnvelopeFont& font) {
    pack.SelectFont(font.face, font.points, StyleBits(font.style));
}

namespace {

// The logo is 250 wide at the sender corner, a logo flatter than square
// centred in a 250 high band and 5 lower.
void DrawLogo(platform::PrintPack& pack, const Envelope& e) {
    using namespace layout;
    const double height = std::trunc(static_cast<double>(e.logo->aspect) * kLogoWidth);
    const double offset = height < kLogoWidth ? std::trunc((kLogoWidth - height) / 2) + kLogoMargin : 0;
    pack.DrawPicture(e.logo->picture, e.senderHorizontal, e.senderVertical + offset, kLogoWidth, height);
}

// The addressee block made to fit `width`, at the smallest size the
// envelope's fonts take at least; `font` gets the size it is drawn at.
std::string FittedAddressee(platform::PrintPack& pack, const Envelope& e, double width, EnvelopeFont& font) {
    const LineMeasure measure = [&pack, &font](int points, const std::string& line) {
        pack.SelectFont(font.face, points, StyleBits(font.style));
        return pack.MeasureTextBox(0, 0, 0, 0, line).w;
    };
    const FittedBlock fitted =
        ShrinkThenWrap(SplitOn(e.addressee, '\n'), width, e.addresseeFont.points, kSmallestFontSize, measure);
    font.points = fitted.points;
    return JoinedLines(fitted.lines);
}

}  // namespace

EnvelopeDrawn DrawEnvelope(platform::PrintPack& pack, const Envelope& e) {
    using namespace layout;
    SelectEnvelopeFont(pack, e.senderFont);
    const double gap = e.logo ? kPrintLogoGap : 0;
    const double sx = e.senderHorizontal + gap;
    const double sy = e.senderVertical;
    const platform::BoxF sender = pack.MeasureTextBox(sx, sy, kSenderMeasureSize, kSenderMeasureSize, e.sender);
    pack.DrawTextBox(sx, sy, sender.w, sender.h, e.sender);

    if (e.logo) DrawLogo(pack, e);

    EnvelopeDrawn drawn;
    EnvelopeFont font = e.addresseeFont;
    SelectEnvelopeFont(pack, font);
    const double ha = e.addresseeHorizontal, va = e.addresseeVertical;
    const AddresseePlace& place = e.addresseePlace;
    const double left = kAddresseeStepX * ha + place.left, top = kAddresseeStepY * va + place.top;
    std::string text = e.addressee;
    platform::BoxF m = pack.MeasureTextBox(left, top, kAddresseeMeasureWidth, kAddresseeMeasureHeight, text);
    double x = m.x + kAddresseeStepX * ha, y = m.y + kAddresseeStepY * va;
    // A bounded block moves left to end at its bound, as far as the page's
    // edge; an unbounded one stays where it is put.
    const double room = place.bounded ? place.right : place.edge - x;
    if (place.edge > 0 && m.w > room && room > 0) {
        text = FittedAddressee(pack, e, room, font);
        SelectEnvelopeFont(pack, font);
        m = pack.MeasureTextBox(left, top, kAddresseeMeasureWidth, kAddresseeMeasureHeight, text);
        drawn.addresseeFitted = true;
    }
    if (place.bounded) {
        x = std::min(x, std::round(place.right - m.w));
        y = std::min(y, std::round(place.bottom - m.h));
    }
    pack.DrawTextBox(x, y, m.w, m.h, text);
    return drawn;
}

Outcome OpenEnvelopePrinter(platform::PrintPack& pack, const std::string& printer, const std::string& sizeName,
                            const PrinterFeed& feed) {
    const EnvelopeSize& size = EnvelopeSizeNamed(sizeName);
    const PrinterMedia media = platform::MediaOfPrinter(printer);
    const Paper tray = TrayPaper(media, feed);
    if (std::string refused = FeedRefusal(size, feed, tray); !refused.empty()) return Outcome::Failed(printer, refused);
    if (std::string refused = SizeRefusal(printer, media, size, feed); !refused.empty())
        return Outcome::Failed(printer, refused);
    pack.PlaceNextEnvelope(size, feed, tray);
    return pack.OpenPrinter(printer, PageSettingsFor(size));
}

Outcome OpenEnvelopePdfFile(platform::PrintPack& pack, const std::string& path, const std::string& sizeName,
                            const PrinterFeed& feed) {
    const EnvelopeSize& size = EnvelopeSizeNamed(sizeName);
    const Paper tray = LetterPaper();  // a PDF file's page, across a tray, is a letter sheet
    if (std::string refused = FeedRefusal(size, feed, tray); !refused.empty()) return Outcome::Failed(path, refused);
    pack.PlaceNextEnvelope(size, feed, tray);
    return pack.OpenPdfFile(path, PageSettingsFor(size));
}

}  // namespace qm
