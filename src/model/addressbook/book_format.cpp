/*
 * Converts between a book file's text and its records. Lines are split at CR LF, CR, LF or NUL,
 * and each line's fields are split at "^"; records are written back as "^"-joined lines ending in
 * CR LF. Fields are cleaned of characters that would break that split. ForEachLine is shared by
 * counting and parsing, so ParseBook can reserve exactly the number of records it then makes.
 * FormatBook numbers only the named records, and MakeWritten turns a record in memory into what
 * its written line reads back as.
 */
#include "model/addressbook/book_format.h"

#include <algorithm>

#include "text/encoding.h"
#include "text/text.h"

namespace qm {

namespace {

// NUL ends a line as well, so a field holding one would split its record on the next read.
bool EndsLine(char c) { return c == '\r' || c == '\n' || c == '\0'; }

bool CannotStandInField(char c) { return c == '^' || EndsLine(c); }

bool NeedsReplacing(std::string_view field) { return std::any_of(field.begin(), field.end(), CannotStandInField); }

// Only the characters just appended, from `start` on, are replaced, so earlier text in `out` is
// untouched; "A^B" is appended as "A B".
void AppendField(std::string& out, std::string_view field) {
    size_t start = out.size();
    out.append(field);
    if (NeedsReplacing(field)) {
        std::replace_if(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), CannotStandInField, ' ');
    }
}

}  // namespace

namespace {

// Calls `line` with every line of the book but the second and later of a run
// of lines whose name is empty: such lines only part the sort, and are
// never written back, so a run of them counts as one.
template <typename Line>
void ForEachLine(std::string_view content, Line line) {
    size_t pos = 0;
    const size_t size = content.size();
    bool lastNameless = false;
    while (pos < size) {
        size_t end = pos;
        while (end < size && !EndsLine(content[end])) ++end;
        const std::string_view text = content.substr(pos, end - pos);
        // A line is nameless when its first field is empty, whether the line is blank or starts
        // with "^". Lines "", "^x", "Ann" give two records: "" and "Ann".
        const bool nameless = text.empty() || text[0] == '^';
        if (!(nameless && lastNameless)) line(text);
        lastNameless = nameless;
        // One line ending: CR LF together, or a single CR, LF or NUL.
        if (end + 1 < size && content[end] == '\r' && content[end + 1] == '\n')
            pos = end + 2;
        else
            pos = end + 1;
    }
}

}  // namespace

std::string BookText(std::string bytes) { return DecodeStoredText(std::move(bytes)); }

std::string BookBytes(std::string text) { return EncodeStoredText(std::move(text)); }

// Uses the same walk as ParseBook, so the count always matches the records it makes.
size_t CountBookRecords(std::string_view content) {
    size_t count = 0;
    ForEachLine(content, [&count](std::string_view) { ++count; });
    return count;
}

std::vector<AddresseeRecord> ParseBook(std::string_view content) {
    return ParseBook(content, CountBookRecords(content));
}

std::vector<AddresseeRecord> ParseBook(std::string_view content, size_t recordCount) {
    std::vector<AddresseeRecord> records;
    records.reserve(recordCount);
    ForEachLine(content, [&records](std::string_view line) {
        RecordBuilder builder(line.size());
        size_t fieldStart = 0;
        // Each caret ends a field, and the text after the last caret is the final field: "a^^b"
        // gives "a", "", "b", and a line without a caret gives one field.
        for (size_t caret; (caret = line.find('^', fieldStart)) != std::string_view::npos; fieldStart = caret + 1) {
            builder.Add(line.substr(fieldStart, caret - fieldStart));
        }
        builder.Add(line.substr(fieldStart));
        records.push_back(builder.Finish());
    });
    return records;
}

std::string WrittenField(std::string_view field) {
    std::string out;
    AppendField(out, field);
    return out;
}

void AppendRecordLine(std::string& out, const AddresseeRecord& record, std::string_view number) {
    // Every field before Country is written, even when empty, with the given number in place of
    // the stored record number.
    for (int f = 0; f < AddresseeRecord::Country; ++f) {
        if (f > 0) out += '^';
        AppendField(out, f == AddresseeRecord::RecordNumber ? number : record.Get(f));
    }
    // A United States record keeps the eight fields every book has had.
    if (const std::string_view country = record.Get(AddresseeRecord::Country); !country.empty()) {
        out += '^';
        AppendField(out, country);
    }
    out += "\r\n";
}

// Only fields that need replacing are set again, and the record number only when it differs, so a
// record already in written form is left as it is.
void MakeWritten(AddresseeRecord& record, std::string_view number) {
    for (int f = 0; f < AddresseeRecord::kFieldCount; ++f) {
        if (f == AddresseeRecord::RecordNumber) continue;
        if (NeedsReplacing(record.Get(f))) record.Set(f, WrittenField(record.Get(f)));
    }
    if (record.Get(AddresseeRecord::RecordNumber) != number)
        record.Set(AddresseeRecord::RecordNumber, WrittenField(number));
}

std::string FormatBook(const std::vector<AddresseeRecord>& records) {
    size_t size = 0;
    // Reserves the text size plus an allowance per record for separators, the number and the line
    // end.
    for (const AddresseeRecord& r : records) size += r.TextSize() + 24;
    std::string out;
    out.reserve(size);
    // The counter advances only for named records, so numbers stay gapless: records "Ann", "" and
    // "Bob" are written as numbers 0 and 1.
    int64_t counter = 0;
    for (const AddresseeRecord& r : records) {
        if (!r.Get(AddresseeRecord::Name).empty()) AppendRecordLine(out, r, NumberToText(counter++));
    }
    return out;
}

int64_t RecordNumberValue(std::string_view text) { return LeadingDecimal(text); }

// When there is no ".adb", find gives npos and substr keeps the whole name: "Trip" becomes
// "Trip.bak".
std::string BackupFileName(const std::string& bookFile) { return bookFile.substr(0, bookFile.find(".adb")) + ".bak"; }

}  // namespace qm
