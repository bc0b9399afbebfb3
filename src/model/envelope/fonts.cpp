/*
 * Reads style words by substring tests, caps drawn font sizes at kLargestFontSize, and turns a
 * style into printer bits.
 */
#include "model/envelope/fonts.h"

namespace qm {

FontStyle StyleOf(const std::string& word) {
    FontStyle style = FontStyle::Regular;
    if (word.find("Bold") != std::string::npos) style = FontStyle::Bold;
    if (word.find("Italic") != std::string::npos) style = FontStyle::Italic;
    // Tested last so it overrides the single-word matches, since it contains both words.
    if (word.find("Bold & Italic") != std::string::npos) style = FontStyle::BoldItalic;
    return style;
}

int DrawingFontSize(int points) { return points > kLargestFontSize ? kLargestFontSize : points; }

int StyleBits(FontStyle style) { return (IsBold(style) ? kStyleBold : 0) | (IsItalic(style) ? kStyleItalic : 0); }

}  // namespace qm
