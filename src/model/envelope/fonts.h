// Font styles: the style words the settings files hold, and what they mean.
#pragma once

#include <string>

namespace qm {

enum class FontStyle { Regular, Bold, Italic, BoldItalic };

// "Bold" anywhere in the word gives bold, "Italic" italic, "Bold & Italic"
// both (case-sensitive, each later test overriding the earlier); anything
// else, "Underlined" and "None" among them, is regular.
FontStyle StyleOf(const std::string& styleWord);

inline bool IsBold(FontStyle style) { return style == FontStyle::Bold || style == FontStyle::BoldItalic; }
inline bool IsItalic(FontStyle style) { return style == FontStyle::Italic || style == FontStyle::BoldItalic; }

// Font sizes are drawn no larger than this many points; the stored size text
// stays as the user made it.
inline constexpr int kLargestFontSize = 1000;
int DrawingFontSize(int points);

// The style bits printers and font choosers take: 256 bold, 512 italic.
inline constexpr int kStyleBold = 256;
inline constexpr int kStyleItalic = 512;
int StyleBits(FontStyle style);

// The bits of a style word: 0, 256, 512 or 768.
inline int StyleFlags(const std::string& styleWord) { return StyleBits(StyleOf(styleWord)); }

}  // namespace qm
