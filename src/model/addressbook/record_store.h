// Addressee records and the store that holds the current address book.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "os/files.h"

namespace qm {

// One addressee record: eight texts and a country. They are kept in one
// string with the end offset of each field, so a large book costs little more
// than its file.
//
// The country is the record's ISO 3166-1 alpha-2 code ("CA", "GB"), empty for
// the United States; only a two-letter code is kept ("us" and "US" are the
// United States, anything else in the ninth field is not a country and is dropped).
class AddresseeRecord {
public:
    enum FieldId : int { Name, Street, Suite, City, State, Zip, RecordNumber, ListFlag, Country };
    static constexpr int kFieldCount = 9;

    AddresseeRecord() = default;  // nine empty fields
    // Up to nine fields in order; missing ones are empty, extra ones dropped.
    static AddresseeRecord FromFields(const std::vector<std::string_view>& fields);

    std::string_view Get(int field) const {
        uint32_t begin = field == 0 ? 0 : end_[static_cast<size_t>(field - 1)];
        return std::string_view(text_).substr(begin, end_[static_cast<size_t>(field)] - begin);
    }
    void Set(int field, std::string_view value);
    // Bytes of all the fields together.
    size_t TextSize() const { return text_.size(); }

    friend bool operator==(const AddresseeRecord&, const AddresseeRecord&) = default;

private:
    friend class RecordBuilder;
    std::string text_;
    std::array<uint32_t, kFieldCount> end_{};
};

// Builds a record field by field without intermediate copies.
class RecordBuilder {
public:
    explicit RecordBuilder(size_t reserve = 0) { record_.text_.reserve(reserve); }
    // Appends the next field; fields past the ninth are ignored.
    void Add(std::string_view field);
    AddresseeRecord Finish();

private:
    AddresseeRecord record_;
    int count_ = 0;
};

// The six addressee texts of the main window's form, and the country code
// (empty: the United States).
struct AddresseeForm {
    std::string Name;
    std::string Street;
    std::string Suite;
    std::string City;
    std::string State;
    std::string Zip;
    std::string Country = {};  // empty: the United States
};

// A ninth field as the record keeps it: a two-letter code in capitals, empty
// for the United States or for anything that is not a code.
std::string CountryCodeOfField(std::string_view field);

// The record's addressee texts as the form shows them.
AddresseeForm FormOf(const AddresseeRecord& record);

struct RecordStore {
    std::vector<AddresseeRecord> entries;  // in file order
    int32_t CurrentRecord = -1;            // record shown in the form, -1 for none
    bool NewEntryFlag = false;
    // The book file the entries were last read from or written to (none: there
    // was no file). A writer that finds another stamp on the book re-reads it.
    std::optional<platform::FileStamp> bookStamp;
};

}  // namespace qm
