#include "printing/render_envelope.h"

#include <cmath>

namespace qm {

namespace {

void SelectFont(platform::PrintPack& pack, const EnvelopeFont& font) {
    pack.SelectFont(font.face, font.points, StyleBits(font.style));
}

void DrawLogo(platform::PrintPack& pack, const Envelope& e, bool print) {
    using namespace layout;
    const double height = std::trunc(static_cast<double>(e.logo->aspect) * kLogoWidth);
    double offset = 0;
    if (height < kLogoWidth) {
        const double centred = (kLogoWidth - height) / 2;
        offset = print ? std::trunc(centred) + kLogoMargin : std::trunc((centred + kLogoMargin) / kPreviewLogoScale);
    }
    const double x = e.senderHorizontal, y = e.senderVertical + offset;
    if (print)
        pack.DrawPicture(e.logo->picture, x, y, kLogoWidth, height);
    else
        pack.DrawPicture(e.logo->picture, x, y, kLogoWidth / kPreviewLogoScale, height / kPreviewLogoScale);
}

}  // namespace

void DrawEnvelope(platform::PrintPack& pack, const Envelope& e, Geometry geometry) {
    using namespace layout;
    const bool print = geometry == Geometry::Print;

    SelectFont(pack, e.senderFont);
    const double gap = e.logo ? (print ? kPrintLogoGap : kPreviewLogoGap) : 0;
    const double sx = e.senderHorizontal + gap;
    const double sy = e.senderVertical;
    const platform::BoxF sender = pack.MeasureTextBox(sx, sy, kSenderMeasureSize, kSenderMeasureSize, e.sender);
    pack.DrawTextBox(sx, sy, sender.w, sender.h, e.sender);

    if (e.logo) DrawLogo(pack, e, print);

    SelectFont(pack, e.addresseeFont);
    const double ha = e.addresseeHorizontal, va = e.addresseeVertical;
    if (print) {
        const platform::BoxF m =
            pack.MeasureTextBox(kAddresseeStepX * ha + kAddresseeLeft, kAddresseeStepY * va + kAddresseeTop,
                                kAddresseeMeasureWidth, kAddresseeMeasureHeight, e.addressee);
        pack.DrawTextBox(m.x + kAddresseeStepX * ha, m.y + kAddresseeStepY * va, m.w, m.h, e.addressee);
    } else {
        const platform::BoxF m =
            pack.MeasureTextBox(ha + kPreviewAddresseeLeft, va + kPreviewAddresseeTop, 0, 0, e.addressee);
        pack.DrawTextBox(m.x, m.y, m.w, m.h, e.addressee);
    }
}

}  // namespace qm
