/*
 * Builds and edits records that keep all nine fields in one string with an end offset per field.
 * RecordBuilder appends each field and records its end, fills the missing ones as empty and
 * normalizes the country through CountryCodeOfField; Set splices in a new value and shifts the
 * ends after it.
 */
#include "model/addressbook/record_store.h"

namespace qm {

AddresseeRecord AddresseeRecord::FromFields(const std::vector<std::string_view>& fields) {
    // The total size is reserved once, so the appends below do not reallocate.
    size_t size = 0;
    for (std::string_view f : fields) size += f.size();
    RecordBuilder builder(size);
    for (std::string_view f : fields) builder.Add(f);
    return builder.Finish();
}

void AddresseeRecord::Set(int field, std::string_view value) {
    auto index = static_cast<size_t>(field);
    // Field 0 starts at offset 0, every other field where the one before ends.
    uint32_t begin = field == 0 ? 0 : end_[index - 1];
    uint32_t oldSize = end_[index] - begin;
    text_.replace(begin, oldSize, value);
    auto newSize = static_cast<uint32_t>(value.size());
    // Every end from this field on moves by the size difference. Example: "Ann","Elm" have ends 3
    // and 6; setting field 0 to "Anne" makes them 4 and 7.
    for (size_t i = index; i < end_.size(); ++i) end_[i] = end_[i] - oldSize + newSize;
}

void RecordBuilder::Add(std::string_view field) {
    // A field past the ninth is dropped.
    if (count_ >= AddresseeRecord::kFieldCount) return;
    record_.text_.append(field);
    record_.end_[static_cast<size_t>(count_++)] = static_cast<uint32_t>(record_.text_.size());
}

AddresseeRecord RecordBuilder::Finish() {
    auto end = static_cast<uint32_t>(record_.text_.size());
    while (count_ < AddresseeRecord::kFieldCount) record_.end_[static_cast<size_t>(count_++)] = end;
    const std::string_view country = record_.Get(AddresseeRecord::Country);
    if (!country.empty()) {
        const std::string code = CountryCodeOfField(country);
        // Rewritten only when normalizing changes it: "ca" becomes "CA", while "us" or a non-code
        // becomes empty.
        if (code != country) record_.Set(AddresseeRecord::Country, code);
    }
    return std::move(record_);
}

std::string CountryCodeOfField(std::string_view field) {
    const std::string_view code = field;
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (code.size() != 2 || !letter(code[0]) || !letter(code[1])) return {};
    std::string upper(code);
    // Clearing bit 0x20 upper-cases an ASCII letter; both bytes were checked to be letters above.
    for (char& c : upper) c = static_cast<char>(c & ~0x20);
    return upper == "US" ? std::string() : upper;
}

AddresseeForm FormOf(const AddresseeRecord& r) {
    return {std::string(r.Get(AddresseeRecord::Name)),   std::string(r.Get(AddresseeRecord::Street)),
            std::string(r.Get(AddresseeRecord::Suite)),  std::string(r.Get(AddresseeRecord::City)),
            std::string(r.Get(AddresseeRecord::State)),  std::string(r.Get(AddresseeRecord::Zip)),
            std::string(r.Get(AddresseeRecord::Country))};
}

}  // namespace qm
