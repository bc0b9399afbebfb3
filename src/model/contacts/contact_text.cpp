#include "model/contacts/contact_text.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <memory>

namespace qm {

namespace {

enum class Encoding { Utf8, Utf16Le, Utf16Be };

// By the byte-order mark, else by where the NUL bytes of ASCII text stand.
Encoding Detect(std::string_view& raw) {
    auto starts = [&raw](std::string_view mark) { return raw.substr(0, mark.size()) == mark; };
    if (starts("\xEF\xBB\xBF")) {
        raw.remove_prefix(3);
        return Encoding::Utf8;
    }
    if (starts("\xFF\xFE")) {
        raw.remove_prefix(2);
        return Encoding::Utf16Le;
    }
    if (starts("\xFE\xFF")) {
        raw.remove_prefix(2);
        return Encoding::Utf16Be;
    }
    if (raw.size() >= 4) {
        if (raw[0] != '\0' && raw[1] == '\0' && raw[2] != '\0' && raw[3] == '\0') return Encoding::Utf16Le;
        if (raw[0] == '\0' && raw[1] != '\0' && raw[2] == '\0' && raw[3] != '\0') return Encoding::Utf16Be;
    }
    return Encoding::Utf8;
}

void AppendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// UTF-16 to UTF-8; a lone surrogate or an odd last byte becomes U+FFFD.
std::string Utf16ToUtf8(std::string_view raw, bool littleEndian) {
    std::string out;
    out.reserve(raw.size() / 2);
    auto unit = [&](size_t i) -> uint32_t {
        const auto a = static_cast<uint8_t>(raw[i]), b = static_cast<uint8_t>(raw[i + 1]);
        return littleEndian ? static_cast<uint32_t>(a | (b << 8)) : static_cast<uint32_t>((a << 8) | b);
    };
    constexpr uint32_t kReplacement = 0xFFFD;
    size_t i = 0;
    for (; i + 1 < raw.size(); i += 2) {
        const uint32_t u = unit(i);
        if (u >= 0xD800 && u < 0xDC00 && i + 3 < raw.size()) {
            const uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        AppendUtf8(out, u >= 0xD800 && u < 0xE000 ? kReplacement : u);
    }
    if (i < raw.size()) AppendUtf8(out, kReplacement);
    return out;
}

// CR CR LF, CR LF and a lone CR become LF.
std::string OneLineEnd(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out += text[i];
            continue;
        }
        size_t next = i + 1;
        if (next < text.size() && text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n') ++next;
        if (next < text.size() && text[next] == '\n') i = next;
        out += '\n';
    }
    return out;
}

struct IconvClose {
    void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};

}  // namespace

std::string ContactFileText(std::string_view raw) {
    switch (Detect(raw)) {
        case Encoding::Utf16Le: return OneLineEnd(Utf16ToUtf8(raw, true));
        case Encoding::Utf16Be: return OneLineEnd(Utf16ToUtf8(raw, false));
        case Encoding::Utf8: break;
    }
    return OneLineEnd(raw);
}

std::optional<std::string> CharsetToUtf8(std::string_view text, const std::string& charset) {
    std::string name = charset;
    for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    if (name == "UTF8") name = "UTF-8";
    const iconv_t opened = iconv_open("UTF-8", name.c_str());
    if (opened == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    const std::unique_ptr<void, IconvClose> cd(opened);
    std::string in(text), out(text.size() * 4 + 16, '\0');
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    while (inLeft > 0) {
        if (iconv(opened, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1)) continue;
        if (errno != E2BIG) return std::nullopt;  // not text of that set
        const size_t done = static_cast<size_t>(outPtr - out.data());
        out.resize(out.size() * 2);
        outPtr = out.data() + done;
        outLeft = out.size() - done;
    }
    out.resize(static_cast<size_t>(outPtr - out.data()));
    return out;
}

}  // namespace qm
