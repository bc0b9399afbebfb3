// The address book file format: one record per line, eight fields joined by
// "^" (and a ninth, the country code, for an address outside the United
// States), every line ending in CR LF. A book whose every character fits the
// Western European code page (Windows-1252) is written in it, as books always
// have been; one holding any other character is written as UTF-8 after a
// byte-order mark. Pure text work, no files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/addressbook/record_store.h"

namespace qm {

// The program text of a book file's bytes: UTF-8 after a byte-order mark,
// Windows-1252 otherwise.
std::string BookText(std::string bytes);
// A book's text as its file's bytes: Windows-1252 when every character fits,
// else the UTF-8 mark and UTF-8. A book is never narrowed.
std::string BookBytes(std::string text);

// Reads every line of a book: a line ends at CR LF, a lone CR, a lone LF, a
// NUL byte (dropped) or the end of the text. Each line gives one record, its
// fields split at "^"; missing fields are empty, a ninth is kept when it is a
// country code, fields after the ninth are dropped. A blank line gives a
// record of empty fields; of a run of
// lines with an empty name only the first gives a record (they only part the
// sort and are never written back), so memory follows the book's content.
std::vector<AddresseeRecord> ParseBook(std::string_view content);
// The same, when CountBookRecords(content) is known already.
std::vector<AddresseeRecord> ParseBook(std::string_view content, size_t recordCount);

// How many records ParseBook gives, without making them.
size_t CountBookRecords(std::string_view content);

// A "^", CR, LF or NUL inside a field would split the record at the next
// read, so each is written as a space. The field as it is written:
std::string WrittenField(std::string_view field);

// Appends one record's line with the given record number.
void AppendRecordLine(std::string& out, const AddresseeRecord& record, std::string_view number);

// Turns a record into what its line reads back as, with the given number.
void MakeWritten(AddresseeRecord& record, std::string_view number);

// The file text of the records whose name is not empty, numbered 0, 1, 2...
std::string FormatBook(const std::vector<AddresseeRecord>& records);

// The integer value of a record number: leading spaces skipped, an optional
// sign, then decimal digits; no digits counts as 0.
int64_t RecordNumberValue(std::string_view text);

// The backup copy's file name: the part of the book file name before its
// first ".adb", followed by ".bak" (Trip.adb.adb -> Trip.bak).
std::string BackupFileName(const std::string& bookFile);

}  // namespace qm
