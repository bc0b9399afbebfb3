#include "printing/test_envelope.h"

#include <cmath>
#include <string>

#include "text/text.h"

namespace qm {

namespace {

// Device units to the millimetre and to the inch.
constexpr double kPerMm = Length::Mm(1).deviceUnits();
constexpr double kPerInch = Length::Inches(1).deviceUnits();

// Drawing coordinates of points given from the envelope's edges: drawing
// starts at the page's printable corner, wherever the printer has it.
struct FromEdges {
    double left, top;  // the printable corner, from the left and top edges
    double X(double fromLeft) const { return fromLeft - left; }
    double Y(double fromTop) const { return fromTop - top; }
};

void Label(platform::PrintPack& pack, double x, double y, const std::string& text) {
    const platform::BoxF box = pack.MeasureTextBox(x, y, 100, 100, text);
    pack.DrawTextBox(box.x, box.y, box.w, box.h, text);
}

// A ruler along one edge. `along` is the edge's length in pixels; marks
// stand on a line `inset` from the edge, millimetres to one side and inches
// to the other. `horizontal`: along the top edge, measuring from the left.
void DrawRuler(platform::PrintPack& pack, const FromEdges& edges, double along, double inset, bool horizontal) {
    // A point `at` along the edge and `across` in from it.
    auto x = [&](double at, double across) { return horizontal ? edges.X(at) : edges.X(across); };
    auto y = [&](double at, double across) { return horizontal ? edges.Y(across) : edges.Y(at); };
    auto line = [&](double at, double from, double to) {
        pack.DrawLine(x(at, from), y(at, from), x(at, to), y(at, to));
    };
    auto number = [&](double at, double across, const std::string& text) {
        const double step = 0.5 * kPerMm;
        Label(pack, x(at, across) + (horizontal ? step : 0), y(at, across) + (horizontal ? 0 : step), text);
    };
    pack.DrawLine(x(0, inset), y(0, inset), x(along, inset), y(along, inset));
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
void DrawCross(platform::PrintPack& pack, const FromEdges& edges, double x, double y, const std::string& what) {
    const double arm = 5 * kPerMm;
    pack.DrawLine(x - arm, y, x + arm, y);
    pack.DrawLine(x, y - arm, x, y + arm);
    const double left = x + edges.left, top = y + edges.top;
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
    const PagePoint origin = pack.DrawingOrigin();
    const FromEdges edges{origin.x.deviceUnits(), origin.y.deviceUnits()};
    pack.SelectFont("Arial", 7, 0);
    DrawRuler(pack, edges, width, 14 * kPerMm, true);
    DrawRuler(pack, edges, height, 14 * kPerMm, false);
    const BlockCorners corners = CornersOf(e);
    pack.SelectFont("Arial", 8, 0);
    DrawCross(pack, edges, corners.senderX, corners.senderY, "Sender");
    DrawCross(pack, edges, corners.addresseeX, corners.addresseeY, "Addressee");
    pack.SelectFont("Arial", 9, 0);
    Label(pack, edges.X(30 * kPerMm), edges.Y(height - 14 * kPerMm),
          "Test envelope (" + std::string(size.name) +
              "): measure each cross from the left and top edges, and enter printed minus measured as "
              "Shift Right and Shift Down in Options > Printer Setup.");
}

}  // namespace qm
