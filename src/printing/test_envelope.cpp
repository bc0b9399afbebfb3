#include "printing/test_envelope.h"

#include <cmath>
#include <string>

#include "text/text.h"

namespace qm {

namespace {

using layout::kNominalMargin;
// Device units to the millimetre and to the inch.
constexpr double kPerMm = Length::Mm(1).deviceUnits();
constexpr double kPerInch = Length::Inches(1).deviceUnits();

// Drawing coordinates of a point given from the envelope's edges.
double FromEdge(double pixels) { return pixels - kNominalMargin; }

void Label(platform::PrintPack& pack, double x, double y, const std::string& text) {
    const platform::BoxF box = pack.MeasureTextBox(x, y, 100, 100, text);
    pack.DrawTextBox(box.x, box.y, box.w, box.h, text);
}

// A ruler along one edge. `along` is the edge's length in pixels; marks
// stand on a line `inset` from the edge, millimetres to one side and inches
// to the other. `horizontal`: along the top edge, measuring from the left.
void DrawRuler(platform::PrintPack& pack, double along, double inset, bool horizontal) {
    auto line = [&](double at, double from, double to) {
        if (horizontal) {
            pack.DrawLine(FromEdge(at), FromEdge(from), FromEdge(at), FromEdge(to));
        } else {
            pack.DrawLine(FromEdge(from), FromEdge(at), FromEdge(to), FromEdge(at));
        }
    };
    auto number = [&](double at, double across, const std::string& text) {
        if (horizontal) {
            Label(pack, FromEdge(at) + 0.5 * kPerMm, FromEdge(across), text);
        } else {
            Label(pack, FromEdge(across), FromEdge(at) + 0.5 * kPerMm, text);
        }
    };
    if (horizontal) {
        pack.DrawLine(FromEdge(0), FromEdge(inset), FromEdge(along), FromEdge(inset));
    } else {
        pack.DrawLine(FromEdge(inset), FromEdge(0), FromEdge(inset), FromEdge(along));
    }
    // Millimetres beyond the line, inches before it.
    for (int mm = 1; mm * kPerMm <= along; ++mm) {
        const double length = (mm % 10 == 0 ? 4.5 : mm % 5 == 0 ? 3 : 1.8) * kPerMm;
        line(mm * kPerMm, inset, inset + length);
        if (mm % 10 == 0) number(mm * kPerMm, inset + 4.5 * kPerMm, std::to_string(mm));
    }
    for (int sixteenth = 1; sixteenth * kPerInch / 16 <= along; ++sixteenth) {
        const double at = sixteenth * kPerInch / 16;
        const double length = (sixteenth % 8 == 0 ? 3.5 : sixteenth % 4 == 0 ? 2.5 : 1.5) * kPerMm;
        line(at, inset - length, inset);
        if (sixteenth % 8 == 0) {
            const std::string inches =
                sixteenth % 16 == 0 ? std::to_string(sixteenth / 16) : DecimalText(sixteenth / 16.0, 1);
            number(at, inset - 7.5 * kPerMm, inches + "\"");
        }
    }
}

// A cross at the point (drawing coordinates) with its distances from the edges.
void DrawCross(platform::PrintPack& pack, double x, double y, const std::string& what) {
    const double arm = 5 * kPerMm;
    pack.DrawLine(x - arm, y, x + arm, y);
    pack.DrawLine(x, y - arm, x, y + arm);
    const double left = x + kNominalMargin, top = y + kNominalMargin;
    Label(pack, x + 1.5 * kPerMm, y + 1.5 * kPerMm,
          what + " corner: " + DecimalText(left / kPerInch, 2) + " in (" + DecimalText(left / kPerMm, 1) +
              " mm) from the left edge,\n" + DecimalText(top / kPerInch, 2) + " in (" + DecimalText(top / kPerMm, 1) +
              " mm) from the top edge");
}

}  // namespace

BlockCorners CornersOf(const Envelope& e) {
    using namespace layout;
    const AddresseePlace& place = e.addresseePlace;
    return {static_cast<double>(e.senderHorizontal), static_cast<double>(e.senderVertical),
            place.left + 2 * kAddresseeStepX * e.addresseeHorizontal,
            place.top + 2 * kAddresseeStepY * e.addresseeVertical};
}

void DrawTestEnvelope(platform::PrintPack& pack, const Envelope& e) {
    const EnvelopeSize& size = EnvelopeSizeNamed(e.sizeName);
    const double width = size.width.deviceUnits(), height = size.height.deviceUnits();
    pack.SelectFont("Arial", 7, 0);
    DrawRuler(pack, width, 14 * kPerMm, true);
    DrawRuler(pack, height, 14 * kPerMm, false);
    const BlockCorners corners = CornersOf(e);
    pack.SelectFont("Arial", 8, 0);
    DrawCross(pack, corners.senderX, corners.senderY, "Sender");
    DrawCross(pack, corners.addresseeX, corners.addresseeY, "Addressee");
    pack.SelectFont("Arial", 9, 0);
    Label(pack, FromEdge(30 * kPerMm), FromEdge(height - 14 * kPerMm),
          "Test envelope (" + std::string(size.name) +
              "): measure each cross from the left and top edges, and enter printed minus measured as "
              "Shift Right and Shift Down in Options > Printer Setup.");
}

}  // namespace qm
