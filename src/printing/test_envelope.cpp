#include "printing/test_envelope.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "text/text.h"

namespace qm {

namespace {

// Device units to the millimetre and to the inch.
constexpr double kPerMm = Length::Mm(1).deviceUnits();
constexpr double kPerInch = Length::Inches(1).deviceUnits();
// How far a ruler's marks and numbers reach past its line.
constexpr double kRulerReach = 12 * kPerMm;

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

// The text broken at spaces into lines no wider than `width`, each word
// kept whole (a word wider than the width stands alone on its line).
std::string Wrapped(platform::PrintPack& pack, const std::string& text, double width) {
    std::string out, line;
    for (const std::string& word : SplitOn(text, ' ')) {
        if (word.empty()) continue;
        std::string longer = line;
        if (!longer.empty()) longer += ' ';
        longer += word;
        if (!line.empty() && pack.MeasureTextBox(0, 0, 100, 100, longer).w > width) {
            out += line;
            out += '\n';
            line = word;
        } else {
            line = longer;
        }
    }
    return out + line;
}

// The inner area every word of the test envelope keeps to: clear of the
// rulers along the top and left edges and a margin from the others.
struct TextArea {
    double left, top, right, bottom;  // from the envelope's edges
};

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
    // A number beside its mark, left out where it would leave the edge or,
    // on the left edge's ruler, meet the top ruler's numbers.
    auto number = [&](double at, double across, const std::string& text) {
        const double step = 0.5 * kPerMm;
        const platform::BoxF box = pack.MeasureTextBox(0, 0, 100, 100, text);
        if (at + step + (horizontal ? box.w : box.h) > along) return;
        if (!horizontal && at < inset + kRulerReach) return;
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

// A cross at the point (drawing coordinates) with its distances from the
// edges, its caption wrapped to stay inside the area: right of and below the
// cross where it fits, else left of or above it.
void DrawCross(platform::PrintPack& pack, const FromEdges& edges, const TextArea& area, double x, double y,
               const std::string& what) {
    const double arm = 5 * kPerMm;
    const double gap = 1.5 * kPerMm;
    pack.DrawLine(x - arm, y, x + arm, y);
    pack.DrawLine(x, y - arm, x, y + arm);
    const double left = x + edges.left, top = y + edges.top;
    const std::string caption = what + " corner: " + DecimalText(left / kPerInch, 2) + " in (" +
                                DecimalText(left / kPerMm, 1) + " mm) from the left edge, " +
                                DecimalText(top / kPerInch, 2) + " in (" + DecimalText(top / kPerMm, 1) +
                                " mm) from the top edge";
    const double rightRoom = area.right - (left + gap), leftRoom = left - gap - area.left;
    const bool toRight = rightRoom >= leftRoom;
    const std::string text = Wrapped(pack, caption, std::max(toRight ? rightRoom : leftRoom, 20 * kPerMm));
    const platform::BoxF box = pack.MeasureTextBox(0, 0, 100, 100, text);
    double at = toRight ? left + gap : left - gap - box.w;
    at = std::clamp(at, area.left, std::max(area.left, area.right - box.w));
    double down = top + gap;
    if (down + box.h > area.bottom) down = top - gap - box.h;
    down = std::clamp(down, area.top, std::max(area.top, area.bottom - box.h));
    pack.DrawTextBox(edges.X(at), edges.Y(down), box.w, box.h, text);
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
    const double inset = 14 * kPerMm;  // the rulers' lines, from the top and left edges
    pack.SelectFont("Arial", 7, 0);
    DrawRuler(pack, edges, width, inset, true);
    DrawRuler(pack, edges, height, inset, false);
    // Words keep clear of the rulers and 4 mm from the other edges.
    const TextArea area{inset + kRulerReach, inset + kRulerReach, width - 4 * kPerMm, height - 4 * kPerMm};
    const BlockCorners corners = CornersOf(e);
    pack.SelectFont("Arial", 8, 0);
    DrawCross(pack, edges, area, corners.senderX, corners.senderY, "Sender");
    DrawCross(pack, edges, area, corners.addresseeX, corners.addresseeY, "Addressee");
    pack.SelectFont("Arial", 9, 0);
    const std::string instruction = Wrapped(pack,
                                            "Test envelope (" + std::string(size.name) +
                                                "): measure each cross from the left and top edges, and enter "
                                                "printed minus measured as Shift Right and Shift Down in Options > "
                                                "Printer Setup.",
                                            area.right - area.left);
    const platform::BoxF box = pack.MeasureTextBox(0, 0, 100, 100, instruction);
    pack.DrawTextBox(edges.X(area.left), edges.Y(area.bottom - box.h), box.w, box.h, instruction);
}

}  // namespace qm
