#include "model/contacts/export.h"

#include "model/contacts/csv.h"
#include "text/text.h"

namespace qm {

namespace {

std::string VCardValue(std::string_view text) {
    std::string out;
    for (char c : Cp1252ToUtf8(text)) {
        if (c == '\\' || c == ',' || c == ';') out += '\\';
        out += c;
    }
    return out;
}

}  // namespace

std::string ContactsAsVCard(const std::vector<AddresseeRecord>& records) {
    std::string out;
    for (const AddresseeRecord& r : records) {
        const std::string name(r.Get(AddresseeRecord::Name));
        out += "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:" + VCardValue(name) + "\r\n";
        // A plain "Given Family" also gives the structured name.
        const size_t space = name.find(' ');
        if (space != std::string::npos && name.find(' ', space + 1) == std::string::npos && space > 0 &&
            space + 1 < name.size()) {
            out += "N:" + VCardValue(name.substr(space + 1)) + ";" + VCardValue(name.substr(0, space)) + ";;;\r\n";
        }
        out += "ADR:;" + VCardValue(r.Get(AddresseeRecord::Suite)) + ";" + VCardValue(r.Get(AddresseeRecord::Street)) +
               ";" + VCardValue(r.Get(AddresseeRecord::City)) + ";" + VCardValue(r.Get(AddresseeRecord::State)) + ";" +
               VCardValue(r.Get(AddresseeRecord::Zip)) + ";\r\nEND:VCARD\r\n";
    }
    return out;
}

std::string ContactsAsCsv(const std::vector<AddresseeRecord>& records) {
    std::string out = "Name,Street,Suite,City,State,ZIP\r\n";
    for (const AddresseeRecord& r : records) {
        for (int f = AddresseeRecord::Name; f <= AddresseeRecord::Zip; ++f) {
            out += (f ? "," : "") + CsvField(Cp1252ToUtf8(r.Get(f)));
        }
        out += "\r\n";
    }
    return out;
}

}  // namespace qm
