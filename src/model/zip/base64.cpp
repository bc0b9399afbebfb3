/*
 * Decodes Base64 text through a 256-entry table built at compile time, which gives each byte its
 * 6-bit value, a pad marker or a skip marker. DecodeBase64Line collects non-skipped values into
 * groups of four and emits up to three bytes per group.
 */
#include "model/zip/base64.h"

#include <array>

namespace qm {

namespace {

// The pad value lies outside the 0 to 63 digit range, so it can never be taken for a digit.
constexpr int kPad = 64;
constexpr int kSkip = -1;

constexpr std::array<int, 256> MakeTable() {
    std::array<int, 256> table{};
    for (int& v : table) v = kSkip;
    for (int i = 0; i < 26; ++i) {
        table[static_cast<size_t>('A') + static_cast<size_t>(i)] = i;
        table[static_cast<size_t>('a') + static_cast<size_t>(i)] = 26 + i;
    }
    for (int i = 0; i < 10; ++i) table[static_cast<size_t>('0') + static_cast<size_t>(i)] = 52 + i;
    // Both alphabets map to the same values, so standard and URL-safe text decode alike.
    table['+'] = table['-'] = 62;
    table['/'] = table['_'] = 63;
    table['='] = kPad;
    return table;
}

constexpr std::array<int, 256> kTable = MakeTable();

}  // namespace

std::string DecodeBase64Line(std::string_view line, size_t limit) {
    std::string out;
    out.reserve(line.size() * 3 / 4);
    int group[4];
    int count = 0;
    for (char c : line) {
        // The cast keeps bytes from 128 up as indexes 128 to 255 rather than negative ones.
        int v = kTable[static_cast<unsigned char>(c)];
        if (v == kSkip) continue;
        group[count++] = v;
        if (count < 4) continue;
        count = 0;
        // "=" may stand only at the end of a group: "xx==" gives one byte,
        // "xxx=" two. A group padded earlier than that gives nothing.
        int bytes = group[3] != kPad ? 3 : group[2] != kPad ? 2 : 1;
        // A pad in the first two places, or a pad in the third followed by a digit, drops the
        // whole group.
        if (group[0] == kPad || group[1] == kPad || (bytes == 3 && group[2] == kPad)) continue;
        // The four 6-bit values form 24 bits, with a pad counting as zero, and the bytes are then
        // taken from the top.
        unsigned bits = (static_cast<unsigned>(group[0]) << 18) | (static_cast<unsigned>(group[1]) << 12) |
                        (static_cast<unsigned>(group[2] == kPad ? 0 : group[2]) << 6) |
                        static_cast<unsigned>(group[3] == kPad ? 0 : group[3]);
        const char decoded[3] = {static_cast<char>(bits >> 16), static_cast<char>((bits >> 8) & 0xFF),
                                 static_cast<char>(bits & 0xFF)};
        for (int i = 0; i < bytes && out.size() < limit; ++i) out += decoded[i];
        // Once the limit is reached, the rest of the line is not read.
        if (out.size() >= limit) break;
    }
    return out;
}

}  // namespace qm
