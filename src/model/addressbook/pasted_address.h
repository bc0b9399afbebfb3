// Addresses pasted as a block of lines, as people copy them from mail and web
// pages, split into the six addressee fields.
#pragma once

#include <optional>
#include <string_view>

#include "model/addressbook/record_store.h"

namespace qm {

// A text of two to five lines (blank lines aside) whose last line reads as a
// United States last line, "CITY, ST 12345" or "City ST 12345-6789" (the
// comma optional, the state two letters), gives the name from the first line,
// the street from the second, the suite from those before the last (joined by
// ", "), and city, state and ZIP (as written) from the last. Lines are
// trimmed and "^" is dropped. Anything else gives nothing.
std::optional<AddresseeForm> SplitAddressBlock(std::string_view text);

// A pasted text on one line: every line break (CR LF, CR or LF) one space,
// and "^" dropped unless `keepCarets` (only an addressee field refuses it: a
// record is "^"-separated).
std::string PastedLine(std::string_view text, bool keepCarets = false);

}  // namespace qm
