// The shape of a label: a rectangle or a circle. Each shape knows its outline
// and the area inside it where text goes, so no drawing code asks which
// shape it has.
#pragma once

#include <variant>
#include <vector>

#include "model/units/length.h"

namespace qm {

// A rectangle from the label's corner.
struct LabelArea {
    Length x, y, w, h;
};

// One straight piece of an outline, from the label's corner.
struct LabelLine {
    Length x1, y1, x2, y2;
};

// A rectangle `width` by `height`, its corners rounded by `corner` (the
// outline is drawn square).
struct RectangleLabel {
    Length width, height, corner;
    std::vector<LabelLine> Outline() const;
    // Inside the margin.
    LabelArea TextArea(Length margin) const;
    static constexpr bool kCentresText = false;
};

// A circle `diameter` across.
struct RoundLabel {
    Length diameter;
    std::vector<LabelLine> Outline() const;  // a polygon close to the circle
    // The square inside the circle, less the margin.
    LabelArea TextArea(Length margin) const;
    static constexpr bool kCentresText = true;  // each line centred, as on any round sticker
};

using LabelShape = std::variant<RectangleLabel, RoundLabel>;

std::vector<LabelLine> OutlineOf(const LabelShape& shape);
LabelArea TextAreaOf(const LabelShape& shape, Length margin);
// Whether the text is centred across the label.
bool CentresText(const LabelShape& shape);
bool IsRound(const LabelShape& shape);

}  // namespace qm
