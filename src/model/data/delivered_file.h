// The delivered data files the scripts in scripts/ generate (countries.dat,
// labels.dat): read whole within a bound, one record a line.
//
// Each file's first line says what it holds, the version of its format and
// how many records follow:
//
//   # Quillmark label sheets, format 1: glabels-data 3.4.1-4; 148 sheets
//
// so that a file of another version, or one cut short, is refused instead of
// being half read.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "os/outcome.h"

namespace qm {

// What a delivered file holds ("label sheets") and the format version this
// program reads.
struct DeliveredKind {
    const char* what;
    int format;
};

// Reads the file (at most 8 MiB) as program text: Windows-1252, or UTF-8
// after its mark. Failed with the system's reason.
Outcome ReadDeliveredFile(const std::string& path, std::string& content);

// Reads the file's record lines after checking its first line: failed,
// naming the file, when it is missing, holds something else, is of another
// format version or holds another number of records than it says (cut short).
Outcome ReadDeliveredRecords(const std::string& path, const DeliveredKind& kind, std::vector<std::string>& records);

// The failure of a record line that does not read (numbered from the file's
// first line).
Outcome DamagedRecord(const std::string& path, size_t index);

// Reads the file's records through `parse` (a record line to an optional
// item) into `items`: all of them, or none and the failure of the first that
// does not read.
template <typename Item, typename Parse>
Outcome ReadDeliveredItems(const std::string& path, const DeliveredKind& kind, Parse parse, std::vector<Item>& items) {
    items.clear();
    std::vector<std::string> records;
    if (Outcome read = ReadDeliveredRecords(path, kind, records); !read) return read;
    std::vector<Item> read;
    read.reserve(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        std::optional<Item> item = parse(records[i]);
        if (!item) return DamagedRecord(path, i);
        read.push_back(std::move(*item));
    }
    items = std::move(read);
    return Outcome::Done();
}

// Its record lines, without their CR LF or LF; blank lines and "#" comments left out.
std::vector<std::string> RecordLines(std::string_view content);

}  // namespace qm
