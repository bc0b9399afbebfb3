// RFC 4180 CSV: fields split at commas (or another separator), quoted fields with doubled quotes and
// line breaks inside, CR LF or LF line ends, a UTF-8 byte-order mark skipped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "os/outcome.h"

namespace qm {

struct CsvRow {
    std::vector<std::string> fields;
    size_t line = 0;  // the line the row starts on, from 1
};

// The rows, or failed with the reason naming the line of a quoted field that
// is never closed. Empty lines give no row. Lines are numbered from
// `firstLine` (a piece of a file read in pieces).
Outcome ParseCsv(std::string_view text, std::vector<CsvRow>& rows, char separator = ',', size_t firstLine = 1);

// A field as CSV writes it: quoted when it holds a comma, quote or line break.
std::string CsvField(std::string_view field);

}  // namespace qm
