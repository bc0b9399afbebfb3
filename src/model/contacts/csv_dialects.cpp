// The CSV exports of contact managers: Google Contacts, Outlook, Thunderbird,
// and a plain header of Name, Street, Suite, City, State, ZIP.
#include <map>

#include "model/contacts/contact_fields.h"
#include "model/contacts/contacts.h"
#include "model/contacts/csv.h"
#include "text/text.h"

namespace qm {

namespace {

class Columns {
public:
    explicit Columns(const std::vector<std::string>& header) {
        for (size_t i = 0; i < header.size(); ++i) index_.emplace(AsciiLower(TrimBlanks(header[i])), i);
    }
    bool Has(const std::string& name) const { return index_.count(AsciiLower(name)) > 0; }
    // The cell of that column; several values joined by " ::: " give the first.
    std::string Get(const CsvRow& row, const std::string& name) const {
        auto found = index_.find(AsciiLower(name));
        if (found == index_.end() || found->second >= row.fields.size()) return {};
        const std::string& cell = row.fields[found->second];
        return TrimBlanks(cell.substr(0, cell.find(" ::: ")));
    }

private:
    std::map<std::string, size_t> index_;
};

struct Address {
    std::string street, extra, city, state, zip, country;
    bool Empty() const { return street.empty() && city.empty() && zip.empty(); }
};

void UseAddress(Contact& contact, const Address& a) {
    SetStreet(contact, a.street, a.extra);
    contact.city = a.city;
    contact.state = a.state;
    contact.zip = a.zip;
    contact.country = a.country;
}

// The home address when there is one with content, else the first with content.
Address Preferred(const std::vector<std::pair<bool, Address>>& addresses) {
    for (const auto& [home, address] : addresses) {
        if (home && !address.Empty()) return address;
    }
    for (const auto& [home, address] : addresses) {
        if (!address.Empty()) return address;
    }
    return {};
}

std::string Joined(const Columns& c, const CsvRow& row, std::initializer_list<const char*> names) {
    std::vector<std::string> parts;
    for (const char* name : names) parts.push_back(c.Get(row, name));
    return JoinNonEmpty(parts, " ");
}

Contact GoogleContact(const Columns& c, const CsvRow& row) {
    Contact contact;
    if (c.Has("Name")) contact.name = c.Get(row, "Name");  // the older export
    if (contact.name.empty()) contact.name = Joined(c, row, {"First Name", "Middle Name", "Last Name"});
    if (contact.name.empty()) contact.name = Joined(c, row, {"Given Name", "Additional Name", "Family Name"});
    if (contact.name.empty()) contact.name = c.Get(row, "Organization Name");
    if (contact.name.empty()) contact.name = c.Get(row, "Organization 1 - Name");
    std::vector<std::pair<bool, Address>> addresses;
    for (int n = 1;
         c.Has("Address " + std::to_string(n) + " - Street") || c.Has("Address " + std::to_string(n) + " - City");
         ++n) {
        const std::string p = "Address " + std::to_string(n) + " - ";
        std::string label = c.Has(p + "Label") ? c.Get(row, p + "Label") : c.Get(row, p + "Type");
        Address a{c.Get(row, p + "Street"), c.Get(row, p + "Extended Address"), c.Get(row, p + "City"),
                  c.Get(row, p + "Region"), c.Get(row, p + "Postal Code"),      c.Get(row, p + "Country")};
        if (a.street.empty()) a.street = c.Get(row, p + "PO Box");
        addresses.emplace_back(AsciiLower(label).find("home") != std::string::npos, a);
    }
    UseAddress(contact, Preferred(addresses));
    return contact;
}

Address OutlookAddress(const Columns& c, const CsvRow& row, const std::string& kind) {
    Address a;
    a.street = c.Get(row, kind + " Street");
    a.extra = JoinNonEmpty({c.Get(row, kind + " Street 2"), c.Get(row, kind + " Street 3")}, ", ");
    a.city = c.Get(row, kind + " City");
    a.state = c.Get(row, kind + " State");
    a.zip = c.Get(row, kind + " Postal Code");
    a.country = c.Has(kind + " Country/Region") ? c.Get(row, kind + " Country/Region") : c.Get(row, kind + " Country");
    return a;
}

Contact OutlookContact(const Columns& c, const CsvRow& row) {
    Contact contact;
    contact.name = Joined(c, row, {"First Name", "Middle Name", "Last Name"});
    if (contact.name.empty()) contact.name = c.Get(row, "Company");
    UseAddress(contact, Preferred({{true, OutlookAddress(c, row, "Home")},
                                   {false, OutlookAddress(c, row, "Business")},
                                   {false, OutlookAddress(c, row, "Other")}}));
    return contact;
}

Address ThunderbirdAddress(const Columns& c, const CsvRow& row, const std::string& kind) {
    return {c.Get(row, kind + " Address"), c.Get(row, kind + " Address 2"), c.Get(row, kind + " City"),
            c.Get(row, kind + " State"),   c.Get(row, kind + " ZipCode"),   c.Get(row, kind + " Country")};
}

Contact ThunderbirdContact(const Columns& c, const CsvRow& row) {
    Contact contact;
    contact.name = c.Get(row, "Display Name");
    if (contact.name.empty()) contact.name = Joined(c, row, {"First Name", "Last Name"});
    if (contact.name.empty()) contact.name = c.Get(row, "Organization");
    UseAddress(contact,
               Preferred({{true, ThunderbirdAddress(c, row, "Home")}, {false, ThunderbirdAddress(c, row, "Work")}}));
    return contact;
}

Contact PlainContact(const Columns& c, const CsvRow& row) {
    Contact contact;
    contact.name = c.Get(row, "Name");
    SetStreet(contact, c.Get(row, "Street"), c.Get(row, "Suite"));
    contact.city = c.Get(row, "City");
    contact.state = c.Get(row, "State");
    contact.zip = c.Get(row, "ZIP");
    contact.country = c.Get(row, "Country");
    return contact;
}

}  // namespace

Outcome ReadCsvContacts(std::string_view content, std::vector<Contact>& contacts) {
    std::vector<CsvRow> rows;
    if (Outcome parsed = ParseCsv(content, rows); !parsed) return parsed;
    if (rows.empty()) return Outcome::Done();
    const Columns columns(rows[0].fields);
    Contact (*read)(const Columns&, const CsvRow&) = nullptr;
    if (columns.Has("Address 1 - Street") || columns.Has("Address 1 - City"))
        read = GoogleContact;
    else if (columns.Has("Home Street") || columns.Has("Business Street"))
        read = OutlookContact;
    else if (columns.Has("Home Address") || columns.Has("Work Address") || columns.Has("Display Name"))
        read = ThunderbirdContact;
    else if (columns.Has("Name") && (columns.Has("Street") || columns.Has("ZIP")))
        read = PlainContact;
    if (!read) {
        return Outcome::Failed("",
                               "line 1: the header names no columns of a known contacts export "
                               "(Name, Street, Suite, City, State, ZIP or a contact manager's)");
    }
    for (size_t i = 1; i < rows.size(); ++i) {
        Contact contact = read(columns, rows[i]);
        contact.where = "line " + std::to_string(rows[i].line);
        contacts.push_back(std::move(contact));
    }
    return Outcome::Done();
}

}  // namespace qm
