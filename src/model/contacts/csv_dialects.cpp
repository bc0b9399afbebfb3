// The CSV exports of contact managers: Google Contacts, Outlook, Thunderbird,
// and a plain header of Name, Street, Suite, City, State, ZIP; separated by
// commas, semicolons or tabs, the header among the first ten lines.
#include <algorithm>
#include <map>
#include <optional>

#include "model/contacts/contact_fields.h"
#include "model/contacts/contacts.h"
#include "model/contacts/csv.h"
#include "model/contacts/csv_contacts.h"
#include "model/contacts/csv_generic.h"
#include "model/contacts/us_address.h"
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
    bool work = false;  // the company's address
    bool Empty() const { return street.empty() && city.empty() && zip.empty(); }
    // A US address; with `stated`, one that gives its state too.
    bool Us(bool stated = false) const {
        std::string s = state, z = zip;
        PartStateFromZip(s, z);
        return !Empty() && IsUsAddress(country, s, z) && (!stated || !IsBlank(s));
    }
};

void UseAddress(Contact& contact, const Address& a) {
    SetStreet(contact, a.street, a.extra);
    contact.city = a.city;
    contact.state = a.state;
    contact.zip = a.zip;
    PartStateFromZip(contact.state, contact.zip);
    contact.country = a.country;
    contact.workAddress = a.work;
}

// The company of a row that names a person too.
void SetCompany(Contact& contact, const std::string& company) {
    if (contact.name != company) contact.company = company;
}

// The home address when it is a US one, else the first US one, else the
// first with content (reported then as outside the US).
Address Preferred(const std::vector<std::pair<bool, Address>>& addresses) {
    for (const bool stated : {true, false}) {
        for (const auto& [home, address] : addresses) {
            if (home && address.Us(stated)) return address;
        }
        for (const auto& [home, address] : addresses) {
            if (address.Us(stated)) return address;
        }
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
        // Only the address as one text: split later like a pasted block.
        if (a.street.empty() && a.city.empty() && a.zip.empty()) a.street = c.Get(row, p + "Formatted");
        a.work = AsciiLower(label).find("work") != std::string::npos;
        addresses.emplace_back(AsciiLower(label).find("home") != std::string::npos, a);
    }
    UseAddress(contact, Preferred(addresses));
    SetCompany(contact,
               c.Has("Organization Name") ? c.Get(row, "Organization Name") : c.Get(row, "Organization 1 - Name"));
    return contact;
}

// The first of the columns the row has a value in.
std::string FirstOf(const Columns& c, const CsvRow& row, std::initializer_list<std::string> names) {
    for (const std::string& name : names) {
        if (std::string value = c.Get(row, name); !value.empty()) return value;
    }
    return {};
}

// An Outlook address; exports that write "Work" for "Business" or "Zip" for
// "Postal Code" are read too, and an address kept as one text ("Home
// Address") is split later like a pasted block.
Address OutlookAddress(const Columns& c, const CsvRow& row, const std::string& kind) {
    const std::string other = kind == "Business" ? "Work" : kind;
    Address a;
    a.street = FirstOf(c, row, {kind + " Street", other + " Street", kind + " Address"});
    a.extra = JoinNonEmpty({c.Get(row, kind + " Street 2"), c.Get(row, kind + " Street 3")}, ", ");
    a.city = FirstOf(c, row, {kind + " City", other + " City"});
    a.state = FirstOf(c, row, {kind + " State", other + " State"});
    a.zip = FirstOf(c, row, {kind + " Postal Code", kind + " Zip", other + " Zip", kind + " ZIP Code"});
    a.country = FirstOf(c, row, {kind + " Country/Region", kind + " Country", other + " Country"});
    a.work = kind == "Business";
    return a;
}

Contact OutlookContact(const Columns& c, const CsvRow& row) {
    Contact contact;
    contact.name = Joined(c, row, {"First Name", "Middle Name", "Last Name"});
    if (contact.name.empty()) contact.name = c.Get(row, "Name");
    if (contact.name.empty()) contact.name = c.Get(row, "Company");
    UseAddress(contact, Preferred({{true, OutlookAddress(c, row, "Home")},
                                   {false, OutlookAddress(c, row, "Business")},
                                   {false, OutlookAddress(c, row, "Other")}}));
    SetCompany(contact, c.Get(row, "Company"));
    return contact;
}

Address ThunderbirdAddress(const Columns& c, const CsvRow& row, const std::string& kind) {
    return {c.Get(row, kind + " Address"),
            c.Get(row, kind + " Address 2"),
            c.Get(row, kind + " City"),
            c.Get(row, kind + " State"),
            c.Get(row, kind + " ZipCode"),
            c.Get(row, kind + " Country"),
            kind == "Work"};
}

Contact ThunderbirdContact(const Columns& c, const CsvRow& row) {
    Contact contact;
    contact.name = c.Get(row, "Display Name");
    if (contact.name.empty()) contact.name = c.Get(row, "Name");  // a display name under another header
    if (contact.name.empty()) contact.name = Joined(c, row, {"First Name", "Last Name"});
    if (contact.name.empty()) contact.name = c.Get(row, "Organization");
    UseAddress(contact,
               Preferred({{true, ThunderbirdAddress(c, row, "Home")}, {false, ThunderbirdAddress(c, row, "Work")}}));
    SetCompany(contact, c.Get(row, "Organization"));
    return contact;
}

Contact PlainContact(const Columns& c, const CsvRow& row) {
    Contact contact;
    contact.name = c.Get(row, "Name");
    SetStreet(contact, c.Get(row, "Street"), c.Get(row, "Suite"));
    contact.city = c.Get(row, "City");
    contact.state = c.Get(row, "State");
    contact.zip = c.Get(row, "ZIP");
    PartStateFromZip(contact.state, contact.zip);
    contact.country = c.Get(row, "Country");
    // One address beside a company is the company's: person, company, street.
    SetCompany(contact, c.Get(row, "Company"));
    contact.workAddress = !contact.company.empty();
    return contact;
}

}  // namespace

namespace {

using Reader = Contact (*)(const Columns&, const CsvRow&);

Reader ReaderFor(const Columns& columns) {
    if (columns.Has("Address 1 - Street") || columns.Has("Address 1 - City")) return GoogleContact;
    if (columns.Has("Home Street") || columns.Has("Business Street") || columns.Has("Business Address"))
        return OutlookContact;
    if (columns.Has("Home Address") || columns.Has("Work Address") || columns.Has("Display Name"))
        return ThunderbirdContact;
    if (columns.Has("Name") && (columns.Has("Street") || columns.Has("ZIP"))) return PlainContact;
    return nullptr;
}

constexpr size_t kHeaderSearchLines = 10;

}  // namespace

char SniffSeparator(std::string_view text) {
    size_t counts[3] = {0, 0, 0};
    const char separators[3] = {',', ';', '\t'};
    bool quoted = false;
    for (size_t i = 0, lines = 0; i < text.size() && lines < 10; ++i) {
        const char c = text[i];
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '\n') {
            if (counts[0] + counts[1] + counts[2] > 0) break;
            ++lines;
        }
        for (int s = 0; s < 3; ++s) counts[s] += c == separators[s];
    }
    int best = 0;
    for (int s = 1; s < 3; ++s) {
        if (counts[s] > counts[best]) best = s;
    }
    return separators[best];
}

struct CsvContactReader::Header {
    Reader read = nullptr;                 // a known export, or
    std::optional<GenericLayout> generic;  // columns known by their words
    std::optional<Columns> columns;
    Contact ContactOf(const CsvRow& row) const {
        Contact contact = read ? read(*columns, row) : GenericContact(*generic, row);
        contact.where = "line " + std::to_string(row.line);
        return contact;
    }
};

CsvContactReader::CsvContactReader() = default;
CsvContactReader::~CsvContactReader() = default;

// Looks for the header once ten rows are in (or the file has no more): a
// known export's first, else the first row with columns known by their words.
void CsvContactReader::Decide(bool last) {
    if (decided_ || (!last && waiting_.size() < kHeaderSearchLines)) return;
    decided_ = true;
    const size_t searched = std::min(waiting_.size(), kHeaderSearchLines);
    for (size_t row = 0; row < searched; ++row) {
        if (const Reader read = ReaderFor(Columns(waiting_[row].fields))) {
            header_ = std::make_unique<Header>();
            header_->read = read;
            header_->columns.emplace(waiting_[row].fields);
            waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(row) + 1);
            return;
        }
    }
    for (size_t row = 0; row < searched; ++row) {
        // A lone "key=value" ("name=Ann Lee" in abook's own file) is a
        // setting of another program's file, never a header.
        const std::vector<std::string>& fields = waiting_[row].fields;
        if (fields.size() == 1 && fields[0].find('=') != std::string::npos) continue;
        if (std::optional<GenericLayout> layout = GenericLayoutOf(waiting_[row].fields)) {
            header_ = std::make_unique<Header>();
            header_->generic = layout;
            waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(row) + 1);
            return;
        }
    }
}

void CsvContactReader::Add(std::vector<CsvRow>& rows, std::vector<Contact>& contacts) {
    for (CsvRow& row : rows) {
        if (header_) {
            contacts.push_back(header_->ContactOf(row));
            continue;
        }
        if (decided_) continue;  // no header: Finish says so
        waiting_.push_back(std::move(row));
        Decide(false);
        if (header_) {
            for (const CsvRow& waiting : waiting_) contacts.push_back(header_->ContactOf(waiting));
            waiting_.clear();
        }
    }
}

Outcome CsvContactReader::Finish(std::vector<Contact>& contacts) {
    Decide(true);
    if (header_) {
        for (const CsvRow& waiting : waiting_) contacts.push_back(header_->ContactOf(waiting));
        waiting_.clear();
        return Outcome::Done();
    }
    if (waiting_.empty()) return Outcome::Done();  // an empty file
    return Outcome::Failed("",
                           "line 1: the header names no columns of a known contacts export "
                           "(Name, Street, Suite, City, State, ZIP or a contact manager's)");
}

Outcome ReadCsvContacts(std::string_view content, std::vector<Contact>& contacts) {
    // Undeclared text that is not UTF-8 is an older export's Windows-1252.
    std::string converted;
    if (!IsValidUtf8(content)) {
        converted = Cp1252ToUtf8(content);
        content = converted;
    }
    std::vector<CsvRow> rows;
    if (Outcome parsed = ParseCsv(content, rows, SniffSeparator(content)); !parsed) return parsed;
    CsvContactReader reader;
    reader.Add(rows, contacts);
    return reader.Finish(contacts);
}

}  // namespace qm
