// A contacts file read from disk as it streams, whatever its size: a phone's
// export of thousands of cards with their photos is read in pieces, and the
// pictures (PHOTO, LOGO, SOUND, KEY) are dropped as they are read. Only one
// card is held at a time, bounded by kMaxCardBytes of text without its
// pictures; a CSV export is read row by row, one row bounded by
// kMaxCsvRowBytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/contacts/contacts.h"
#include "os/outcome.h"

namespace qm {

inline constexpr size_t kMaxCardBytes = 1u << 20;
inline constexpr size_t kMaxCsvRowBytes = 1u << 20;

// The contacts of the file at `path`, added to `contacts`, as ReadContacts
// gives them; failed with the system's reason (and the path) when the file
// cannot be read, or with ReadContacts' reason (and no path).
Outcome ReadContactsFile(const std::string& path, std::vector<Contact>& contacts);

}  // namespace qm
