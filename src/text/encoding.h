// Encodings of stored text. Program text is UTF-8; files written before it
// could be, and those whose every character fits, are in the Western European
// code page Windows-1252.
#pragma once

#include <string>
#include <string_view>

namespace qm {

// The UTF-8 byte-order mark that opens a stored file written in UTF-8.
inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Appends the code point as UTF-8 (one to four bytes).
void AppendUtf8(std::string& out, char32_t cp);

// Whether every byte is ASCII (below 0x80).
bool IsAscii(std::string_view text);

// Whether the bytes are well-formed UTF-8 (plain ASCII is).
bool IsValidUtf8(std::string_view text);

// The text as well-formed UTF-8: each malformed byte becomes U+FFFD.
std::string ValidUtf8(std::string_view text);

// Windows-1252 to UTF-8. The five bytes the code page leaves unassigned
// become the C1 controls of the same value, so every byte comes back.
std::string Cp1252ToUtf8(std::string_view text);

// The code page's byte for a code point; -1 when it has none.
int Cp1252Byte(char32_t cp);

// Whether every character of the UTF-8 text has a Windows-1252 byte.
bool FitsCp1252(std::string_view utf8);

// UTF-8 to Windows-1252; a character the code page cannot hold, or a
// malformed byte, becomes "?". Check FitsCp1252 first where that matters.
std::string Utf8ToCp1252(std::string_view text);

// A stored file's bytes as program text: after a UTF-8 mark, UTF-8 (without
// the mark); otherwise Windows-1252.
std::string DecodeStoredText(std::string bytes);

// Program text as a stored file's bytes: Windows-1252 when every character
// fits, byte for byte as files have always been written; otherwise the
// UTF-8 mark and UTF-8, so that nothing is narrowed.
std::string EncodeStoredText(std::string text);

}  // namespace qm
