/*
 * Gives each label shape its outline as straight pieces and its text area. Callers reach these
 * through the LabelShape variant without asking which shape it holds.
 */
#include "model/labels/label_shape.h"

#include <cmath>
#include <numbers>

namespace qm {

namespace {

constexpr int kCircleSegments = 48;

}  // namespace

std::vector<LabelLine> RectangleLabel::Outline() const {
    const Length zero;
    return {{zero, zero, width, zero},
            {width, zero, width, height},
            {width, height, zero, height},
            {zero, height, zero, zero}};
}

LabelArea RectangleLabel::TextArea(Length margin) const {
    // Each side loses twice the margin: a 66 by 25 mm label with a 2 mm margin gives 2, 2, 62 by
    // 21 mm.
    return {margin, margin, width - margin * 2, height - margin * 2};
}

std::vector<LabelLine> RoundLabel::Outline() const {
    std::vector<LabelLine> lines;
    lines.reserve(kCircleSegments);
    // The centre sits at (r, r), so the polygon fills the diameter-square from the label's corner:
    // for 50 mm, point 0 is (50, 25) and point 12 is (25, 50).
    const double r = diameter.mm() / 2;
    auto at = [r](int i, bool x) {
        const double a = 2 * std::numbers::pi * i / kCircleSegments;
        return Length::Mm(r + r * (x ? std::cos(a) : std::sin(a)));
    };
    for (int i = 0; i < kCircleSegments; ++i)
        lines.push_back({at(i, true), at(i, false), at(i + 1, true), at(i + 1, false)});
    return lines;
}

LabelArea RoundLabel::TextArea(Length margin) const {
    // The largest square inside the circle has side d / √2: for 50 mm with a 2 mm margin, 35.36 −
    // 4 = 31.36 mm, inset 9.32 mm to centre it.
    const Length side = diameter / std::sqrt(2.0) - margin * 2;
    const Length inset = (diameter - side) / 2;
    return {inset, inset, side, side};
}

std::vector<LabelLine> OutlineOf(const LabelShape& shape) {
    return std::visit([](const auto& s) { return s.Outline(); }, shape);
}

LabelArea TextAreaOf(const LabelShape& shape, Length margin) {
    return std::visit([margin](const auto& s) { return s.TextArea(margin); }, shape);
}

bool CentresText(const LabelShape& shape) {
    // Each alternative's own constant, read from the decayed type of the visited value.
    return std::visit([](const auto& s) { return std::decay_t<decltype(s)>::kCentresText; }, shape);
}

bool IsRound(const LabelShape& shape) { return std::holds_alternative<RoundLabel>(shape); }

}  // namespace qm
