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

// The text in `charset` (any name iconv knows: ISO-8859-2, WINDOWS-1250,
// UTF8 ...) as UTF-8; none when the set is unknown or the text is not in it.
std::optional<std::string> CharsetToUtf8(std::string_view text, const std::string& charset);

}  // namespace qm
