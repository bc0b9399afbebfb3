/*
 * Writes address-book records as vCard 4.0 or CSV text, with CR LF line ends. Each value is
 * escaped for its format, and a record's country code is turned into a name through the country
 * table.
 */
#include "model/contacts/export.h"

#include <algorithm>

#include "model/contacts/csv.h"
#include "text/text.h"

namespace qm {

namespace {

std::string VCardValue(std::string_view text) {
    std::string out;
    for (char c : text) {
        // Backslash is vCard's escape character and comma and semicolon are its separators, so
        // each gets a backslash: "Suite 5; Rear" becomes "Suite 5\; Rear".
        if (c == '\\' || c == ',' || c == ';') out += '\\';
        out += c;
    }
    return out;
}

// The record's country as other programs read it: empty for the United States.
std::string CountryName(const AddresseeRecord& r, const CountryTable& countries) {
    const std::string_view code = r.Get(AddresseeRecord::Country);
    if (code.empty()) return {};
    const Country* country = countries.Find(code);
    // A code the table does not know is written as it stands rather than dropped.
    return country ? country->name : std::string(code);
}

}  // namespace

std::string ContactsAsVCard(const std::vector<AddresseeRecord>& records, const CountryTable& countries) {
    std::string out;
    for (const AddresseeRecord& r : records) {
        const std::string name(r.Get(AddresseeRecord::Name));
        out += "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:" + VCardValue(name) + "\r\n";
        // A plain "Given Family" also gives the structured name.
        const size_t space = name.find(' ');
        // Only a name with exactly one space, at neither end, is split: "Ada Lovelace" gives
        // "N:Lovelace;Ada;;;", while "Mary Ann Smith" gets FN alone.
        if (space != std::string::npos && name.find(' ', space + 1) == std::string::npos && space > 0 &&
            space + 1 < name.size()) {
            out += "N:" + VCardValue(name.substr(space + 1)) + ";" + VCardValue(name.substr(0, space)) + ";;;\r\n";
        }
        // ADR's seven parts in order: an empty post-office box, the suite as extended address,
        // street, city, region, postal code and country.
        out += "ADR:;" + VCardValue(r.Get(AddresseeRecord::Suite)) + ";" + VCardValue(r.Get(AddresseeRecord::Street)) +
               ";" + VCardValue(r.Get(AddresseeRecord::City)) + ";" + VCardValue(r.Get(AddresseeRecord::State)) + ";" +
               VCardValue(r.Get(AddresseeRecord::Zip)) + ";" + VCardValue(CountryName(r, countries)) +
               "\r\nEND:VCARD\r\n";
    }
    return out;
}

std::string ContactsAsCsv(const std::vector<AddresseeRecord>& records, const CountryTable& countries) {
    // A book of the United States only is written as it always was.
    const bool abroad = std::any_of(records.begin(), records.end(),
                                    [](const AddresseeRecord& r) { return !r.Get(AddresseeRecord::Country).empty(); });
    // Once any record has a country code, every row gets a country cell, left empty for records
    // without one.
    std::string out = abroad ? "Name,Street,Suite,City,State,ZIP,Country\r\n" : "Name,Street,Suite,City,State,ZIP\r\n";
    for (const AddresseeRecord& r : records) {
        // The columns follow the record's field numbers from Name through Zip, so the header above
        // must list them in that same order.
        for (int f = AddresseeRecord::Name; f <= AddresseeRecord::Zip; ++f) {
            out += (f ? "," : "") + CsvField(std::string(r.Get(f)));
        }
        if (abroad) out += "," + CsvField(CountryName(r, countries));
        out += "\r\n";
    }
    return out;
}

}  // namespace qm
