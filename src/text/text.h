// Text helpers: the program's own rules for numbers, trimming and splitting.
//
// All program text is held in std::string as UTF-8; letters and their case
// are letters.h's work, stored encodings encoding.h's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// The program's text-to-number rule: skip leading spaces and tabs, take an
// optional "+" or "-", then "$" and hexadecimal digits, "%" and binary digits,
// or decimal digits, stopping at the first other character. No digits gives 0.
// The result is 64 bits wide; arithmetic wraps.
int64_t TextToNumber(std::string_view text);

// The same number narrowed to 32 bits, as it is stored in 32-bit fields.
int32_t TextToInt32(std::string_view text);

// The leading decimal integer: spaces skipped, an optional sign, then decimal
// digits up to the first other character; no digits gives 0. 64 bits wide;
// arithmetic wraps. (Settings values and record numbers are read so.)
int64_t LeadingDecimal(std::string_view text);

// Signed decimal with no leading zeros, spaces or separators.
std::string NumberToText(int64_t value);

// A fraction in fixed notation with `places` digits after a "." ("1.50"),
// whatever the user's locale; no "-" before a value that rounds to zero.
// With `trimmed`, zeros at the end go, and the "." when nothing follows it
// ("1.5", "2").
std::string DecimalText(double value, int places, bool trimmed = false);

// A fraction as DecimalText writes it, read whatever the user's locale: an
// optional sign, digits, and a "." (or a "," as many people write it) with
// more digits; nothing else. None for anything else or a number too large.
std::optional<double> DecimalFromText(std::string_view text);

// Removes the space character (byte 32) at both ends; tabs stay.
std::string TrimSpaces(std::string_view text);

// True when the text holds nothing but spaces (or nothing at all).
bool IsBlank(std::string_view text);

// Removes white space of every kind at both ends: spaces, tabs, line breaks,
// no-break and ideographic spaces.
std::string TrimBlanks(std::string_view text);

// ASCII letters A-Z to a-z; every other byte stays.
std::string AsciiLower(std::string_view text);

// The parts between each `separator`; a text without one is one part.
std::vector<std::string> SplitOn(std::string_view text, char separator);

}  // namespace qm
