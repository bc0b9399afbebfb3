#include "model/contacts/contact_text.h"

#include "text/text.h"
#include "text/encoding.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <memory>

namespace qm {

namespace {

constexpr uint32_t kReplacement = 0xFFFD;
constexpr size_t kDetectBytes = 4;

struct IconvClose {
    void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};

}  // namespace

void ContactTextDecoder::Put(std::string& out, char c) {
    // CR CR LF, CR LF and a lone CR each end one line.
    if (c == '\r') {
        if (pendingCr_ == 2) out += '\n';
        pendingCr_ = pendingCr_ == 2 ? 2 : pendingCr_ + 1;
        return;
    }
    if (c == '\n') {
        out += '\n';
        pendingCr_ = 0;
        return;
    }
    for (; pendingCr_ > 0; --pendingCr_) out += '\n';
    out += c;
}

void ContactTextDecoder::Feed(std::string_view piece, std::string& out) {
    if (encoding_ == Encoding::Unknown) {
        head_.append(piece);
        if (head_.size() < kDetectBytes) return;  // too little to tell yet
        std::string_view raw = head_;
        auto starts = [&raw](std::string_view mark) { return raw.substr(0, mark.size()) == mark; };
        encoding_ = Encoding::Utf8;
        if (starts("\xEF\xBB\xBF")) {
            raw.remove_prefix(3);
        } else if (starts("\xFF\xFE")) {
            raw.remove_prefix(2);
            encoding_ = Encoding::Utf16Le;
        } else if (starts("\xFE\xFF")) {
            raw.remove_prefix(2);
            encoding_ = Encoding::Utf16Be;
        } else if (raw[0] != '\0' && raw[1] == '\0' && raw[2] != '\0' && raw[3] == '\0') {
            encoding_ = Encoding::Utf16Le;
        } else if (raw[0] == '\0' && raw[1] != '\0' && raw[2] == '\0' && raw[3] != '\0') {
            encoding_ = Encoding::Utf16Be;
        }
        const std::string first(raw);
        head_.clear();
        Feed(first, out);
        return;
    }
    if (encoding_ == Encoding::Utf8) {
        out.reserve(out.size() + piece.size());
        for (char c : piece) Put(out, c);
        return;
    }
    // UTF-16: whole units, a surrogate pair kept together across pieces.
    carry_.append(piece);
    const bool little = encoding_ == Encoding::Utf16Le;
    auto unit = [&](size_t i) -> uint32_t {
        const auto x = static_cast<uint8_t>(carry_[i]), y = static_cast<uint8_t>(carry_[i + 1]);
        return little ? static_cast<uint32_t>(x | (y << 8)) : static_cast<uint32_t>((x << 8) | y);
    };
    std::string utf8;
    size_t i = 0;
    for (; i + 1 < carry_.size(); i += 2) {
        const uint32_t u = unit(i);
        if (u >= 0xD800 && u < 0xDC00) {
            if (i + 3 >= carry_.size()) break;  // its pair is in the next piece
            const uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                AppendUtf8(utf8, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        AppendUtf8(utf8, u >= 0xD800 && u < 0xE000 ? kReplacement : u);
    }
    carry_.erase(0, i);
    for (char c : utf8) Put(out, c);
}

void ContactTextDecoder::Finish(std::string& out) {
    if (encoding_ == Encoding::Unknown) {
        encoding_ = Encoding::Utf8;  // fewer bytes than a mark: as they are
        const std::string first = std::move(head_);
        head_.clear();
        Feed(first, out);
    }
    if (!carry_.empty()) {
        std::string utf8;
        AppendUtf8(utf8, kReplacement);  // a lone surrogate or an odd last byte
        carry_.clear();
        for (char c : utf8) Put(out, c);
    }
    for (; pendingCr_ > 0; --pendingCr_) out += '\n';
}

std::string ContactFileText(std::string_view raw) {
    ContactTextDecoder decoder;
    std::string out;
    decoder.Feed(raw, out);
    decoder.Finish(out);
    return out;
}

std::optional<std::string> CharsetToUtf8(std::string_view text, const std::string& charset) {
    std::string name = charset;
    for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    if (name == "UTF8") name = "UTF-8";
    auto* const opened = iconv_open("UTF-8", name.c_str());
    if (reinterpret_cast<std::intptr_t>(opened) == -1) return std::nullopt;  // iconv's "(iconv_t) -1": no such set
    const std::unique_ptr<void, IconvClose> cd(opened);
    std::string in(text), out(text.size() * 4 + 16, '\0');
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    while (inLeft > 0) {
        if (iconv(opened, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1)) continue;
        if (errno != E2BIG) return std::nullopt;  // not text of that set
        const auto done = static_cast<size_t>(outPtr - out.data());
        out.resize(out.size() * 2);
        outPtr = out.data() + done;
        outLeft = out.size() - done;
    }
    out.resize(static_cast<size_t>(outPtr - out.data()));
    return out;
}

}  // namespace qm
