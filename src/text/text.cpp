/*
 * Turns text into numbers and back, and trims and splits text, by the program's own rules rather
 * than the locale's. The integer readers gather digits into an unsigned 64-bit value, so too many
 * digits wrap instead of failing. DecimalFromText reads what DecimalText writes. Only TrimBlanks
 * reads the text as UTF-8, through ICU; the other helpers work byte by byte.
 */
#include "text/text.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <array>
#include <system_error>
#include <cmath>
#include <charconv>

namespace qm {

namespace {

// Gives the digit's value, or -1 when the character is not a digit of the base. A hex letter in
// base 10, or a '2' in base 2, comes out at or above the base, so it is refused and ends the
// number.
int DigitValue(char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    return v < base ? v : -1;
}

}  // namespace

int64_t TextToNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i < text.size() && text[i] == '%') {
        base = 2;
        ++i;
    }
    uint64_t value = 0;  // unsigned so that overflow wraps instead of being undefined
    for (; i < text.size(); ++i) {
        int d = DigitValue(text[i], base);
        if (d < 0) break;
        // Worked: "  -$1F" skips two spaces, takes the sign and base 16, and gathers 1, then
        // 1*16+15 = 31, giving -31. "%102" stops at the '2' and gives 2.
        value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
    }
    if (negative) value = 0 - value;
    return static_cast<int64_t>(value);
}

int32_t TextToInt32(std::string_view text) {
    // Keeps the low 32 bits, read as signed: "4294967297" gives 1 and "$FFFFFFFF" gives -1.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(TextToNumber(text))));
}

// Unlike TextToNumber, a tab or a "$" or "%" ends the number here, so "\t5" and "$10" both give 0.
int64_t LeadingDecimal(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    uint64_t value = 0;  // unsigned so that overflow wraps instead of being undefined
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + static_cast<uint64_t>(text[i] - '0');
    if (negative) value = 0 - value;
    return static_cast<int64_t>(value);
}

std::string NumberToText(int64_t value) { return std::to_string(value); }

std::string DecimalText(double value, int places, bool trimmed) {
    if (!std::isfinite(value)) return "0";
    std::array<char, 400> buffer{};
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, places);
    if (error != std::errc()) return "0";
    std::string text(buffer.data(), end);
    // Only a fraction is trimmed. DecimalText(2.0, 2, true) goes from "2.00" to "2." to "2", while
    // DecimalText(20, 0, true) has no "." and keeps its zero.
    if (trimmed && text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    if (text.find_first_not_of("-0.") == std::string::npos && text.front() == '-') text.erase(0, 1);  // "-0.00"
    return text;
}

std::optional<double> DecimalFromText(std::string_view text) {
    constexpr size_t kLongest = 40;
    if (text.empty() || text.size() > kLongest) return std::nullopt;
    std::string number(text);
    // std::from_chars takes no leading "+", so one is dropped here. A text of "+" alone is then
    // empty and is refused below.
    if (number.front() == '+') number.erase(0, 1);
    if (number.find('.') == std::string::npos) {
        // A comma stands for the point only when there is no "." and only for the first comma.
        // "1,5" reads 1.5, while "1,000.5" and "1,2,3" keep a comma and fail the check below.
        if (const size_t comma = number.find(','); comma != std::string::npos) number[comma] = '.';
    }
    if (number.empty() || number.find_first_not_of("-+0123456789.eE") != std::string::npos) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The whole text must be one number: "1-2" parses as 1 but leaves "-2" unread, so it is
    // refused.
    if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string TrimSpaces(std::string_view text) {
    size_t begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos) return {};
    size_t end = text.find_last_not_of(' ');
    return std::string(text.substr(begin, end - begin + 1));
}

bool IsBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

std::string TrimBlanks(std::string_view text) {
    // Every kind of space Unicode names (tabs, no-break and ideographic
    // spaces among them), by ICU's White_Space property.
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t begin = 0, end = length;
    while (begin < end) {
        int32_t next = begin;
        UChar32 c = 0;
        // A malformed sequence yields a negative code point, which stops the trimming there, so
        // broken bytes stay in the result.
        U8_NEXT(bytes, next, length, c);
        if (c < 0 || !u_isUWhiteSpace(c)) break;
        begin = next;
    }
    while (end > begin) {
        int32_t previous = end;
        UChar32 c = 0;
        // The lower bound is `begin`, so the backward scan never steps into the part already
        // trimmed from the front.
        U8_PREV(bytes, begin, previous, c);
        if (c < 0 || !u_isUWhiteSpace(c)) break;
        end = previous;
    }
    return std::string(text.substr(static_cast<size_t>(begin), static_cast<size_t>(end - begin)));
}

std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return out;
}

std::vector<std::string> SplitOn(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string_view::npos; start = at + 1) {
        parts.emplace_back(text.substr(start, at - start));
    }
    // The rest after the last separator is always added: "" gives one empty part, "a," gives "a"
    // and "", and "a,,b" gives three parts with an empty one in the middle.
    parts.emplace_back(text.substr(start));
    return parts;
}

}  // namespace qm
