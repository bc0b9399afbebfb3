// The text of a contacts file as the readers take it: UTF-16 (little or big
// endian, with or without a byte-order mark) turned into UTF-8, a UTF-8
// byte-order mark dropped, and every line end (CR LF, LF, CR, or an iPhone's
// CR CR LF, in any mix) made one LF. Text in a declared character set is
// converted with the C library's iconv.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qm {

std::string ContactFileText(std::string_view raw);

// The same, for a file read in pieces: the encoding is told by the first
// piece, and a character or line end split between pieces comes out whole.
class ContactTextDecoder {
public:
    // Adds the text of the next piece to `out`.
    void Feed(std::string_view piece, std::string& out);
    // Adds what the last piece left pending.
    void Finish(std::string& out);

private:
    enum class Encoding { Unknown, Utf8, Utf16Le, Utf16Be };
    void Put(std::string& out, char c);  // one UTF-8 byte, line ends made LF
    Encoding encoding_ = Encoding::Unknown;
    std::string head_;   // the first bytes, until the encoding is told
    std::string carry_;  // a UTF-16 unit (or its first byte) split between pieces
    int pendingCr_ = 0;  // carriage returns not yet known to end a line
};

// The text in `charset` (any name iconv knows: ISO-8859-2, WINDOWS-1250,
// UTF8 ...) as UTF-8; none when the set is unknown or the text is not in it.
std::optional<std::string> CharsetToUtf8(std::string_view text, const std::string& charset);

}  // namespace qm
