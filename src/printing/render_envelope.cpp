#include "printing/render_envelope.h"

#include "printing/printer_sizes.h"
#include "model/envelope/feed_placement.h"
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

}  // namespace

void DrawEnvelope(platform::PrintPack& pack, const Envelope& e) {
    using namespace layout;
    SelectEnvelopeFont(pack, e.senderFont);
    const double gap = e.logo ? kPrintLogoGap : 0;
    const double sx = e.senderHorizontal + gap;
    const double sy = e.senderVertical;
    const platform::BoxF sender = pack.MeasureTextBox(sx, sy, kSenderMeasureSize, kSenderMeasureSize, e.sender);
    pack.DrawTextBox(sx, sy, sender.w, sender.h, e.sender);

    if (e.logo) DrawLogo(pack, e);

    SelectEnvelopeFont(pack, e.addresseeFont);
    const double ha = e.addresseeHorizontal, va = e.addresseeVertical;
    const AddresseePlace& place = e.addresseePlace;
    const platform::BoxF m = pack.MeasureTextBox(kAddresseeStepX * ha + place.left, kAddresseeStepY * va + place.top,
                                                 kAddresseeMeasureWidth, kAddresseeMeasureHeight, e.addressee);
    double x = m.x + kAddresseeStepX * ha, y = m.y + kAddresseeStepY * va;
    if (place.bounded) {
        x = std::min(x, std::round(place.right - m.w));
        y = std::min(y, std::round(place.bottom - m.h));
    }
    pack.DrawTextBox(x, y, m.w, m.h, e.addressee);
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
