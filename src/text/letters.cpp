#include "text/letters.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uscript.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <memory>
#include <string>

#include "text/encoding.h"

namespace qm {

namespace {

icu::UnicodeString Unicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string Utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// Calls `each` with every code point of the text; a malformed byte gives a
// negative value.
template <typename Each>
void ForEachCodePoint(std::string_view text, Each each) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 cp = 0;
        U8_NEXT(bytes, i, length, cp);
        each(cp);
    }
}

// The capital the Western European code page itself gives a byte: a-z, the
// accented letters 0xE0-0xFE but 0xF7, and 0x9A, 0x9C, 0x9E, 0xFF. Books have
// always been ordered by these capitals, "ß" and "µ" staying as they are.
int CodePageCapital(int byte) {
    if (byte >= 'a' && byte <= 'z') return byte - 0x20;
    if (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7) return byte - 0x20;
    switch (byte) {
        case 0x9A: return 0x8A;
        case 0x9C: return 0x8C;
        case 0x9E: return 0x8E;
        case 0xFF: return 0x9F;
        default: return byte;
    }
}

// Appends the key of one character: ASCII as itself; a byte of the code page
// above ASCII as 0x80 and the byte; any other character as 0x81 and its UTF-8.
void AppendKey(std::string& key, UChar32 cp, bool caseless) {
    if (cp < 0) cp = 0xFFFD;
    int byte = Cp1252Byte(static_cast<char32_t>(cp));
    if (byte < 0 && caseless) {
        cp = u_toupper(cp);
        byte = Cp1252Byte(static_cast<char32_t>(cp));
    }
    if (byte >= 0 && caseless) byte = CodePageCapital(byte);
    if (byte >= 0 && byte < 0x80) {
        key += static_cast<char>(byte);
    } else if (byte >= 0) {
        key += '\x80';
        key += static_cast<char>(byte);
    } else {
        key += '\x81';
        AppendUtf8(key, static_cast<char32_t>(cp));
    }
}

std::string KeyOf(std::string_view text, bool caseless) {
    if (IsAscii(text)) {
        std::string key(text);
        if (caseless) {
            for (char& c : key) c = static_cast<char>(CodePageCapital(static_cast<unsigned char>(c)));
        }
        return key;
    }
    std::string key;
    key.reserve(text.size() + text.size() / 2);
    ForEachCodePoint(text, [&key, caseless](UChar32 cp) { AppendKey(key, cp, caseless); });
    return key;
}

// Latin letters to their plain forms ("ø" to "o", "ß" to "ss", "ł" to "l"),
// made once for each thread that needs it.
const icu::Transliterator* LatinToAscii() {
    thread_local const std::unique_ptr<icu::Transliterator> latin = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> made(
            icu::Transliterator::createInstance("Latin-ASCII", UTRANS_FORWARD, status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    return latin.get();
}

// Whether a letter of the Latin script beyond ASCII is left.
bool HasLatinBeyondAscii(const icu::UnicodeString& text) {
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        const UChar32 c = text.char32At(i);
        UErrorCode status = U_ZERO_ERROR;
        if (c >= 0x80 && uscript_getScript(c, &status) == USCRIPT_LATIN) return true;
    }
    return false;
}

}  // namespace

std::string UpperCase(std::string_view text, std::string_view language) {
    const bool dottedI = language == "tr" || language == "az";
    if (IsAscii(text) && !dottedI) {
        std::string out(text);
        for (char& c : out) {
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
        }
        return out;
    }
    icu::UnicodeString unicode = Unicode(text);
    unicode.toUpper(icu::Locale(std::string(language).c_str()));
    return Utf8(unicode);
}

std::string FoldedText(std::string_view text) {
    if (IsAscii(text)) return UpperCase(text);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return UpperCase(text);
    // The accents go: decomposed, without their marks, composed again.
    const icu::UnicodeString decomposed = nfd->normalize(Unicode(text), status);
    icu::UnicodeString plain;
    for (int32_t i = 0; i < decomposed.length(); i = decomposed.moveIndex32(i, 1)) {
        const UChar32 c = decomposed.char32At(i);
        if (u_charType(c) != U_NON_SPACING_MARK) plain.append(c);
    }
    icu::UnicodeString folded = nfc->normalize(plain, status);
    if (HasLatinBeyondAscii(folded)) {
        if (const icu::Transliterator* latin = LatinToAscii()) latin->transliterate(folded);
    }
    folded.toUpper(icu::Locale::getRoot());
    return Utf8(folded);
}

std::string FoldedLetters(std::string_view text) {
    std::string out;
    const std::string folded = FoldedText(text);
    ForEachCodePoint(folded, [&out](UChar32 cp) {
        if (cp >= 0 && u_isalnum(cp)) AppendUtf8(out, static_cast<char32_t>(cp));
    });
    return out;
}

bool SameButCase(std::string_view a, std::string_view b) {
    return Unicode(a).caseCompare(Unicode(b), U_FOLD_CASE_DEFAULT) == 0;
}

bool HasLetter(std::string_view text) {
    bool found = false;
    ForEachCodePoint(text, [&found](UChar32 cp) { found = found || (cp >= 0 && u_isalpha(cp)); });
    return found;
}

size_t CharacterCount(std::string_view text) {
    size_t count = 0;
    ForEachCodePoint(text, [&count](UChar32) { ++count; });
    return count;
}

std::string FirstCharacters(std::string_view text, size_t count) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t i = 0;
    for (size_t n = 0; n < count && i < length; ++n) {
        UChar32 cp = 0;
        U8_NEXT(bytes, i, length, cp);
    }
    return std::string(text.substr(0, static_cast<size_t>(i)));
}

std::string CollationKey(std::string_view text) {
    thread_local const std::unique_ptr<icu::Collator> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> made(icu::Collator::createInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    if (!collator) return SortKey(text);
    const icu::UnicodeString unicode = Unicode(text);
    std::string key(static_cast<size_t>(collator->getSortKey(unicode, nullptr, 0)), '\0');
    collator->getSortKey(unicode, reinterpret_cast<uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
    return key;
}

std::string SortKey(std::string_view text) { return KeyOf(text, false); }

std::string CaselessSortKey(std::string_view text) { return KeyOf(text, true); }

}  // namespace qm
