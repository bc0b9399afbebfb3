#include "text/encoding.h"

#include <array>

namespace qm {

namespace {

// Unicode code points of the bytes 0x80-0x9F. The five bytes Windows-1252
// leaves unassigned map to the C1 control of the same value, as Windows does.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t ByteToCodePoint(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F) return kHighControls[b - 0x80];
    return b;
}

// The length of the well-formed UTF-8 sequence at the start of the text, its
// code point in `cp`; 0 when it is malformed (a stray byte, a cut sequence,
// an overlong form, a surrogate, past U+10FFFF).
size_t DecodeUtf8(std::string_view text, char32_t& cp) {
    const auto lead = static_cast<unsigned char>(text[0]);
    cp = lead;
    if (lead < 0x80) return 1;
    const size_t length = (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (length == 0 || length > text.size()) return 0;
    cp = lead & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[k]);
        if ((next & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (next & 0x3F);
    }
    if ((length == 2 && cp < 0x80) || (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000) ||
        (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
        return 0;
    }
    return length;
}

// How many bytes from `from` on are ASCII.
size_t AsciiRun(std::string_view text, size_t from) {
    size_t end = from;
    while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80) ++end;
    return end - from;
}

// Calls `each` with every code point of the UTF-8 text, a malformed byte as
// -1; stops when it returns false.
template <typename Each>
bool ForEachCodePoint(std::string_view text, Each each) {
    for (size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            if (!each(static_cast<char32_t>(text[i++]))) return false;
            continue;
        }
        char32_t cp = 0;
        const size_t length = DecodeUtf8(text.substr(i), cp);
        if (!each(length == 0 ? static_cast<char32_t>(-1) : cp)) return false;
        i += length == 0 ? 1 : length;
    }
    return true;
}

}  // namespace

bool IsAscii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool IsValidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        i += AsciiRun(text, i);
        if (i == text.size()) break;
        char32_t cp = 0;
        const size_t length = DecodeUtf8(text.substr(i), cp);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string ValidUtf8(std::string_view text) {
    if (IsValidUtf8(text)) return std::string(text);
    std::string out;
    out.reserve(text.size());
    ForEachCodePoint(text, [&out](char32_t cp) {
        AppendUtf8(out, cp == static_cast<char32_t>(-1) ? char32_t{0xFFFD} : cp);
        return true;
    });
    return out;
}

std::string Cp1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size();) {
        const size_t ascii = AsciiRun(text, i);
        out.append(text.substr(i, ascii));
        i += ascii;
        if (i < text.size()) AppendUtf8(out, ByteToCodePoint(static_cast<unsigned char>(text[i++])));
    }
    return out;
}

int Cp1252Byte(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == cp) return static_cast<int>(0x80 + i);
    }
    return -1;
}

bool FitsCp1252(std::string_view utf8) {
    return IsAscii(utf8) ||
           ForEachCodePoint(utf8, [](char32_t cp) { return cp != static_cast<char32_t>(-1) && Cp1252Byte(cp) >= 0; });
}

std::string Utf8ToCp1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t ascii = AsciiRun(text, i);
        out.append(text.substr(i, ascii));
        i += ascii;
        if (i == text.size()) break;
        char32_t cp = 0;
        const size_t length = DecodeUtf8(text.substr(i), cp);
        const int byte = length == 0 ? -1 : Cp1252Byte(cp);
        out += byte < 0 ? '?' : static_cast<char>(byte);
        i += length == 0 ? 1 : length;
    }
    return out;
}

std::string DecodeStoredText(std::string bytes) {
    if (bytes.starts_with(kUtf8Mark)) return ValidUtf8(std::string_view(bytes).substr(kUtf8Mark.size()));
    if (IsAscii(bytes)) return bytes;
    return Cp1252ToUtf8(bytes);
}

std::string EncodeStoredText(std::string text) {
    if (IsAscii(text)) return text;
    // A text whose code page bytes would begin as the mark does ("ï»¿...")
    // is written as UTF-8, so that it reads back as it was.
    if (FitsCp1252(text)) {
        std::string bytes = Utf8ToCp1252(text);
        if (!bytes.starts_with(kUtf8Mark)) return bytes;
    }
    return std::string(kUtf8Mark) + text;
}

}  // namespace qm
